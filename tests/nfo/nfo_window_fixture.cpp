/*
 * Gives the NFO window tests a real form built on temporary folders, and the means to compare what
 * its memo paints with a font file's own glyphs. A test writes the NFO bytes, shows the window,
 * then reads lines and formats or takes the memo's pixels. Those pixels are reduced to one per
 * font pixel, so an image drawn straight from the font can be searched for in them at any screen
 * scale. The fixtures share the global process state, which is filled before the form exists and
 * reset after it is gone.
 */
#include "nfo_window_fixture.h"

#include "controls/animation_effect.h"
#include "nfo/nfo_window.h"
#include "platform/font_table.h"
#include "platform/text.h"

#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

using namespace quiltmark;

void NfoWindowTest::SetUp()
{
    ProcessState& s = process_state();
    s.program_folder = add_backslash(program_folder_.path());
    s.resource_folder = resource_folder_.path();
    s.highlight_list.clear();
    s.nfo_settings = NfoSettings{};
    s.nfo_settings.font_name = QStringLiteral("DejaVu Sans Mono");
    s.nfo_settings.left = 8;
    s.nfo_settings.top = 16;
    s.nfo_settings.width = 440;
    s.nfo_settings.height = 240;
    form_ = std::make_unique<TForm2>();
    nfo_window_create(*form_);
    form_->AnimationEffect1->animateOnShow = false;
    form_->AnimationEffect1->animateOnHide = false;
}

void NfoWindowTest::TearDown()
{
    // The form goes first, so whatever its destruction runs still finds this test's state; the
    // reset then keeps settings from reaching the next test.
    form_.reset();
    process_state() = ProcessState{};
}

QString NfoWindowTest::nfo_path() const { return program_folder_.filePath(QStringLiteral("Quiltmark.nfo")); }

void NfoWindowTest::write_nfo(const QByteArray& bytes) const
{
    QFile file(nfo_path());
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void NfoWindowTest::show()
{
    form().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
}

void NfoWindowTest::hide() { form().hide(); }

QStringList NfoWindowTest::memo_lines() const
{
    QStringList lines;
    // A document has at least one block, so an empty memo gives one empty string, not an empty
    // list.
    for (QTextBlock block = form().nfomemo->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

QTextCharFormat NfoWindowTest::format_at(int line, int column) const
{
    const QTextBlock block = form().nfomemo->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    // For column 0 of a block at position 10 the cursor goes to 11. `column` must be less than the
    // line's length, or the cursor lands in the next block.
    cursor.setPosition(block.position() + column + 1); // the format of the character before
    return cursor.charFormat();
}

QColor NfoWindowTest::colour_at(int line, int column) const { return format_at(line, column).foreground().color(); }

namespace {

const QString kFontFile = QStringLiteral(QUILTMARK_DEMO_FONT);
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

bool lit(QRgb pixel) { return qGray(pixel) > 127; }

} // namespace

void NfoDosFont::SetUp()
{
    // The base must run first: it replaces nfo_settings with defaults, which would wipe the values
    // set below.
    NfoWindowTest::SetUp();
    ASSERT_TRUE(add_font_file(kFontFile)) << kFontFile.toStdString();
    NfoSettings& nfo = process_state().nfo_settings;
    nfo.font_name = QStringLiteral("Dos_font");
    // At 96 dots per inch, 12 points are 12 * 96 / 72 = 16 pixels.
    nfo.font_size = 12; // 16 pixels, the font's own size
    nfo.colour = 16777215;
    nfo.background = 0;
}

void NfoDosFont::TearDown()
{
    // The window is destroyed before its font leaves the font table.
    NfoWindowTest::TearDown();
    remove_font_file(kFontFile);
}

QImage NfoDosFont::memo_pixels() const
{
    const BitmapTextEdit& memo = *form().nfomemo;
    const QImage shown = memo.viewport()->grab().toImage();
    if (!memo.magnified())
        return shown;
    // On a scaled screen each text pixel is a square of the factor's device
    // pixels, which begin where the window's grid of squares puts them (at most a
    // device pixel from the viewport's corner): one pixel of each square, once
    // every whole square shows a single colour.
    const int factor = memo.scale().factor();
    const QSize text = text_viewport_size();
    // With a factor of 3 this tries up to nine starts, (0,0) to (2,2), and takes the first at
    // which no square mixes colours.
    for (int phase_y = 0; phase_y < factor; ++phase_y)
        for (int phase_x = 0; phase_x < factor; ++phase_x) {
            const QPoint start(phase_x, phase_y);
            // One text pixel less each way keeps the last square inside the grab for every start:
            // at factor 3, 100 text pixels fill 300 device pixels, and 99 squares from start 2 end
            // at 299.
            QImage pixels(text - QSize(1, 1), QImage::Format_RGB32);
            bool squares = true;
            for (int y = 0; squares && y < pixels.height(); ++y)
                for (int x = 0; squares && x < pixels.width(); ++x) {
                    const QPoint corner = start + QPoint(x, y) * factor;
                    const QRgb colour = shown.pixel(corner);
                    for (int dy = 0; squares && dy < factor; ++dy)
                        for (int dx = 0; squares && dx < factor; ++dx)
                            squares = shown.pixel(corner + QPoint(dx, dy)) == colour;
                    pixels.setPixel(x, y, colour);
                }
            if (squares)
                return pixels;
        }
    ADD_FAILURE() << "the memo's pixels are no squares of " << factor;
    // In a null image find_cells finds nothing, so the caller's search fails as well.
    return QImage();
}

QSize NfoDosFont::text_viewport_size() const
{
    const BitmapTextEdit& memo = *form().nfomemo;
    const QSize window = memo.viewport()->size();
    if (!memo.magnified())
        return window;
    const double per_text_pixel = memo.scale().factor() / memo.scale().ratio();
    // The small addition keeps a quotient such as 219.9999999999 from being cut to 219. With
    // factor 3 and ratio 1.5 a text pixel is 2 window pixels, so a width of 440 gives 220.
    return QSize(static_cast<int>(window.width() / per_text_pixel + 1e-9),
        static_cast<int>(window.height() / per_text_pixel + 1e-9));
}

QImage glyph_cells(const std::vector<QByteArray>& rows, int columns)
{
    // Glyph number byte + 1: the font's first character is 0.
    const QRawFont font(kFontFile, kCellHeight);
    QImage image(columns * kCellWidth, static_cast<int>(rows.size()) * kCellHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (qsizetype column = 0; column < rows[row].size(); ++column) {
            QGlyphRun run;
            run.setRawFont(font);
            // Going through unsigned char keeps bytes from 0x80 up positive where char is signed:
            // 0xC9 becomes glyph 202.
            run.setGlyphIndexes({static_cast<quint32>(static_cast<unsigned char>(rows[row][column])) + 1});
            run.setPositions({QPointF(0, 0)});
            // Glyphs are placed by their baseline, so the ascent is added to put the cell's top at
            // row * 16.
            painter.drawGlyphRun(QPointF(column * kCellWidth, row * kCellHeight + font.ascent()), run);
        }
    return image;
}

std::optional<QPoint> find_cells(const QImage& image, const QImage& cells)
{
    // The scan goes row by row, so the topmost match wins, then the leftmost. Cells larger than
    // the image leave the loops unentered and give nullopt.
    for (int y = 0; y + cells.height() <= image.height(); ++y)
        for (int x = 0; x + cells.width() <= image.width(); ++x) {
            bool same = true;
            for (int py = 0; same && py < cells.height(); ++py)
                for (int px = 0; same && px < cells.width(); ++px)
                    same = lit(image.pixel(x + px, y + py)) == lit(cells.pixel(px, py));
            if (same)
                return QPoint(x, y);
        }
    return std::nullopt;
}
