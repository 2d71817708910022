// The listener's keys on the main window, the visible pause, and the volume a
// disk remembers from its last run: a small test disk of steady tones (their
// level follows the volume exactly), driven with real keys from xdotool, its
// sound captured through SDL's disk driver.
#include "desktop_helper.h"
#include "harness.h"
#include "sound_probe.h"
#include "tests/support/module_writer.h"
#include "x11_probe.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr QSize kNfoSize(465, 270); // the NFO window without a skin of its own
const QString kDiskTitle = QStringLiteral("Quiltmark Test Disk");

QString song_title(int index) { return kDiskTitle + QStringLiteral(" - \"Song %1\" by Tester").arg(index + 1); }

class ListenerKeys : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x_available())
            GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
        const QString res = resources_.filePath("res");
        const QStringList songs = {"one.xm", "two.xm", "three.mod"};
        TestDiskSpec spec;
        spec.song_files = songs;
        write_test_resources(res, spec);
        disk_ = std::make_unique<Disk>(res);
        // Steady tones of 25.6 s (one pattern four times), a different note each.
        int note = 49;
        for (const QString& name : songs) {
            TestModule tone = tone_module(64, note, 100);
            tone.orders = {0, 0, 0, 0};
            note += 5;
            const std::string path = (disk_->files() + "/" + name).toStdString();
            save_file(path, name.endsWith(".mod") ? write_mod(tone) : write_xm(tone));
        }
    }

    void TearDown() override
    {
        if (disk_ && disk_->running()) {
            disk_->terminate(SIGTERM);
            disk_->wait_for_exit(10000);
        }
    }

    // Starts the disk and waits until its main window has faded in. State files
    // are off, as for every test, unless `config` names the folder to keep them in.
    void start(const QString& config = QString())
    {
        Disk::StartOptions options;
        if (!config.isEmpty()) {
            options.environment.insert("QUILTMARK_NO_STATE", "0");
            options.environment.insert("XDG_CONFIG_HOME", config);
        }
        disk_->start(options);
        const auto window = disk_->wait_for_window(kDiskTitle);
        ASSERT_TRUE(window) << disk_->output().toStdString();
        window_ = window->toULong();
        ASSERT_TRUE(wait_for_fade_in(window_)) << "the main window's fade-in did not end";
    }

    QString title() const { return window_name(window_); }
    bool wait_for_title(const QString& expected) const
    {
        return wait_until([&] { return title() == expected; });
    }

    // Presses `key` (xdotool's name) and returns how many frames were written before.
    std::size_t key_at_mark(const QString& key) const
    {
        const std::size_t mark = disk_->frames_written();
        press_key(key);
        return mark;
    }

    // The level of half a second of sound that certainly follows `mark`.
    double level_after(std::size_t mark) const
    {
        EXPECT_TRUE(disk_->wait_for_frames(mark + frames_in(kSettled + 0.5)));
        return rms_frames(disk_->samples(), mark + frames_in(kSettled), frames_in(0.5));
    }

    double level_now() const { return level_after(disk_->frames_written()); }

    // Presses `key` `times` times over.
    static void press_times(const QString& key, int times)
    {
        for (int i = 0; i < times; ++i)
            press_key(key);
    }

    QRect on_screen(QRect window_pixels) const
    {
        return window_pixels.translated(disk_->geometry(QString::number(window_)).topLeft());
    }

    // Quits as a listener does (the quit button, a key on the goodbye window) and
    // expects a clean end.
    void quit() const
    {
        const auto quit_area = std::find_if(kTestMainAreas.begin(), kTestMainAreas.end(),
            [](const TestArea& a) { return QString(a.id) == "BUTTON_QUIT"; });
        const QPoint c =
            on_screen(QRect(quit_area->left, quit_area->top, quit_area->width, quit_area->height)).center();
        click_at(c.x(), c.y());
        ASSERT_TRUE(disk_->wait_for_window_sized(kTestGoodbyeSize, 10000)) << "no goodbye window";
        QThread::msleep(200);
        press_key("Escape");
        EXPECT_EQ(disk_->wait_for_exit(15000), 0) << disk_->output().toStdString();
    }

    QTemporaryDir resources_;
    std::unique_ptr<Disk> disk_;
    unsigned long window_ = 0;
};

// The scroller's place in the test disk's settings, in window pixels.
const QRect kScroller(10, 145, 150, 12);

// The same keys on a listener's desktop: openbox manages the windows and gives
// the focus as a click asks for it.
class ListenerKeysOnADesktop : public ListenerKeys {
protected:
    void SetUp() override
    {
        ListenerKeys::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        window_manager_ = DesktopHelper::openbox();
        ASSERT_TRUE(window_manager_->ready()) << window_manager_->output().toStdString();
    }

    void TearDown() override
    {
        ListenerKeys::TearDown();
        window_manager_.reset();
    }

    void click(QPoint window_pixel) const
    {
        const QPoint p = on_screen(QRect(window_pixel, QSize(1, 1))).topLeft();
        click_at(p.x(), p.y());
    }

    std::unique_ptr<DesktopHelper> window_manager_;
};

// Window pixels of the test disk's parts. The song list (three songs in a list
// placed at 10,40 150 x 70) is centred: its rows begin at y 51, 19 pixels apart.
constexpr QPoint kSecondSong(60, 51 + 19 + 9);
constexpr QPoint kScrollerMiddle(85, 151);
constexpr QPoint kTitleMiddle(120, 18);
constexpr QPoint kPositionBarStart(14, 33);
constexpr QPoint kPicture(200, 80);

} // namespace

TEST_F(ListenerKeys, SpacePausesAndResumesAndThePauseShows)
{
    start();
    EXPECT_GT(level_now(), kAudible) << "the first song does not play";
    // Pause while the scroller's text is on its way.
    const auto scroller = [&] { return grab_screen(on_screen(kScroller)); };
    ASSERT_TRUE(wait_until(
        [&] {
            const QImage before = scroller();
            QThread::msleep(100);
            return scroller() != before;
        },
        15000))
        << "the scroller does not move";

    std::size_t mark = key_at_mark("space");
    EXPECT_TRUE(wait_for_title(song_title(0) + " (paused)")) << title().toStdString();
    ASSERT_TRUE(disk_->wait_for_frames(mark + frames_in(kSettled + 0.8)));
    EXPECT_EQ(peak_frames(disk_->samples(), mark + frames_in(kSettled), frames_in(0.8)), 0) << "sound while paused";
    const QImage held = scroller();
    QThread::msleep(600);
    EXPECT_EQ(scroller(), held) << "the scroller moves while paused";

    mark = key_at_mark("space");
    EXPECT_TRUE(wait_for_title(song_title(0))) << title().toStdString();
    EXPECT_GT(level_after(mark), kAudible) << "no sound after resuming";
    EXPECT_TRUE(wait_until([&] { return scroller() != held; }, 15000)) << "the scroller stays held";
}

TEST_F(ListenerKeys, RightAndLeftChangeTheSong)
{
    start();
    EXPECT_EQ(title(), song_title(0));
    const std::size_t mark = key_at_mark("Right");
    EXPECT_TRUE(wait_for_title(song_title(1))) << title().toStdString();
    EXPECT_GT(level_after(mark), kAudible) << "no sound after the next song";
    press_key("Left");
    EXPECT_TRUE(wait_for_title(song_title(0))) << title().toStdString();
    // From the first song back to the last.
    press_key("Left");
    EXPECT_TRUE(wait_for_title(song_title(2))) << title().toStdString();
    // Started while paused, a song plays and the title loses the mark.
    press_key("space");
    EXPECT_TRUE(wait_for_title(song_title(2) + " (paused)")) << title().toStdString();
    const std::size_t next = key_at_mark("Right");
    EXPECT_TRUE(wait_for_title(song_title(0))) << title().toStdString();
    EXPECT_GT(level_after(next), kAudible) << "no sound after the next song";
}

TEST_F(ListenerKeys, VolumeKeysStepTheLevelAndStayWithinTheScale)
{
    start();
    const double full = level_now();
    ASSERT_GT(full, kAudible);

    // Three steps down: 100 - 3 x 7 = 79.
    press_key("Down");
    press_key("minus");
    const std::size_t down = key_at_mark("Down");
    EXPECT_NEAR(level_after(down) / full, 0.79, 0.03);
    // One up: 86.
    const std::size_t up = key_at_mark("plus");
    EXPECT_NEAR(level_after(up) / full, 0.86, 0.03);

    // Held down, "Up" repeats at the keyboard's rate and stops at 100.
    run_command("xdotool", {"keydown", "Up"});
    QThread::msleep(1500);
    run_command("xdotool", {"keyup", "Up"});
    const std::size_t top = key_at_mark("Down");
    EXPECT_NEAR(level_after(top) / full, 0.93, 0.03) << "a held key does not repeat, or passes 100";

    // Held "Down" falls to silence and no further: one step up is 7.
    run_command("xdotool", {"keydown", "Down"});
    QThread::msleep(2500);
    run_command("xdotool", {"keyup", "Down"});
    const std::size_t bottom = key_at_mark("Up");
    EXPECT_NEAR(level_after(bottom) / full, 0.07, 0.02) << "a held key does not repeat, or passes 0";
}

TEST_F(ListenerKeys, NOpensTheNfoWindowAndAClickBringsTheKeysBack)
{
    start();
    press_key("n");
    ASSERT_TRUE(disk_->wait_for_window_sized(kNfoSize, 10000)) << "N shows no NFO window";
    QThread::msleep(200);
    press_key("Escape");
    ASSERT_TRUE(wait_until([&] { return !disk_->wait_for_window_sized(kNfoSize, 100); }, 10000))
        << "the NFO window stays";

    // A click on the main window (away from its buttons and list) gives it the keys.
    const QPoint c = on_screen(QRect(200, 80, 1, 1)).topLeft();
    click_at(c.x(), c.y());
    QThread::msleep(200);
    press_key("Right");
    EXPECT_TRUE(wait_for_title(song_title(1))) << title().toStdString();
}

TEST_F(ListenerKeys, TheNextRunStartsAtTheRememberedVolume)
{
    const QTemporaryDir config;
    start(config.path());
    const double full = level_now();
    ASSERT_GT(full, kAudible);
    press_times("Down", 4);
    EXPECT_NEAR(level_now() / full, 0.72, 0.03);
    quit();

    // One file, named after the disk, and nothing else (no temporary file left).
    const QDir folder(config.filePath("quiltmark"));
    EXPECT_EQ(
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{kDiskTitle + ".ini"});

    start(config.path());
    // The fade-in and the ramp end at the remembered volume, not at full.
    const std::size_t settled = disk_->frames_written() + frames_in(0.5);
    EXPECT_NEAR(level_after(settled) / full, 0.72, 0.03);
    quit();

    // Without state files (the tests' default), the disk starts as always.
    start();
    EXPECT_NEAR(level_after(disk_->frames_written() + frames_in(0.5)) / full, 1.0, 0.03);
}

TEST_F(ListenerKeys, BrokenOrAbsurdStateFilesAreIgnored)
{
    struct Case {
        const char* what;
        std::function<void(const QString& file)> make;
    };
    const std::vector<Case> cases = {
        {"garbage",
            [](const QString& file) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(QByteArray("\xff\x00volume\x01=\xfe", 11) + QByteArray(500, '\x80'));
            }},
        {"absurd values",
            [](const QString& file) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("volume=1e9\nvolume=1000000000\nskin=Gone\nskin=../..\n");
            }},
        {"a folder in the file's place", [](const QString& file) { ASSERT_TRUE(QDir().mkpath(file)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir config;
        const QString file = config.filePath("quiltmark/" + kDiskTitle + ".ini");
        ASSERT_TRUE(QDir().mkpath(config.filePath("quiltmark")));
        c.make(file);
        start(config.path());
        EXPECT_EQ(title(), song_title(0));
        // Started at full volume: seven steps down halve the level (51).
        const double start_level = level_now();
        ASSERT_GT(start_level, kAudible);
        press_times("minus", 7);
        EXPECT_NEAR(level_now() / start_level, 0.51, 0.03);
        // The end is clean, whether or not the file could be written.
        quit();
    }
}

TEST_F(ListenerKeysOnADesktop, TheKeysActTheSameWhereverTheLastClickWas)
{
    start();
    struct Case {
        const char* what;
        QPoint at;
    };
    const std::vector<Case> cases = {
        {"a song of the list", kSecondSong},
        {"the scroller", kScrollerMiddle},
        {"the title", kTitleMiddle},
        {"the position bar", kPositionBarStart},
        {"the picture", kPicture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        click(c.at);
        QThread::msleep(200);
        const QString playing = title();
        const double before = level_now();
        ASSERT_GT(before, kAudible);
        // Twelve steps down: 100 - 12 x 7 = 16.
        press_times("Down", 12);
        EXPECT_LT(level_now() / before, 0.5) << "Down does not lower the volume";
        press_key("space");
        EXPECT_TRUE(wait_for_title(playing + " (paused)")) << title().toStdString();
        press_key("space");
        EXPECT_TRUE(wait_for_title(playing)) << title().toStdString();
        press_times("Up", 12);
    }
    EXPECT_EQ(title(), song_title(1)) << "the click on the list plays its song";
}

TEST_F(ListenerKeysOnADesktop, PageHomeAndEndChooseASongAndReturnPlaysIt)
{
    start();
    click(kSecondSong);
    ASSERT_TRUE(wait_for_title(song_title(1))) << title().toStdString();
    // The highlight moves; the song plays on until Return.
    press_key("Page_Down");
    QThread::msleep(300);
    EXPECT_EQ(title(), song_title(1));
    press_key("Return");
    EXPECT_TRUE(wait_for_title(song_title(2))) << title().toStdString();
    press_key("Home");
    press_key("Return");
    EXPECT_TRUE(wait_for_title(song_title(0))) << title().toStdString();
    press_key("End");
    press_key("Page_Up");
    press_key("Return");
    EXPECT_TRUE(wait_for_title(song_title(1))) << title().toStdString();
}
