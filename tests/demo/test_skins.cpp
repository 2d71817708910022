// The skins of the demo disk: every file the skin files name, read with the
// player's own picture readers; shapes, hot areas and the places left free for
// the player's controls.
#include "demo_paths.h"

#include "platform/colour.h"
#include "platform/file_lookup.h"
#include "platform/ini_file.h"
#include "skin/picture_loader.h"
#include "skin/region_from_bitmap.h"

#include <QGuiApplication>
#include <QRegion>
#include <gtest/gtest.h>

#include <set>

using namespace quiltmark;

namespace {

// One window's pictures with what is worked out from them and its skin file. Shape comes from the
// mask and areas from the hot area lines; the tests compare both in the pixel coordinates of the
// pictures.
struct LoadedWindow {
    QImage up, on, down, mask;
    QRegion shape;
    QList<AreaLine> areas;
};

// Loads one window of one skin as the player would (names resolved without
// regard to case); fails the test on anything missing.
LoadedWindow load_window(const QString& skin, const WindowFacts& window)
{
    // The checks in here are EXPECT and not ASSERT, because a fatal assertion can only stand in a
    // function returning void. After a failure the loading goes on, and the caller gets whatever
    // could be read.
    const QString folder = skin_path(skin);
    LoadedWindow w;
    const QString file = resolve_nocase(folder, window.file);
    EXPECT_TRUE(QFileInfo(file).isFile()) << qPrintable(file);
    const IniFile ini = IniFile::load(file);
    const QString info = QStringLiteral("BITMAPINFO");
    // Turns a BITMAPINFO key into the path of an existing file: reads the name, fails the test if
    // it is empty or not in the skin's folder, and returns the path in the letter case found on
    // disk.
    auto picture = [&](const QString& key) {
        const QString name = ini.read_string(info, key, QString());
        EXPECT_FALSE(name.isEmpty()) << qPrintable(file) << " " << qPrintable(key);
        EXPECT_TRUE(file_exists_nocase(folder, name)) << qPrintable(folder) << " lacks " << qPrintable(name);
        return resolve_nocase(folder, name);
    };
    w.up = load_skin_picture(picture(QStringLiteral("MouseUpBitmap")));
    w.on = load_skin_picture(picture(QStringLiteral("MouseOnBitmap")));
    w.down = load_skin_picture(picture(QStringLiteral("MouseDownBitmap")));
    const QString mask = picture(QStringLiteral("MaskBitmap"));
    // The mask may be of another format than the three looks, so its reader is chosen from its own
    // name.
    w.mask = is_jpeg_name(mask) ? load_skin_picture(mask) : load_picture_by_extension(mask, mask);
    // White is the colour cut away, and the rest of the mask becomes the window's shape. The mask
    // test relies on this when it expects the corners to be outside.
    w.shape = region_from_bitmap(w.mask, 0xFFFFFF, kSkinTolerance);
    w.areas = hot_area_lines(ini);
    return w;
}

// True when no pixel of rect is left after taking the region away, so a single pixel outside is
// enough for false. An empty rect leaves nothing either and counts as inside, which is why places
// read from settings are checked with isValid first.
bool inside(const QRegion& region, const QRect& rect) { return (QRegion(rect) - region).isEmpty(); }

class DemoSkins : public ::testing::Test {
protected:
    // Creates the application object once for the whole suite, and only if none exists, since Qt
    // allows one per process. It is left alive until the process ends. argc and argv are static
    // because Qt keeps referring to them for as long as the object lives.
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "test_demo_content";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
    }
};

} // namespace

TEST_F(DemoSkins, TheDefaultSkinAndAtLeastOneSkinFolder)
{
    const QStringList skins = skin_folders();
    // Two is the least that makes a choice: the default skin and one folder.
    ASSERT_GE(skins.size(), 2);
    EXPECT_TRUE(skins.contains(QStringLiteral("Amber")));
    for (const QString& skin : skins)
        for (const char* name : {"mainskin.ini", "nfoskin.ini", "exitskin.ini", "generell.ini"})
            EXPECT_TRUE(file_exists_nocase(skin_path(skin), QLatin1String(name)))
                << qPrintable(skin) << " lacks " << name;
}

TEST_F(DemoSkins, PicturesLoadWithThePlayersReadersAndShareOneSize)
{
    bool saw_jpeg = false, saw_bmp = false;
    for (const QString& skin : skin_folders()) {
        for (const WindowFacts& window : skinned_windows()) {
            SCOPED_TRACE(qPrintable(skin + QLatin1Char('/') + window.file));
            const LoadedWindow w = load_window(skin, window);
            // All four pictures must match the window's size, as the shape is taken from the
            // mask's pixels and then laid over the other three.
            EXPECT_EQ(w.up.size(), window.size);
            EXPECT_EQ(w.on.size(), window.size);
            EXPECT_EQ(w.down.size(), window.size);
            EXPECT_EQ(w.mask.size(), window.size);
            // The three looks differ (lit and pressed buttons).
            EXPECT_NE(w.up, w.on);
            // Images are compared by content, so a look copied under another file name still
            // fails.
            EXPECT_NE(w.up, w.down);
            EXPECT_NE(w.on, w.down);
        }
        const IniFile main = IniFile::load(resolve_nocase(skin_path(skin), QStringLiteral("mainskin.ini")));
        // The main window's first picture alone decides which format the skin counts for; a name
        // that is not JPEG counts as BMP.
        const QString up = main.read_string(QStringLiteral("BITMAPINFO"), QStringLiteral("MouseUpBitmap"), QString());
        (is_jpeg_name(up) ? saw_jpeg : saw_bmp) = true;
    }
    // Asked after the loop, because one skin of each format is enough for the whole disk.
    EXPECT_TRUE(saw_jpeg) << "no skin with JPEG pictures";
    EXPECT_TRUE(saw_bmp) << "no skin with BMP pictures";
}

TEST_F(DemoSkins, MasksCutAShapedOutlineWithEveryHotAreaInside)
{
    for (const QString& skin : skin_folders()) {
        for (const WindowFacts& window : skinned_windows()) {
            SCOPED_TRACE(qPrintable(skin + QLatin1Char('/') + window.file));
            const LoadedWindow w = load_window(skin, window);
            // Masks are pure black and white: nothing near-white that would stay by accident.
            for (int y = 0; y < w.mask.height(); ++y)
                for (int x = 0; x < w.mask.width(); ++x) {
                    // pixel() returns alpha in the top byte, so opaque black is 0xFF000000;
                    // without the masking it would not equal 0.
                    const QRgb c = w.mask.pixel(x, y) & 0xFFFFFF;
                    ASSERT_TRUE(c == 0 || c == 0xFFFFFF) << x << "," << y;
                }
            const QSize s = window.size;
            for (const QPoint corner : {QPoint(0, 0), QPoint(s.width() - 1, 0), QPoint(0, s.height() - 1),
                     QPoint(s.width() - 1, s.height() - 1)})
                EXPECT_FALSE(w.shape.contains(corner)) << "corner " << corner.x() << "," << corner.y();
            // Most of the picture is window.
            qint64 kept = 0;
            // A region is iterated as rectangles that do not overlap, so adding up their areas
            // counts each pixel once.
            for (const QRect& r : w.shape)
                kept += qint64(r.width()) * r.height();
            // More than 80 percent must remain, worked out in whole numbers. For a 400 by 300
            // window, 120000 pixels, kept must exceed 96000.
            EXPECT_GT(kept * 10, qint64(s.width()) * s.height() * 8);
            // Buttons lie wholly on the window; an area meant as the whole window
            // (the goodbye picture) reaches into the cut corners, by design.
            for (const AreaLine& a : w.areas) {
                // An area larger than half the picture is taken as one meant for the whole window,
                // and only its centre must be on the shape. In 400 by 300, an area of 250 by 250
                // qualifies: 62500 * 2 is more than 120000.
                if (qint64(a.rect.width()) * a.rect.height() * 2 > qint64(s.width()) * s.height())
                    EXPECT_TRUE(w.shape.contains(a.rect.center())) << qPrintable(a.id);
                else
                    EXPECT_TRUE(inside(w.shape, a.rect)) << qPrintable(a.id);
            }
        }
    }
}

TEST_F(DemoSkins, HotAreaLinesParseAndCoverEveryCommandOnce)
{
    for (const QString& skin : skin_folders()) {
        for (const WindowFacts& window : skinned_windows()) {
            SCOPED_TRACE(qPrintable(skin + QLatin1Char('/') + window.file));
            const IniFile ini = IniFile::load(resolve_nocase(skin_path(skin), window.file));
            // The default of -1 makes a missing Count fail the lower bound.
            const int count = ini.read_integer(QStringLiteral("HOTAREAINFO"), QStringLiteral("Count"), -1);
            EXPECT_GE(count, 1);
            EXPECT_LE(count, 10); // the table's slots
            QList<AreaLine> areas;
            // Makes a line that cannot be parsed a failure reported with this skin and window.
            ASSERT_NO_THROW(areas = hot_area_lines(ini));
            std::multiset<QString> ids;
            for (const AreaLine& a : areas) {
                // A multiset keeps duplicates, so a command given to two areas differs from the
                // expected list, where a plain set would hide it. The order of the lines does not
                // matter.
                ids.insert(a.id);
                EXPECT_GE(a.rect.width(), 12) << qPrintable(a.id);
                EXPECT_GE(a.rect.height(), 12) << qPrintable(a.id);
            }
            const std::multiset<QString> expected(window.commands.begin(), window.commands.end());
            EXPECT_EQ(ids, expected);
            // No two areas overlap: the pointer never picks one button over another.
            for (int i = 0; i < areas.size(); ++i)
                for (int j = i + 1; j < areas.size(); ++j)
                    EXPECT_FALSE(areas[i].rect.intersects(areas[j].rect))
                        << qPrintable(areas[i].id) << " and " << qPrintable(areas[j].id);
        }
    }
}

// The song list, scroller and position bar lie on the window, clear of every
// button; the scroller and the bar sit on cloth of their own background colour,
// so they look set into the picture. The NFO text panel likewise.
TEST_F(DemoSkins, PlayerControlsSitOnFreeCloth)
{
    for (const QString& skin : skin_folders()) {
        SCOPED_TRACE(qPrintable(skin));
        const IniFile settings = IniFile::load(resolve_nocase(skin_path(skin), QStringLiteral("generell.ini")));
        // The order of skinned_windows() matters here: entry 0 is used as the main window and
        // entry 1 as the NFO window.
        const LoadedWindow main = load_window(skin, skinned_windows()[0]);
        const LoadedWindow nfo = load_window(skin, skinned_windows()[1]);
        const QColor background = colour_from_number(
            settings.read_integer(QStringLiteral("Color"), QStringLiteral("scroller background"), 0));
        const IniFile main_file = IniFile::load(resolve_nocase(skin_path(skin), QStringLiteral("mainskin.ini")));
        const bool jpeg = is_jpeg_name(
            main_file.read_string(QStringLiteral("BITMAPINFO"), QStringLiteral("MouseUpBitmap"), QString()));
        // JPEG is lossy and shifts flat colours a little, so each channel may be off by up to 14;
        // other pictures must match exactly.
        const int tolerance = jpeg ? 14 : 0;

        for (const char* prefix : {"listbox1", "scroller", "ProgressBar"}) {
            const QRect place = settings_rect(settings, QLatin1String(prefix));
            ASSERT_TRUE(place.isValid()) << prefix;
            EXPECT_TRUE(inside(main.shape, place)) << prefix;
            for (const AreaLine& a : main.areas)
                EXPECT_FALSE(place.intersects(a.rect)) << prefix << " under " << qPrintable(a.id);
            // The list needs only a free place; the colour comparison below is for the scroller
            // and the bar.
            if (QLatin1String(prefix) == QLatin1String("listbox1"))
                continue;
            int worst = 0;
            // bottom() and right() are the last pixels inside a QRect, hence <=: with top 10 and
            // height 5 the rows are 10 to 14.
            for (int y = place.top(); y <= place.bottom(); ++y)
                for (int x = place.left(); x <= place.right(); ++x) {
                    const QColor c = main.up.pixelColor(x, y);
                    // Keeps the largest difference of any single channel over the whole place. A
                    // pixel off by 3, 9 and 5 raises worst to 9, so one stray pixel decides the
                    // result.
                    worst = std::max({worst, std::abs(c.red() - background.red()),
                        std::abs(c.green() - background.green()), std::abs(c.blue() - background.blue())});
                }
            EXPECT_LE(worst, tolerance) << prefix;
        }
        // The defaults of -1 lie outside the shape, so a missing position fails too.
        const QPoint title(settings.read_integer(QStringLiteral("Posi"), QStringLiteral("title.left"), -1),
            settings.read_integer(QStringLiteral("Posi"), QStringLiteral("title.top"), -1));
        EXPECT_TRUE(main.shape.contains(title));

        // Memo1 belongs to the NFO window, so it is held against that window's shape and areas and
        // not the main one's.
        const QRect text = settings_rect(settings, QStringLiteral("Memo1"));
        ASSERT_TRUE(text.isValid());
        EXPECT_TRUE(inside(nfo.shape, text));
        for (const AreaLine& a : nfo.areas)
            EXPECT_FALSE(text.intersects(a.rect)) << "NFO text under " << qPrintable(a.id);
    }
}
