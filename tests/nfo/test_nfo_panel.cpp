// The text panels of the demo disk's skins and of the starter kit, placed as their
// generell.ini places them, in the DOS font: a standard NFO (80 columns) is read
// without sideways scrolling and 25 lines show at once; the horizontal scroll bar
// comes only with a wider line; and no scroll bar covers the last line.
#include "nfo_window_fixture.h"

#include "mainwindow/general_settings.h"
#include "mainwindow/tform1.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

using namespace quiltmark;

namespace {

constexpr int kColumns = 80;
constexpr int kLines = 25;

// generell.ini of every skin of the demo disk, and the starter kit's.
QStringList settings_files()
{
    const QDir resources(QStringLiteral(QUILTMARK_DEMO_RESOURCES));
    QStringList files{resources.filePath(QStringLiteral("generell.ini"))};
    for (const QString& folder : resources.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFileInfo(resources.filePath(folder + QStringLiteral("/generell.ini"))).isFile())
            files << resources.filePath(folder + QStringLiteral("/generell.ini"));
    files << QStringLiteral(QUILTMARK_KIT_SETTINGS);
    return files;
}

// `count` lines of `width` columns, each ending in a column of its own (its
// line number's last digit), CR LF after each but the last.
QByteArray block_lines(int count, int width)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += "\r\n";
        text += QByteArray(width - 1, "\xB0\xB1\xB2\xDB"[i % 4]) + QByteArray::number(i % 10);
    }
    return text;
}

class NfoPanelFit : public NfoDosFont {
protected:
    // Shows `nfo` as the first showing after a skin switch to the skin whose
    // settings are `settings`.
    void show_with(const QString& settings, const QByteArray& nfo)
    {
        hide();
        TForm1 main_window;
        read_general_settings(main_window, settings, false);
        form().NfoLoaded = false;
        write_nfo(nfo);
        show();
        (void)memo().document()->documentLayout()->documentSize();
        QApplication::processEvents();
    }

    QTextEdit& memo() const { return *form().nfomemo; }
    QScrollBar& horizontal_bar() const { return *memo().horizontalScrollBar(); }

    // Where line `line`'s text is drawn, in the memo's viewport.
    QRectF line_rect(int line) const
    {
        const QTextBlock block = memo().document()->findBlockByNumber(line);
        const QTextLayout* layout = block.layout();
        return layout->lineAt(0)
            .naturalTextRect()
            .translated(layout->position())
            .translated(-horizontal_bar().value(), -memo().verticalScrollBar()->value());
    }

    // Whether line `line` lies wholly inside the viewport; where it lies, when not.
    ::testing::AssertionResult wholly_shown(int line) const
    {
        const QRectF rect = line_rect(line);
        const QRect viewport(QPoint(0, 0), text_viewport_size());
        // (An empty line's rectangle has no width.)
        if (rect.left() >= 0 && rect.top() >= 0 && rect.right() <= viewport.width()
            && rect.bottom() <= viewport.height())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "line " << line << " at " << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height()
            << " outside the viewport of " << viewport.width() << "x" << viewport.height();
    }

    void scroll_to_end()
    {
        memo().moveCursor(QTextCursor::End);
        memo().ensureCursorVisible();
        memo().verticalScrollBar()->setValue(memo().verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(NfoPanelFit, EightyColumnsAndTwentyFiveLinesShowWithoutSidewaysScrolling)
{
    for (const QString& settings : settings_files()) {
        SCOPED_TRACE(settings.toStdString());
        show_with(settings, block_lines(60, kColumns));
        EXPECT_FALSE(horizontal_bar().isVisible());
        EXPECT_EQ(horizontal_bar().maximum(), 0);
        EXPECT_EQ(line_rect(0).height(), 16) << "not the 8 x 16 DOS font";
        for (int line = 0; line < kLines; ++line)
            EXPECT_TRUE(wholly_shown(line));
        // The last column's glyph is on screen: the line's end is not cut off.
        EXPECT_TRUE(find_cells(memo_pixels(), glyph_cells({QByteArray(7, '\xB1') + '1'}, 8)).has_value());
    }
}

TEST_F(NfoPanelFit, ALineWiderThanThePanelBringsTheHorizontalScrollBar)
{
    for (const QString& settings : settings_files()) {
        SCOPED_TRACE(settings.toStdString());
        show_with(settings, block_lines(60, kColumns));
        // The widest line that fits beside the document's margins, and one column more.
        const int room = text_viewport_size().width() - 2 * static_cast<int>(memo().document()->documentMargin());
        const int fitting = room / 8;
        show_with(settings, block_lines(60, 8) + "\r\n" + QByteArray(fitting, 'w'));
        EXPECT_FALSE(horizontal_bar().isVisible()) << fitting << " columns";
        show_with(settings, block_lines(60, 8) + "\r\n" + QByteArray(fitting + 1, 'w'));
        EXPECT_TRUE(QTest::qWaitFor([&] { return horizontal_bar().isVisible(); }, 2000)) << fitting + 1 << " columns";
        EXPECT_GT(horizontal_bar().maximum(), 0);
    }
}

// The last line, also below a horizontal scroll bar and also with its descenders
// ("byte", not "bute"), is wholly on screen when the text is scrolled to its end.
TEST_F(NfoPanelFit, ScrolledToTheEndTheLastLineIsWhollyVisible)
{
    for (const QString& settings : settings_files()) {
        for (const int width : {kColumns, kColumns + 10}) {
            for (const QByteArray& ending : {QByteArray(), QByteArray("\r\n")}) {
                SCOPED_TRACE(settings.toStdString() + " width " + std::to_string(width)
                    + (ending.isEmpty() ? "" : ", ends with a line break"));
                show_with(settings, block_lines(60, width) + "\r\none byte a sign" + ending);
                scroll_to_end();
                const int last = memo().document()->blockCount() - 1;
                EXPECT_TRUE(wholly_shown(last));
                EXPECT_TRUE(wholly_shown(60));
                EXPECT_TRUE(find_cells(memo_pixels(), glyph_cells({"byte"}, 4)).has_value());
            }
        }
    }
}

// A long NFO is laid out to its end: its last line is drawn at the end of the text.
TEST_F(NfoPanelFit, ALongNfoScrolledToTheEndShowsItsLastLine)
{
    show_with(settings_files().front(), block_lines(10000, kColumns) + "\r\none byte a sign");
    scroll_to_end();
    EXPECT_TRUE(wholly_shown(10000));
    EXPECT_EQ(memo().document()->documentLayout()->documentSize().height(),
        10001 * 16 + 2 * memo().document()->documentMargin());
    EXPECT_TRUE(find_cells(memo_pixels(), glyph_cells({"byte"}, 4)).has_value());
}
