// The Windows demo disk under Wine in Xvfb with openbox: its shaped main window,
// its sound (the first song, as the Linux disk plays it), the buttons, the song
// list, the position bar, the NFO window in the disk's DOS font, the sound
// settings window and a skin switch. Pixels are compared only where the disk
// draws with its own pictures and font: fonts it does not carry are the host's
// under Wine.
#include "platform/raster_font.h"
#include "tests/e2e/demo_fixture.h"
#include "tests/e2e/sound_probe.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

using namespace quiltmark;

namespace {

// Started once for the suite and kept running from one test to the next (a Wine
// start is dearer than a Linux one); the suite's end closes it through its quit
// button and the goodbye window.
class WindowsDemoDisk : public DemoDiskTest {
protected:
    bool windows() const override { return true; }
    bool keep_running() const override { return true; }

    // A place of the main window's general settings ([Posi] of generell.ini).
    static QRect placed(const QString& control)
    {
        const QMap<QString, QString> posi = read_ini_section(demo_folder() + "/resources/generell.ini", "Posi");
        return QRect(posi.value(control + ".left").toInt(), posi.value(control + ".top").toInt(),
            posi.value(control + ".width").toInt(), posi.value(control + ".height").toInt());
    }

    // The text of the disk's hint on the screen (the hint window carries its text
    // as its name), once one that `fits` shows.
    std::optional<QString> wait_for_hint(const std::function<bool(const QString&)>& fits) const
    {
        std::optional<QString> seen;
        wait_until(
            [&] {
                const std::optional<ShownWindow> w = other_window();
                seen = w ? std::optional<QString>(w->name) : std::nullopt;
                return seen && fits(*seen);
            },
            5000);
        return seen && fits(*seen) ? seen : std::nullopt;
    }

    bool closed() const
    {
        return wait_until([&] { return !other_window().has_value(); }, 5000);
    }
};

// The first seconds the Linux demo disk plays, captured once.
const std::vector<std::int16_t>& linux_opening()
{
    static const std::vector<std::int16_t> samples = [] {
        auto disk = make_demo_disk();
        disk->start();
        std::vector<std::int16_t> s;
        if (wait_until([&] { return first_sound(disk->samples()).has_value(); }, 15000)) {
            const std::size_t first = *first_sound(disk->samples());
            disk->wait_for_frames(first + frames_in(3.5));
            s = disk->samples();
        }
        disk->terminate(SIGTERM);
        disk->wait_for_exit();
        return s;
    }();
    return samples;
}

QRgb colour_setting(const QString& key)
{
    return colour_setting(read_ini_section(demo_folder() + "/resources/generell.ini", "Color"), key);
}

// An NFO of 80 columns in code page 437: a double frame around a line of blocks.
QList<QByteArray> eighty_column_nfo()
{
    const QByteArray inside(78, ' ');
    QByteArray blocks = inside;
    for (int i = 0; i < 20; ++i)
        blocks[29 + i] = "\xB0\xB1\xB2\xDB"[i % 4];
    return {"\xC9" + QByteArray(78, '\xCD') + "\xBB", "\xBA" + inside + "\xBA", "\xBA" + blocks + "\xBA",
        "\xC8" + QByteArray(78, '\xCD') + "\xBC"};
}

const QRegularExpression kTime(QStringLiteral("^(\\d+):(\\d\\d) / (\\d+):(\\d\\d)$"));

int seconds(const QRegularExpressionMatch& m, int at)
{
    return m.captured(at).toInt() * 60 + m.captured(at + 1).toInt();
}

} // namespace

TEST_F(WindowsDemoDisk, StartsShapedWithTheDesktopShowingThroughItsCutAwayCorner)
{
    EXPECT_EQ(title(), title_of_song(0));
    const auto shape = window_shape(main_window_);
    ASSERT_TRUE(shape);
    const QRegion outline = region_of_mask(mask_picture());
    EXPECT_TRUE((*shape ^ outline).isEmpty());

    // The screen shows the skin where the mask keeps it and the desktop (the
    // root window's colour) where the mask cuts the corner away.
    move_pointer(geometry().right() + 60, geometry().bottom() + 60);
    const QImage shot = shown();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shows(up_picture(), area("BUTTON_QUIT").rect));
    ASSERT_FALSE(outline.contains(QPoint(0, 0))) << "the demo skin's corner is cut away";
    EXPECT_EQ(shot.pixel(0, 0) | 0xFF000000, kBackground);
    EXPECT_EQ(shot.pixel(shot.width() / 2, 2) | 0xFF000000, up_picture().pixel(shot.width() / 2, 2) | 0xFF000000);
}

TEST_F(WindowsDemoDisk, PlaysTheFirstSongAsTheLinuxDiskDoes)
{
    ASSERT_TRUE(wait_until([&] { return first_sound(disk().samples()).has_value(); }, 5000)) << "no sound";
    const std::size_t first = *first_sound(disk().samples());
    ASSERT_TRUE(disk().wait_for_frames(first + frames_in(4.5)));
    const std::vector<std::int16_t> windows = disk().samples();
    EXPECT_GT(rms_frames(windows, first + frames_in(1.0), frames_in(2.0)), kAudible);

    // Two seconds in (the start-up's volume ramp is over), a second of the Linux
    // disk's first song is heard on the Windows disk, sample for sample.
    const std::vector<std::int16_t>& linux = linux_opening();
    const auto linux_first = first_sound(linux);
    ASSERT_TRUE(linux_first) << "the Linux demo disk played nothing";
    // The song's first sound comes out as the volume ramp rises from 0, and the
    // ramp's timer starts after the song: on the Windows disk some 0.2 s later
    // than on the Linux disk on a quiet machine, over a second later on a loaded
    // one. The passage is looked for from the first sound to 3.5 s after it.
    const auto found =
        find_passage(linux, *linux_first + frames_in(2.0), frames_in(1.0), windows, first, first + frames_in(3.5));
    ASSERT_TRUE(found);
    EXPECT_GT(found->correlation, 0.95) << "best match " << double(found->b_from - first) / frames_in(1.0)
                                        << " s after the first sound";
}

TEST_F(WindowsDemoDisk, NextAndPreviousByClickChangeTheSong)
{
    press("BUTTON_NEXT");
    EXPECT_TRUE(wait_for_title(title_of_song(1))) << title().toStdString();
    const std::size_t mark = disk().frames_written();
    ASSERT_TRUE(disk().wait_for_frames(mark + frames_in(kSettled + 0.6)));
    EXPECT_GT(rms_frames(disk().samples(), mark + frames_in(kSettled), frames_in(0.6)), kAudible);
    press("BUTTON_PREV");
    EXPECT_TRUE(wait_for_title(title_of_song(0))) << title().toStdString();
    press("BUTTON_PREV");
    EXPECT_TRUE(wait_for_title(title_of_song(song_count() - 1))) << title().toStdString();
    press("BUTTON_NEXT");
    EXPECT_TRUE(wait_for_title(title_of_song(0))) << title().toStdString();
}

TEST_F(WindowsDemoDisk, APressOnThePositionBarMovesTheSongThere)
{
    const QRect bar = placed("progressbar");
    const auto time_hint = [&](QPoint at) {
        const QPoint p = to_screen(at);
        move_pointer(p.x(), p.y() + 1);
        QThread::msleep(30);
        move_pointer(p.x(), p.y());
        return wait_for_hint([](const QString& t) { return kTime.match(t).hasMatch(); });
    };
    const std::optional<QString> before = time_hint(bar.center());
    ASSERT_TRUE(before) << describe_windows(disk().pid());
    const QRegularExpressionMatch was = kTime.match(*before);
    ASSERT_LT(seconds(was, 1) * 4, seconds(was, 3)) << "the first song is played from its start";

    const QPoint three_quarters(bar.left() + bar.width() * 3 / 4, bar.center().y());
    const QPoint at = to_screen(three_quarters);
    click_at(at.x(), at.y());
    std::optional<QString> after;
    EXPECT_TRUE(wait_until(
        [&] {
            after = time_hint(three_quarters);
            const QRegularExpressionMatch now = after ? kTime.match(*after) : QRegularExpressionMatch();
            return now.hasMatch() && seconds(now, 1) * 2 > seconds(now, 3);
        },
        10000))
        << "the time after the press: " << after.value_or("none").toStdString();

    // Back to the first song's start for the tests after this one.
    press("BUTTON_NEXT");
    ASSERT_TRUE(wait_for_title(title_of_song(1)));
    press("BUTTON_PREV");
    ASSERT_TRUE(wait_for_title(title_of_song(0)));
}

TEST_F(WindowsDemoDisk, AClickOnASongInTheListPlaysIt)
{
    // The playing song's row shows the list's selection colour; its height is
    // that of every row in the font the list is drawn with (the host's, here).
    const QRect list = placed("listbox1");
    const QColor selection = colour_setting("modlist select");
    const QImage column = grab_screen(QRect(to_screen(QPoint(list.left() + 4, list.top())), QSize(1, list.height())));
    int first = -1, last = -1;
    for (int y = 0; y < column.height(); ++y)
        if ((column.pixel(0, y) & 0xFFFFFF) == (selection.rgb() & 0xFFFFFF)) {
            first = first < 0 ? y : first;
            last = y;
        }
    ASSERT_GE(first, 0) << "the first song's row is not shown selected";
    const int row = last - first + 1;
    const QPoint first_row(list.center().x(), list.top() + (first + last) / 2);

    // The fourth row is the fourth song.
    QPoint at = to_screen(first_row + QPoint(0, 3 * row));
    click_at(at.x(), at.y());
    EXPECT_TRUE(wait_for_title(title_of_song(3))) << title().toStdString() << " (rows of " << row << " pixels)";

    // The first row: the first song again. The pointer leaves the window first,
    // and the list's hint with it.
    move_pointer(geometry().right() + 60, geometry().bottom() + 60);
    ASSERT_TRUE(closed()) << describe_windows(disk().pid());
    at = to_screen(first_row);
    click_at(at.x(), at.y());
    EXPECT_TRUE(wait_for_title(title_of_song(0))) << title().toStdString();
}

TEST_F(WindowsDemoDisk, TheNfoWindowDrawsAnEightyColumnNfoInTheDosFont)
{
    // Read at the NFO window's first opening: an NFO of 80 columns beside the disk.
    const QList<QByteArray> lines = eighty_column_nfo();
    write_text(disk().folder() + "/Quiltmark.nfo", lines.join("\r\n") + "\r\n");
    const QRect text_area = placed("memo1");
    QFile font_file(demo_folder() + "/resources/dos_font.fon");
    ASSERT_TRUE(font_file.open(QIODevice::ReadOnly));
    const RasterFont font = read_raster_fonts(font_file.readAll()).at(0);
    const QRgb ink = colour_setting("nfo"), paper = colour_setting("nfo background");

    const std::optional<ShownWindow> nfo = open_nfo_window();
    ASSERT_TRUE(nfo) << describe_windows(disk().pid());
    QImage shot;
    std::optional<QPoint> top, blocks;
    EXPECT_TRUE(wait_until(
        [&] {
            shot = grab_screen(nfo->geometry).copy(text_area);
            top = find_picture(shot, glyph_cells(font, lines.at(0), ink, paper));
            return top.has_value();
        },
        5000))
        << "the frame's top line is not drawn in the DOS font's glyphs";
    if (top) {
        EXPECT_LT(top->x() + top->y(), 16) << "the text starts at the text area's corner";
        // Two lines further down, the line of shades and blocks, column for column.
        blocks = find_picture(shot.copy(0, top->y() + 2 * font.height, shot.width(), font.height),
            glyph_cells(font, lines.at(2), ink, paper));
        ASSERT_TRUE(blocks) << "the blocks' line is not drawn in the DOS font's glyphs";
        EXPECT_EQ(blocks->x(), top->x());
    }
    press_key("Escape");
    EXPECT_TRUE(closed()) << "Escape closes the NFO window";
}

TEST_F(WindowsDemoDisk, TheSoundSettingsWindowTogglesAnOptionAndOkOpensTheOutputAgain)
{
    // Rows of 20 pixels below the window's border and the panel's bevel; option 4
    // ("Normal Ramping") is off at the start.
    const auto check_shown = [&](const ShownWindow& dialog, int row) {
        const QImage box = grab_screen(QRect(6, 6 + 20 * row, 22, 20).translated(dialog.geometry.topLeft()));
        int dark = 0;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                dark += qGray(box.pixel(x, y)) < 80 ? 1 : 0;
        return dark >= 6;
    };
    for (const bool on : {true, false}) {
        const std::optional<ShownWindow> dialog = open_sound_settings();
        ASSERT_TRUE(dialog) << describe_windows(disk().pid());
        EXPECT_TRUE(wait_until([&] { return check_shown(*dialog, 3) == !on; }, 3000));
        const QPoint text = dialog->geometry.topLeft() + QPoint(150, 6 + 20 * 3 + 10);
        click_at(text.x(), text.y());
        EXPECT_TRUE(wait_until([&] { return check_shown(*dialog, 3) == on; }, 3000)) << "a click toggles it";
        const std::size_t written = disk().frames_written();
        press_key("Return");
        EXPECT_TRUE(closed()) << describe_windows(disk().pid());
        EXPECT_TRUE(wait_until([&] { return disk().frames_written() < written; }, 5000))
            << "the output was not opened again";
        EXPECT_TRUE(disk().wait_for_frames(22050)) << "the song plays on";
    }
}

TEST_F(WindowsDemoDisk, AmberAndBackChangeTheMainAndNfoWindows)
{
    const SkinLook main_default = look_of(".", "main"), main_amber = look_of("Amber", "main");
    const SkinLook nfo_amber = look_of("Amber", "nfo");
    const std::vector<SkinArea> amber_areas = read_hot_areas(demo_folder() + "/resources/Amber/mainskin.ini");
    const auto amber_area = [&](const QString& id) {
        for (const SkinArea& a : amber_areas)
            if (a.id == id)
                return a.rect;
        return QRect();
    };
    ASSERT_TRUE(main_window_is(main_default));

    choose_skin(0, area("BUTTON_NFO").rect.center());
    ASSERT_TRUE(wait_until([&] { return main_window_is(main_amber); }, 5000)) << describe_windows(disk().pid());
    EXPECT_EQ(title(), title_of_song(0));
    EXPECT_TRUE(wait_until(
        [&] {
            return shows_look({main_window_, geometry(), {}}, main_amber, main_amber.top);
        },
        3000));
    const QPoint nfo_button = to_screen(amber_area("BUTTON_NFO").center());
    move_pointer(nfo_button.x() + 2, nfo_button.y());
    QThread::msleep(30);
    click_at(nfo_button.x(), nfo_button.y());
    std::optional<ShownWindow> nfo;
    ASSERT_TRUE(wait_until([&] { return (nfo = other_window()).has_value(); }, 5000));
    EXPECT_EQ(nfo->geometry.size(), nfo_amber.picture.size());
    EXPECT_TRUE(wait_until([&] { return shows_look(*nfo, nfo_amber, nfo_amber.top); }, 3000));
    press_key("Escape");
    ASSERT_TRUE(closed());

    choose_skin(1, amber_area("BUTTON_NFO").center());
    EXPECT_TRUE(wait_until([&] { return main_window_is(main_default); }, 5000)) << describe_windows(disk().pid());
    EXPECT_EQ(title(), title_of_song(0));

    // Kept in the build folder: the README's picture of the Windows disk, on a
    // black desktop as the Linux disk's picture is.
    move_pointer(geometry().right() + 60, geometry().bottom() + 60);
    ASSERT_TRUE(wait_until([&] { return shows(up_picture(), area("BUTTON_QUIT").rect); }, 3000));
    const QRect around = geometry().adjusted(-10, -10, 10, 10);
    QImage picture = grab_screen(around);
    const QRegion outline = main_default.shape.translated(10, 10);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!outline.contains(QPoint(x, y)))
                picture.setPixel(x, y, qRgb(0, 0, 0));
    picture.save(QStringLiteral(QUILTMARK_WINDOWS_BUILD "/screenshot.png"));
}
