#pragma once
// A test fixture around the demo disk: the disk is packed once per test program,
// started afresh by every test and ended after it. Each test finds the disk's
// main window already on screen, with the pointer resting outside it, and knows
// the main skin's pictures and hot areas as the demo content describes them.
//
// Coordinates: "window pixels" count from the main window's top-left corner, as
// the skin files do; everything else is screen pixels.
#include "harness.h"
#include "platform/raster_font.h"
#include "x11_probe.h"

#include <QImage>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A hot area of a skin description file.
struct SkinArea {
    QString id;
    QRect rect; // window pixels: left, top, width, height as the file gives them
};

// The hot areas of the [HOTAREAINFO] section of a skin description file, in order.
std::vector<SkinArea> read_hot_areas(const QString& skin_file);
// The key=value lines of one section of an INI file (keys lower-cased).
QMap<QString, QString> read_ini_section(const QString& file, const QString& section);
// The window region a mask picture gives: every pixel except the near-white ones
// (each component at least 0xEF, the key white with the skin tolerance).
QRegion region_of_mask(const QImage& mask);
// The visible windows of process `pid`, for failure messages.
std::string describe_windows(qint64 pid);
// Pixels of `a` and `b` (same size) that differ, those inside `skip` left out.
int differing_pixels(const QImage& a, const QImage& b, const QRect& skip = QRect());

// A window's look as a skin folder of the demo content gives it.
struct SkinLook {
    QRegion shape;  // from the mask picture
    QImage picture; // the MouseUp picture
    QRect top;      // a strip along the top edge that no control of the window covers
};
// The look of `window` ("main", "nfo", "exit") in the skin `folder` ("." or "Amber").
SkinLook look_of(const QString& folder, const QString& window);
// Whether the screen shows `look`'s picture at `window`'s place inside `part`
// (window pixels), pixel for pixel within a little of each colour (JPEG decoders
// may round differently), inside the look's shape; at most 1 % may differ.
bool shows_look(const ShownWindow& window, const SkinLook& look, const QRect& part);

// `bytes` drawn with the glyphs of the raster font `font` (8 pixels wide) in `ink`
// on `paper`, one character after the other, as the NFO window draws a line.
QImage glyph_cells(const quiltmark::RasterFont& font, const QByteArray& bytes, QRgb ink, QRgb paper);
// Where `pattern` stands in `image`, pixel for pixel (the top-left of the first
// place, row by row); nullopt when nowhere.
std::optional<QPoint> find_picture(const QImage& image, const QImage& pattern);
// A colour setting of a settings file's section (0x00BBGGRR) as a colour.
QRgb colour_setting(const QMap<QString, QString>& section, const QString& key);

// The colour shown where a shaped window cuts itself away: the root window's.
inline constexpr QRgb kBackground = 0xFFFF00FF;

// Every test ends the player through its quit button and the goodbye window (or,
// where that does not come up, with SIGTERM), unless its suite keeps the disk
// running from one test to the next (keep_running): then the suite's end ends it.
class DemoDiskTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Whether this suite's disk has the demo songs in its Files/ folder (the disk
    // without them has an empty one).
    virtual bool with_songs() const { return true; }
    // Whether this suite's disk is a portable one, and what it is started through
    // (see Disk::set_wrapper).
    virtual bool portable() const { return false; }
    virtual QStringList wrapper() const { return {}; }
    // Whether this suite's disk is the Windows disk, run under Wine (wine_run.h).
    virtual bool windows() const { return false; }
    // Whether the disk started for the suite's first test stays running for the
    // next: each test then finds it as the one before left it, and leaves it on
    // its main window with the default skin, the first song playing and nothing
    // else open.
    virtual bool keep_running() const { return false; }
    Disk& disk() const { return *disks_.at(disk_key()); }

    // The main skin as the demo content holds it.
    static const QImage& up_picture() { return pictures_->up; }
    static const QImage& on_picture() { return pictures_->on; }
    static const QImage& mask_picture() { return pictures_->mask; }
    static const SkinArea& area(const QString& id);

    // The song catalogue: the application title while song `index` (0-based) plays.
    static QString title_of_song(int index);
    static int song_count();

    // The main window's place on the screen now.
    QRect geometry() const;
    QPoint to_screen(QPoint window_pixel) const { return geometry().topLeft() + window_pixel; }
    // A click of `button` in the middle of the hot area `id`, coming from 2 pixels
    // to its right.
    void press(const QString& id, int button = 1) const;
    QString title() const { return window_name(main_window_); }
    bool wait_for_title(const QString& expected, int timeout_ms = 5000) const;
    // The screen where the main window is.
    QImage shown() const { return grab_screen(geometry()); }
    // The shown pixels of `rect` (window pixels) equal those of `picture`.
    bool shows(const QImage& picture, const QRect& rect) const;
    // A visible window of the disk other than the main window (a hint, a menu).
    std::optional<ShownWindow> other_window() const;
    // Closes the main window with its quit button and waits for the goodbye window.
    std::optional<ShownWindow> quit_to_goodbye_window() const;
    // Presses the NFO button and waits for the NFO window (the size of its skin picture).
    std::optional<ShownWindow> open_nfo_window() const;
    // Chooses "Sound Settings" in the main window's popup menu (a right press on
    // the picture) and waits for the window of that name.
    std::optional<ShownWindow> open_sound_settings() const;
    // Opens the popup menu with a right press at `window_pixel` on the picture and
    // chooses item `index` of "Change Skin" with the keys. The demo content's one
    // sub-folder, "Amber", is item 0; "Default" is item 1.
    void choose_skin(int index, QPoint window_pixel) const;
    // Whether the main window has `look`'s size and outline.
    bool main_window_is(const SkinLook& look) const;

    unsigned long main_window_ = 0;
    std::size_t frames_at_start_ = 0; // sound written when the window had come up

private:
    struct Pictures {
        QImage up, on, mask;
        QSize goodbye_size;
        std::vector<SkinArea> areas;
        QMap<QString, QString> songs;
    };
    int disk_key() const { return (with_songs() ? 1 : 0) + (portable() ? 2 : 0) + (windows() ? 4 : 0); }
    // The main window of the disk `d` on the screen; 0 when there is none.
    static unsigned long main_window_of(const Disk& d);
    // Ends `d` as a listener does, else with SIGTERM, then SIGKILL.
    static void end_disk(Disk& d);
    static inline std::map<int, std::unique_ptr<Disk>> disks_;
    static inline std::unique_ptr<Pictures> pictures_;
};
