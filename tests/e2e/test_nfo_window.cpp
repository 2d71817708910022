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
    ASSERT_EQ(static_cast<unsigned char>(first_line[0]), 0xC9);
    const QImage expected =
        glyph_cells(font, first_line, colour_setting(colours, "nfo"), colour_setting(colours, "nfo background"));

    const std::optional<ShownWindow> nfo = open_nfo_window();
    ASSERT_TRUE(nfo) << describe_windows(disk().pid());

    QImage shot;
    std::optional<QPoint> at;
    EXPECT_TRUE(wait_until(
        [&] {
            shot = grab_screen(nfo->geometry);
            at = find_picture(shot.copy(text_area), expected);
            return at.has_value();
        },
        5000))
        << "the first line's glyphs are not in the text area";
    // Kept in the build folder: the picture of the README's NFO section.
    shot.save(QDir(QUILTMARK_DEMO_DIR).filePath("../nfo_window.png"));
    if (at) {
        EXPECT_LT(at->x() + at->y(), 16) << "the text starts at the text area's corner";
    }

    press_key("Escape");
    EXPECT_TRUE(wait_until([&] { return !other_window().has_value(); }, 5000)) << "Escape closes the window";
}
