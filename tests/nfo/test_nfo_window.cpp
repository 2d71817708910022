// The NFO window's showing on a real window: reading the file, the messages, the
// highlight list, showing again, keys, menu and copying.
#include "nfo_window_fixture.h"

#include "app/main_window_wiring.h"
#include "platform/colour.h"
#include "platform/fonts.h"

#include "mainwindow/tform1.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <unistd.h>

using namespace quiltmark;

namespace {

// The text colour expected where a test leaves the fixture's default NFO settings alone.
const QColor kNfoColour = colour_from_number(16777215);
// The leading blanks belong to the message. Both messages stand on the memo's second line, below
// an empty one.
const QString kNotFound = QStringLiteral("   No nfo-file found!");
const QString kUnreadable = QStringLiteral("   Couldn\u00B4t read Quiltmark.nfo!");

} // namespace

TEST_F(NfoWindowTest, ShowsTheLinesDecodedFromCodePage437InTheNfoLooks)
{
    process_state().nfo_settings.colour = 0x00BCD2D9;
    process_state().nfo_settings.background = 0x001F0D0A;
    // Blanks and a tab after the second line's closing box byte must vanish, and the final CR LF
    // must give a fourth, empty line.
    write_nfo("\xC9\xCD\xBB\r\n\xBA Quilt \xBA  \t\r\n\xC8\xCD\xBC\r\n");
    show();
    EXPECT_EQ(memo_lines(), (QStringList{u"╔═╗"_qs, u"║ Quilt ║"_qs, u"╚═╝"_qs, QString()}));
    EXPECT_TRUE(form().NfoLoaded);
    EXPECT_EQ(form().Panel1->geometry(), QRect(8, 16, 440, 240));
    const QPalette palette = form().nfomemo->palette();
    EXPECT_EQ(palette.color(QPalette::Base), colour_from_number(0x001F0D0A));
    EXPECT_EQ(palette.color(QPalette::Text), colour_from_number(0x00BCD2D9));
    EXPECT_EQ(form().nfomemo->frameShape(), QFrame::NoFrame);
    // The columns hold a box character and two letters of Quilt. All have the plain text colour,
    // since the highlight list is empty.
    for (int column : {0, 2, 4})
        EXPECT_EQ(colour_at(1, column), colour_from_number(0x00BCD2D9)) << column;
    const QTextCharFormat format = format_at(1, 3);
    EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{u"DejaVu Sans Mono"_qs});
    // Points become pixels at 96 dpi: 9 * 96 / 72 = 12.
    EXPECT_EQ(format.intProperty(QTextFormat::FontPixelSize), 12); // 9 pt
    EXPECT_EQ(form().nfomemo->textCursor().position(), 0);
    EXPECT_FALSE(form().nfomemo->textCursor().hasSelection());
}

TEST_F(NfoWindowTest, FirstShowingColoursNothingAfterASkinReloadEveryQuiltIs)
{
    write_nfo("Quilt QuiltQuilt\r\nno match\r\nxQuiltx\r\n");
    process_state().highlight_list.clear(); // as start-up leaves it
    show();
    for (int column : {0, 6, 11})
        EXPECT_EQ(colour_at(0, column), kNfoColour) << column;

    // A skin switch reads the settings again (one entry) and clears NfoLoaded.
    hide();
    process_state().highlight_list = QStringLiteral("Quilt;255");
    process_state().nfo_settings.font_size = 12;
    // Without this the next showing would keep the old text and colours, as the new highlight list
    // is applied only when the file is loaded again.
    form().NfoLoaded = false;
    show();
    const QColor red = colour_from_number(255);
    // These are characters inside the matches, mostly their first and last: the first line has
    // Quilt at columns 0, 6 and 11, the third at column 1.
    for (auto [line, column] : {std::pair{0, 0}, {0, 4}, {0, 6}, {0, 11}, {0, 15}, {2, 1}, {2, 5}})
        EXPECT_EQ(colour_at(line, column), red) << line << "," << column;
    // The neighbours of the matches keep the text colour, so a run that is one character too long
    // is noticed.
    for (auto [line, column] : {std::pair{0, 5}, {1, 0}, {2, 0}, {2, 6}})
        EXPECT_EQ(colour_at(line, column), kNfoColour) << line << "," << column;
    // The new size shows that the settings were applied too: 12 * 96 / 72 = 16.
    EXPECT_EQ(format_at(0, 0).intProperty(QTextFormat::FontPixelSize), 16);
}

TEST_F(NfoWindowTest, ShowingAgainKeepsTheTextAndReappliesTheNfoFont)
{
    write_nfo("first text\r\nsecond line");
    show();
    QTextCursor cursor(form().nfomemo->document());
    cursor.setPosition(3);
    // Selects columns 3 to 7, which get a foreign font below. Column 5, checked after the second
    // showing, lies among them.
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    QTextCharFormat other;
    other.setFontFamilies({u"DejaVu Serif"_qs});
    other.setProperty(QTextFormat::FontPixelSize, 30);
    cursor.mergeCharFormat(other);
    form().nfomemo->setTextCursor(cursor);
    hide();

    // NfoLoaded is still true, so the new contents must not appear; only the font and the cursor
    // are set again.
    write_nfo("changed");
    show();
    EXPECT_EQ(memo_lines(), (QStringList{u"first text"_qs, u"second line"_qs}));
    EXPECT_EQ(format_at(0, 5).fontFamilies().toStringList(), QStringList{u"DejaVu Sans Mono"_qs});
    EXPECT_EQ(format_at(0, 5).intProperty(QTextFormat::FontPixelSize), 12);
    EXPECT_EQ(form().nfomemo->textCursor().position(), 0);
    EXPECT_FALSE(form().nfomemo->textCursor().hasSelection());
}

TEST_F(NfoWindowTest, MissingFileOrAFolderOfThatNameGivesTheNotFoundLines)
{
    show();
    EXPECT_EQ(memo_lines(), (QStringList{QString(), kNotFound}));
    EXPECT_TRUE(form().NfoLoaded);
    EXPECT_EQ(colour_at(1, 4), kNfoColour);
    EXPECT_EQ(format_at(1, 4).fontFamilies().toStringList(), QStringList{u"DejaVu Sans Mono"_qs});

    // Still loaded: a file that appears now is read only after a skin switch.
    hide();
    write_nfo("hello");
    show();
    EXPECT_EQ(memo_lines(), (QStringList{QString(), kNotFound}));
    hide();
    form().NfoLoaded = false;
    // The file goes first, so that only a folder bears the name. Its different case still matches
    // the lookup, which ignores case.
    ASSERT_TRUE(QFile::remove(nfo_path()));
    ASSERT_TRUE(QDir(program_folder_.path()).mkdir(QStringLiteral("quiltmark.NFO")));
    show();
    EXPECT_EQ(memo_lines(), (QStringList{QString(), kNotFound}));
    // An override cursor left behind would stay on for the whole application, so each way out of
    // loading has to restore it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(NfoWindowTest, TheFileIsFoundWithoutRegardToCase)
{
    // Written directly, since write_nfo() always uses the name "Quiltmark.nfo".
    QFile file(program_folder_.filePath(QStringLiteral("QUILTMARK.NFO")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("upper case name");
    // Closing flushes the bytes before the window reads them.
    file.close();
    show();
    EXPECT_EQ(memo_lines(), QStringList{u"upper case name"_qs});
}

TEST_F(NfoWindowTest, AnUnreadableFileGivesItsLinesAndTheNormalCursor)
{
    if (geteuid() != 0) {
        write_nfo("secret");
        // Only the write permission is left, so the file is found but cannot be opened for
        // reading. This does not stop root, hence the other branch.
        ASSERT_TRUE(QFile::setPermissions(nfo_path(), QFileDevice::WriteOwner));
    } else {
        // Root reads every file it owns; a write-only kernel setting it cannot.
        const QString write_only = QStringLiteral("/proc/sys/vm/compact_memory");
        // Skips when the setting does not exist here, or when it can be opened for reading after
        // all.
        if (!QFileInfo(write_only).isFile() || QFile(write_only).open(QIODevice::ReadOnly))
            GTEST_SKIP() << "no file here that root cannot read";
        ASSERT_TRUE(QFile::link(write_only, nfo_path()));
    }
    show();
    EXPECT_EQ(memo_lines(), (QStringList{QString(), kUnreadable}));
    EXPECT_TRUE(form().NfoLoaded);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(NfoWindowTest, AnEmptyFileGivesOneEmptyLine)
{
    // An empty file counts as found: it gives one empty line and neither of the messages.
    write_nfo(QByteArray());
    show();
    EXPECT_EQ(memo_lines(), QStringList{QString()});
}

TEST_F(NfoWindowTest, BigFilesNulBytesLongLinesAndOddHighlightWordsLoad)
{
    // Several megabytes, a line of 100,000 characters, NUL bytes.
    QByteArray text;
    const QByteArray line = "\xBA Quilt and some more text of an ordinary NFO line, boxed in  \xBA\r\n";
    while (text.size() < 4 * 1024 * 1024)
        text += line;
    text += QByteArray(100000, '\xDB') + "\r\n";
    text += QByteArray("a\0b\0\0c\r\n", 8);
    write_nfo(text);
    // An entry without a word and a word of 10,000 letters come first, so the usual entry after
    // them shows that neither stops the list or the search.
    QStringList entries = {u";5"_qs, QString(10000, QLatin1Char('Q')) + u";1"_qs, u"Quilt;255"_qs};
    process_state().highlight_list = entries.join(QLatin1Char(','));
    show();
    const QStringList lines = memo_lines();
    // The loop above stops at the first size of 4 MiB or more. With 65 bytes a line, 4194304 / 65
    // is 64527 with a remainder, so one more line is needed: 64528.
    const int boxed = static_cast<int>(4 * 1024 * 1024 / line.size()) + 1;
    // The three further lines are the long one, the one with NUL bytes and the empty one after the
    // final break.
    ASSERT_EQ(lines.size(), boxed + 3);
    EXPECT_EQ(lines[boxed].size(), 100000);
    // Each NUL byte inside the line shows as a blank, so the columns after it do not move.
    EXPECT_EQ(lines[boxed + 1], u"a b  c"_qs);
    // The last of the boxed lines is still highlighted, so the search reached the end of the
    // ordinary text.
    EXPECT_EQ(colour_at(boxed - 1, 2), colour_from_number(255));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The window still answers: the memo scrolls to the end and back.
    form().nfomemo->moveCursor(QTextCursor::End);
    form().nfomemo->ensureCursorVisible();
    QApplication::processEvents();
    EXPECT_GT(form().nfomemo->verticalScrollBar()->value(), 0);
}

TEST_F(NfoWindowTest, EnterEscapeAndTheExitAreaCloseLettersDoNot)
{
    write_nfo("text");
    struct Case {
        Qt::Key key;
        bool closes;
    };
    for (const Case c : {Case{Qt::Key_Q, false}, Case{Qt::Key_Space, false}, Case{Qt::Key_Return, true},
             Case{Qt::Key_Enter, true}, Case{Qt::Key_Escape, true}}) {
        show();
        form().activateWindow();
        form().nfomemo->setFocus();
        // The key goes to the memo and not to the form, so the closing keys must work while the
        // text has the focus.
        QTest::keyClick(form().nfomemo, c.key);
        EXPECT_EQ(form().isVisible(), !c.closes) << c.key;
        // Hides the window after the keys that leave it open too, so the next case starts with a
        // fresh showing.
        hide();
    }
    show();
    form().skinned.do_button_command(QStringLiteral("BUTTON_QUIT"));
    // BUTTON_QUIT leaves this window open; only BUTTON_EXIT closes it.
    EXPECT_TRUE(form().isVisible());
    form().skinned.do_button_command(QStringLiteral("BUTTON_EXIT"));
    EXPECT_FALSE(form().isVisible());
}

TEST_F(NfoWindowTest, ARightPressOpensTheMenuWithItsThreeItems)
{
    write_nfo("text");
    show();
    QWidget* viewport = form().nfomemo->viewport();
    // The click is sent to the native window, which takes coordinates of the form, so the point in
    // the viewport is mapped first.
    QTest::mouseClick(form().windowHandle(), Qt::RightButton, Qt::NoModifier, viewport->mapTo(&form(), QPoint(30, 10)));
    // The menu need not be open when the click returns, so the test waits up to three seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().PopupMenu1->isVisible(); }, 3000));
    QStringList captions;
    for (const QAction* action : form().PopupMenu1->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{u"Copy"_qs, u"Select All"_qs, u"Change Font"_qs}));
    // Closes the popup, so it is not still open when TearDown destroys the form.
    form().PopupMenu1->hide();
}

TEST_F(NfoWindowTest, CtrlVCopiesTheSelectionAsUnicodeText)
{
    write_nfo("\xC9\xCD\xBB\r\n\xBA\xB0\xB1\xB2\xDB\xBA\r\n");
    show();
    form().activateWindow();
    form().nfomemo->setFocus();
    QTest::keyClick(form().nfomemo, Qt::Key_A, Qt::ControlModifier);
    // With the clipboard emptied after Ctrl+A, any text found there comes from Ctrl+V, which
    // copies here instead of pasting.
    QApplication::clipboard()->clear();
    QTest::keyClick(form().nfomemo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"╔═╗\n║░▒▓█║\n"_qs); // the empty last line too
}

TEST_F(NfoWindowTest, TheNfoButtonWhileShownOnlyRaisesTheWindow)
{
    TForm1 main_window;
    write_nfo("one");
    main_do_button_command(main_window, QStringLiteral("BUTTON_NFO"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    EXPECT_EQ(memo_lines(), QStringList{u"one"_qs});
    // The moved cursor serves as a marker: the final formatting would put it back to 0, while 3 is
    // the end of "one".
    form().nfomemo->moveCursor(QTextCursor::End);
    // The second press must not read this text, because the window is already showing.
    write_nfo("two");
    main_do_button_command(main_window, QStringLiteral("BUTTON_NFO"));
    // Lets events queued by the button run first, so a late reload would be seen by the checks.
    QApplication::processEvents();
    EXPECT_EQ(memo_lines(), QStringList{u"one"_qs});
    EXPECT_EQ(form().nfomemo->textCursor().position(), 3) << "the final formatting ran again";
}
