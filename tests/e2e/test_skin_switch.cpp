// Switching skins on the demo disk through the main window's popup menu, with real
// pointer and key input: the main, NFO and goodbye windows take the pictures and
// outlines of the chosen skin folder while the music plays on.
#include "demo_fixture.h"
#include "sound_probe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <stdexcept>

namespace {

class SkinSwitch : public DemoDiskTest {
protected:
    // Chooses item `index` of "Change Skin" (DemoDiskTest::choose_skin) with a
    // right press on the area `area_id` of the main skin on now.
    void choose_skin(int index, const QString& area_id) const
    {
        DemoDiskTest::choose_skin(index, area_rect(area_id).center());
    }

    // The hot area `id` of whichever main skin is on now.
    QRect area_rect(const QString& id) const
    {
        for (const SkinArea& a : current_areas_)
            if (a.id == id)
                return a.rect;
        throw std::runtime_error("no area " + id.toStdString());
    }

    // Opens the NFO window with its button and returns it.
    std::optional<ShownWindow> open_nfo_window() const
    {
        const QPoint at = geometry().topLeft() + area_rect("BUTTON_NFO").center();
        move_pointer(at.x() + 2, at.y());
        QThread::msleep(30);
        click_at(at.x(), at.y());
        std::optional<ShownWindow> nfo;
        wait_until([&] { return (nfo = other_window()).has_value(); }, 5000);
        return nfo;
    }

    void close_nfo_window() const
    {
        press_key("Escape");
        EXPECT_TRUE(wait_until([&] { return !other_window().has_value(); }, 5000)) << describe_windows(disk().pid());
    }

    std::vector<SkinArea> current_areas_ = read_hot_areas(demo_folder() + "/resources/mainskin.ini");
    const std::vector<SkinArea> amber_areas_ = read_hot_areas(demo_folder() + "/resources/Amber/mainskin.ini");
    const std::vector<SkinArea> default_areas_ = current_areas_;
};

} // namespace

TEST_F(SkinSwitch, AmberAndBackChangeTheWindowsWhileTheMusicPlaysOn)
{
    const SkinLook main_default = look_of(".", "main"), main_amber = look_of("Amber", "main");
    const SkinLook nfo_default = look_of(".", "nfo"), nfo_amber = look_of("Amber", "nfo");
    ASSERT_FALSE((main_default.shape ^ main_amber.shape).isEmpty());
    ASSERT_TRUE(main_window_is(main_default));
    ASSERT_TRUE(disk().wait_for_frames(frames_at_start_ + frames_in(1.0)));
    const std::size_t before = disk().frames_written();

    choose_skin(0, "BUTTON_NFO");
    ASSERT_TRUE(wait_until([&] { return main_window_is(main_amber); }, 5000)) << describe_windows(disk().pid());
    current_areas_ = amber_areas_;
    EXPECT_EQ(title(), title_of_song(0)); // the same song plays on
    auto nfo = open_nfo_window();
    ASSERT_TRUE(nfo) << describe_windows(disk().pid());
    EXPECT_EQ(nfo->geometry.size(), nfo_amber.picture.size());
    EXPECT_TRUE(wait_until([&] { return shows_look(*nfo, nfo_amber, nfo_amber.top); }, 3000));
    EXPECT_FALSE(shows_look(*nfo, nfo_default, nfo_default.top));
    close_nfo_window();

    choose_skin(1, "BUTTON_NFO");
    ASSERT_TRUE(wait_until([&] { return main_window_is(main_default); }, 5000)) << describe_windows(disk().pid());
    current_areas_ = default_areas_;
    EXPECT_EQ(title(), title_of_song(0));
    nfo = open_nfo_window();
    ASSERT_TRUE(nfo) << describe_windows(disk().pid());
    EXPECT_EQ(nfo->geometry.size(), nfo_default.picture.size());
    EXPECT_TRUE(wait_until([&] { return shows_look(*nfo, nfo_default, nfo_default.top); }, 3000));
    close_nfo_window();

    // The sound went on throughout, with no silent stretch and no new start of the
    // output (which would have begun the capture anew).
    const std::size_t after = disk().frames_written();
    ASSERT_GT(after, before + frames_in(1.0));
    const std::vector<std::int16_t> s = disk().samples();
    for (std::size_t from = before; from + frames_in(0.1) <= after; from += frames_in(0.1))
        ASSERT_GT(peak_frames(s, from, frames_in(0.1)), 0) << "silence at " << from / double(kSampleRate) << " s";
}

TEST_F(SkinSwitch, TheGoodbyeWindowWearsTheChosenSkin)
{
    const SkinLook exit_amber = look_of("Amber", "exit"), exit_default = look_of(".", "exit");
    choose_skin(0, "BUTTON_NFO");
    ASSERT_TRUE(wait_until([&] { return main_window_is(look_of("Amber", "main")); }, 5000));
    current_areas_ = amber_areas_;

    const QPoint quit = geometry().topLeft() + area_rect("BUTTON_QUIT").center();
    move_pointer(quit.x() + 2, quit.y());
    QThread::msleep(30);
    click_at(quit.x(), quit.y());
    std::optional<ShownWindow> goodbye;
    ASSERT_TRUE(wait_until([&] { return (goodbye = other_window()).has_value() && !geometry().isValid(); }, 10000))
        << describe_windows(disk().pid());
    EXPECT_EQ(goodbye->geometry.size(), exit_amber.picture.size());
    const auto shape = window_shape(goodbye->id);
    ASSERT_TRUE(shape);
    EXPECT_TRUE((*shape ^ exit_amber.shape).isEmpty());
    EXPECT_TRUE(
        wait_until([&] { return shows_look(*goodbye, exit_amber, QRect({}, goodbye->geometry.size())); }, 3000));
    EXPECT_FALSE(shows_look(*goodbye, exit_default, QRect({}, goodbye->geometry.size())));
}

namespace {

// Copies the demo's default skin into `folder` at half its size: pictures scaled
// (masks stay black and white), the description files as they are, and settings
// that keep the list, scroller and bar clear of the picture's lower left.
void write_half_skin(const QString& folder)
{
    const QDir demo(demo_folder() + "/resources");
    QDir().mkpath(folder);
    for (const QString& name : demo.entryList({"*.bmp"}, QDir::Files)) {
        const QImage full(demo.filePath(name));
        full.scaled(full.size() / 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(folder + "/" + name, "BMP");
    }
    for (const char* name : {"mainskin.ini", "nfoskin.ini", "exitskin.ini"})
        QFile::copy(demo.filePath(name), folder + "/" + name);
    QFile settings(folder + "/generell.ini");
    settings.open(QIODevice::WriteOnly);
    settings.write(
        "[Posi]\nlistbox1.left=100\nlistbox1.top=30\nlistbox1.width=80\nlistbox1.height=40\n"
        "scroller.left=100\nscroller.top=80\nscroller.width=80\nProgressBar.left=100\n"
        "ProgressBar.top=100\nProgressBar.width=80\ntitle.left=140\ntitle.top=8\n");
}

} // namespace

// A disk of the demo's default skin with one skin folder, "Half", of half its size:
// the main window's size and outline on the X server follow each switch.
TEST(SkinSwitchSize, TheMainWindowTakesTheSizeAndOutlineOfEachSkin)
{
    if (!x_available())
        GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    QTemporaryDir resources;
    const QDir demo(demo_folder() + "/resources");
    for (const QString& name : demo.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(demo.filePath(name), resources.filePath(name))) << name.toStdString();
    write_half_skin(resources.filePath("Half"));
    Disk disk(resources.path());
    disk.start();

    const QImage full_mask = QImage(demo.filePath("main_mask.bmp")).convertToFormat(QImage::Format_RGB32);
    const QImage half_mask = QImage(resources.filePath("Half/main_mask.bmp")).convertToFormat(QImage::Format_RGB32);
    const auto window = disk.wait_for_window_sized(full_mask.size());
    ASSERT_TRUE(window) << describe_windows(disk.pid()) << disk.output().toStdString();
    const unsigned long id = window->toULong(nullptr, 0);
    const auto place = [&] {
        for (const ShownWindow& w : shown_windows(disk.pid()))
            if (w.id == id)
                return w.geometry;
        return QRect();
    };
    const auto looks_like = [&](const QImage& mask) {
        const auto shape = window_shape(id);
        return place().size() == mask.size() && shape && (*shape ^ region_of_mask(mask)).isEmpty();
    };
    ASSERT_TRUE(wait_until([&] { return looks_like(full_mask); }, 10000));

    // Right press on the picture, then "Change Skin" and its item `index` by keys.
    const auto choose = [&](QPoint on_picture, int index) {
        const QPoint at = place().topLeft() + on_picture;
        click_at(at.x(), at.y(), 3);
        ASSERT_TRUE(wait_until([&] { return shown_windows(disk.pid()).size() > 1; }, 3000));
        QThread::msleep(200);
        for (const char* key : {"Down", "Down", "Right"})
            press_key(key);
        for (int i = 0; i < index; ++i)
            press_key("Down");
        press_key("Return");
    };
    choose({300, 50}, 0); // "Half"
    EXPECT_TRUE(wait_until([&] { return looks_like(half_mask); }, 5000)) << describe_windows(disk.pid());
    choose({40, 100}, 1); // "Default"
    EXPECT_TRUE(wait_until([&] { return looks_like(full_mask); }, 5000)) << describe_windows(disk.pid());
}
