// The demo disk's NFO window under a real X server: the NFO button opens it, the
// demo NFO is drawn with the glyphs of the disk's dos_font.fon in the NFO colours,
// in the text area that generell.ini places, and Escape closes it.
#include "demo_fixture.h"

#include "platform/raster_font.h"

#include <QDir>
#include <QFile>

using namespace quiltmark;

namespace {

// Builds the picture the NFO's opening characters should make, from the disk's own font, colours
// and NFO file, and searches a screenshot of the window for it. Reading the expected values from
// the resource folder lets them follow a changed skin. The window is grabbed repeatedly until the
// picture turns up, and the place found is then checked against the text area's corner.
class NfoOnDemoDisk : public DemoDiskTest { };

// The setting keeps red in the lowest byte, so 0x0000FF is pure red. Base 0 accepts decimal and 0x
// notation; a missing key gives black.
QRgb colour_setting(const QMap<QString, QString>& section, const QString& key)
{
    const quint32 bgr = section.value(key).toUInt(nullptr, 0);
    return qRgb(bgr & 0xFF, bgr >> 8 & 0xFF, bgr >> 16 & 0xFF);
}

// `bytes` drawn with `font`'s glyphs in `ink` on `paper`.
QImage cells(const RasterFont& font, const QByteArray& bytes, QRgb ink, QRgb paper)
{
    QImage image(static_cast<int>(bytes.size()) * 8, font.height, QImage::Format_RGB32);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Without the unsigned cast, a byte such as 0xC9 could become a negative index.
        const RasterGlyph& glyph = font.glyphs.at(static_cast<unsigned char>(bytes[i]) - font.first_char);
        // A row's highest bit is its leftmost pixel: 0xC0 inks x = 0 and 1.
        for (int y = 0; y < font.height; ++y)
            for (int x = 0; x < 8; ++x)
                image.setPixel(static_cast<int>(i) * 8 + x, y, glyph.rows.at(y) & (0x80 >> x) ? ink : paper);
    }
    return image;
}

// The topmost match wins, then the leftmost. A pattern larger than the image is never compared and
// gives nullopt.
std::optional<QPoint> find(const QImage& image, const QImage& pattern)
{
    for (int y = 0; y + pattern.height() <= image.height(); ++y)
        for (int x = 0; x + pattern.width() <= image.width(); ++x) {
            bool same = true;
            // The mask leaves alpha out of the comparison.
            for (int py = 0; same && py < pattern.height(); ++py)
                for (int px = 0; same && px < pattern.width(); ++px)
                    same = (image.pixel(x + px, y + py) & 0xFFFFFF) == (pattern.pixel(px, py) & 0xFFFFFF);
            if (same)
                return QPoint(x, y);
        }
    return std::nullopt;
}

} // namespace

TEST_F(NfoOnDemoDisk, TheNfoButtonShowsTheNfoInTheDosFontInTheTextArea)
{
    const QDir resources(demo_folder() + "/resources");
    const QMap<QString, QString> posi = read_ini_section(resources.filePath("generell.ini"), "Posi");
    const QRect text_area(posi.value("memo1.left").toInt(), posi.value("memo1.top").toInt(),
        posi.value("memo1.width").toInt(), posi.value("memo1.height").toInt());
    const QMap<QString, QString> colours = read_ini_section(resources.filePath("generell.ini"), "Color");

    QFile font_file(resources.filePath("dos_font.fon"));
    ASSERT_TRUE(font_file.open(QIODevice::ReadOnly));
    const RasterFont font = read_raster_fonts(font_file.readAll()).at(0);
    QFile nfo_file(demo_folder() + "/Quiltmark.nfo");
    ASSERT_TRUE(nfo_file.open(QIODevice::ReadOnly));
    const QByteArray first_line = nfo_file.readLine().left(12); // "╔═══..."
    // One byte per character: a UTF-8 file would begin with 0xE2 instead.
    ASSERT_EQ(static_cast<unsigned char>(first_line[0]), 0xC9);
    const QImage expected =
        cells(font, first_line, colour_setting(colours, "nfo"), colour_setting(colours, "nfo background"));

    const std::optional<ShownWindow> nfo = open_nfo_window();
    ASSERT_TRUE(nfo) << describe_windows(disk().pid());

    QImage shot;
    std::optional<QPoint> at;
    EXPECT_TRUE(wait_until(
        [&] {
            shot = grab_screen(nfo->geometry);
            // Cropping first makes the found point relative to the text area.
            at = find(shot.copy(text_area), expected);
            return at.has_value();
        },
        5000))
        << "the first line's glyphs are not in the text area";
    // Kept in the build folder: the picture of the README's NFO section.
    shot.save(QDir(QUILTMARK_DEMO_DIR).filePath("../nfo_window.png"));
    // The failed expectation above does not end the test, so there may be no point.
    if (at) {
        EXPECT_LT(at->x() + at->y(), 16) << "the text starts at the text area's corner";
    }

    press_key("Escape");
    EXPECT_TRUE(wait_until([&] { return !other_window().has_value(); }, 5000)) << "Escape closes the window";
}
