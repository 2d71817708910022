// The NFO window draws the demo disk's dos_font.fon glyphs, pixel for pixel.
//
// The expected pixels come straight from the .fon file through FreeType, by
// glyph number (byte + 1 in a font whose first character is 0), so they do not
// pass through the Unicode twin that the window uses.
#include "nfo_window_fixture.h"

#include "platform/font_table.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextEdit>

namespace {

const QString kFontFile = QStringLiteral(QUILTMARK_DEMO_FONT);
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// The cells of `rows` (one text of bytes per row) as the font file draws them,
// white on black.
QImage glyph_cells(const std::vector<QByteArray>& rows, int columns)
{
    const QRawFont font(kFontFile, kCellHeight);
    QImage image(columns * kCellWidth, static_cast<int>(rows.size()) * kCellHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (qsizetype column = 0; column < rows[row].size(); ++column) {
            QGlyphRun run;
            run.setRawFont(font);
            run.setGlyphIndexes({static_cast<quint32>(static_cast<unsigned char>(rows[row][column])) + 1});
            run.setPositions({QPointF(0, 0)});
            painter.drawGlyphRun(QPointF(column * kCellWidth, row * kCellHeight + font.ascent()), run);
        }
    return image;
}

bool lit(QRgb pixel) { return qGray(pixel) > 127; }

// Where `pattern` appears in `image`, lit pixels against unlit ones.
std::optional<QPoint> find(const QImage& image, const QImage& pattern)
{
    for (int y = 0; y + pattern.height() <= image.height(); ++y)
        for (int x = 0; x + pattern.width() <= image.width(); ++x) {
            bool same = true;
            for (int py = 0; same && py < pattern.height(); ++py)
                for (int px = 0; same && px < pattern.width(); ++px)
                    same = lit(image.pixel(x + px, y + py)) == lit(pattern.pixel(px, py));
            if (same)
                return QPoint(x, y);
        }
    return std::nullopt;
}

class NfoDosFont : public NfoWindowTest {
protected:
    void SetUp() override
    {
        NfoWindowTest::SetUp();
        ASSERT_TRUE(add_font_file(kFontFile)) << kFontFile.toStdString();
        NfoSettings& nfo = process_state().nfo_settings;
        nfo.font_name = QStringLiteral("Dos_font");
        nfo.font_size = 12; // 16 pixels, the font's own size
        nfo.colour = 16777215;
        nfo.background = 0;
    }
    void TearDown() override
    {
        NfoWindowTest::TearDown();
        remove_font_file(kFontFile);
    }
    QImage memo_pixels() const { return form().nfomemo->viewport()->grab().toImage(); }
};

} // namespace

TEST_F(NfoDosFont, BoxCornersAndLineAreTheFontsGlyphs)
{
    write_nfo("\xC9\xCD\xBB");
    show();
    const QImage expected = glyph_cells({"\xC9\xCD\xBB"}, 3);
    EXPECT_TRUE(find(memo_pixels(), expected).has_value());
}

// Lines lie 16 pixels apart, blank ones included (also a blank first line, and
// while the memo's own font is 1 point), so the boxes close.
TEST_F(NfoDosFont, LinesStackWithoutGapsBlankLinesIncluded)
{
    const std::vector<QByteArray> rows = {"", "\xC9\xCD\xBB", "\xBA\xB1\xBA", "", "\xC8\xCD\xBC"};
    write_nfo("\r\n\xC9\xCD\xBB\r\n\xBA\xB1\xBA\r\n\r\n\xC8\xCD\xBC");
    show();
    EXPECT_EQ(form().nfomemo->font().pixelSize(), 1) << "the DOS font is there: the memo's own font is 1 point";
    const auto at = find(memo_pixels(), glyph_cells(rows, 3));
    ASSERT_TRUE(at.has_value());
    // The blank first line is the first line of the memo.
    EXPECT_LT(at->y(), 8);
}
