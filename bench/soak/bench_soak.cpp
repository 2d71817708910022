// bench_soak [seconds]: plays the demo disk for the given time (default one
// hour) and works it like a listener who never stops: another skin every second
// (the popup menu's "Change Skin", by keys), the next song every ten seconds (a
// click on its button) and a sound setting changed every minute (the popup
// menu's "Sound Settings": surround on or off, then OK, which restarts the
// output and the song). Prints the player's peak resident memory
// (VmHWM) once the start-up is over, after the first minute and at the end, and
// the growth after the first minute (goal: at most 5 %).
//
// Exits non-zero when the player stopped answering (a click on "next" did not
// change the window's title within 5 s, or a menu or the sound settings did
// not open or close within 5 s), when the sound stopped (a whole
// silent second, or the output no longer flowing), or when the player ended by
// itself. The sound goes through SDL's disk driver into a pipe that this
// program drains, so an hour needs no disk space.
// Needs an X server (run it under xvfb-run), xdotool and a built demo (target
// demo_resources).
#include "bench/support/demo_disk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <X11/Xlib.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Points of the demo's main skins (demo/resources/mainskin.ini and
// Amber/mainskin.ini): the default skin's "next" button (BUTTON_NEXT), and a
// point on each skin's picture (its BUTTON_NFO) where a right press opens the
// popup menu.
constexpr QPoint kNext{216 + 18, 212 + 13};
constexpr QPoint kMenuOnDefault{288 + 37, 38 + 12};
constexpr QPoint kMenuOnAmber{14 + 48, 38 + 11};
// The sound settings window: the text of the row "Surround Sound (type1)"
// (row 9 of 20 pixels, inside a 3-pixel border) and its OK button.
constexpr QPoint kSurroundRow{150, 3 + 9 * 20 + 10};
constexpr QPoint kSoundOk{3 + 128 + 32, 3 + 248 + 11};
constexpr int kRate = 44100;
constexpr int kAnswerMs = 5000;

QString title_of(Display* display, Window window)
{
    char* name = nullptr;
    QString title;
    if (XFetchName(display, window, &name) && name) {
        title = QString::fromLocal8Bit(name);
        XFree(name);
    }
    return title;
}

long peak_rss_kib(qint64 pid) { return status_kib(pid, "VmHWM:"); }
long rss_now_kib(qint64 pid) { return status_kib(pid, "VmRSS:"); }

// Drains the sound pipe and keeps, per second of sound, whether it was silent.
class SoundWatch {
public:
    explicit SoundWatch(const QString& fifo) : fifo_(QFile::encodeName(fifo).toStdString())
    {
        thread_ = std::thread([this] { run(); });
    }
    ~SoundWatch()
    {
        stop_ = true;
        thread_.join();
    }
    long seconds() const { return seconds_; }
    long silent_seconds() const { return silent_; }
    long bytes() const { return bytes_; }

private:
    void run()
    {
        const int fd = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return;
        std::vector<std::int16_t> buffer(4096 * 2);
        long frames_in_second = 0;
        int peak = 0;
        while (!stop_) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size() * sizeof(std::int16_t));
            if (n <= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            bytes_ += n;
            // Whole frames only (2 channels x 16 bits); a cut frame is dropped.
            for (ssize_t i = 0; i + 1 < n / 2; i += 2) {
                peak = std::max({peak, std::abs(int(buffer[i])), std::abs(int(buffer[i + 1]))});
                if (++frames_in_second == kRate) {
                    if (peak < 64) // below -54 dB: nothing heard
                        ++silent_;
                    ++seconds_;
                    frames_in_second = 0;
                    peak = 0;
                }
            }
        }
        ::close(fd);
    }

    std::string fifo_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<long> seconds_{0};
    std::atomic<long> silent_{0};
    std::atomic<long> bytes_{0};
};

bool xdotool(const QStringList& arguments)
{
    QProcess run;
    run.start(QStringLiteral("xdotool"), arguments);
    return run.waitForFinished(kAnswerMs) && run.exitCode() == 0;
}

bool click(Window window, QPoint at, int button = 1)
{
    return xdotool({"mousemove", "--window", QString::number(window), QString::number(at.x()), QString::number(at.y()),
        "click", QString::number(button)});
}

bool wait_for(const std::function<bool()>& condition)
{
    QElapsedTimer wait;
    wait.start();
    while (!condition()) {
        if (wait.elapsed() > kAnswerMs)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// Drives the running player's windows as a listener would.
class Listener {
public:
    Listener(Display* display, qint64 pid, Window main) : display_(display), pid_(pid), main_(main) { }

    // A click on "next": answered when the window's title changes.
    bool next_song()
    {
        const QString before = title_of(display_, main_);
        return click(main_, kNext) && wait_for([&] { return title_of(display_, main_) != before; });
    }

    // Chooses item `index` of "Change Skin" ("Amber" is 0, "Default" 1): answered
    // when the menu has opened and closed again.
    bool change_skin(QPoint menu_point, int index)
    {
        if (!open_menu(menu_point))
            return false;
        QStringList keys{"key", "--delay", "20", "Down", "Down", "Right"};
        for (int i = 0; i < index; ++i)
            keys << "Down";
        keys << "Return";
        return xdotool(keys) && wait_for([&] { return !other_window(); });
    }

    // Opens "Sound Settings", turns surround on or off and presses OK: answered
    // when the window has opened and closed again.
    bool change_sound(QPoint menu_point)
    {
        if (!open_menu(menu_point) || !xdotool({"key", "--delay", "20", "Down", "Return"}))
            return false;
        Window settings = 0;
        if (!wait_for([&] { return (settings = other_window()) != 0; }))
            return false;
        QThread::msleep(100); // the window takes input once it is shown
        return click(settings, kSurroundRow) && xdotool({"key", "space"}) && click(settings, kSoundOk)
            && wait_for([&] { return !other_window(); });
    }

private:
    bool open_menu(QPoint at)
    {
        if (!click(main_, at, 3) || !wait_for([&] { return other_window() != 0; }))
            return false;
        QThread::msleep(50); // the menu takes keys once it is shown
        return true;
    }

    Window other_window() const
    {
        for (Window w : mapped_windows_of(display_, pid_))
            if (w != main_)
                return w;
        return 0;
    }

    Display* display_;
    qint64 pid_;
    Window main_;
};

double mib(long kib) { return kib / 1024.0; }

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(70, std::atoi(argv[1])) : 3600;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_soak: no X display (run it under xvfb-run)\n");
        return 1;
    }
    // Menus and the sound settings window come and go between listing the
    // windows and asking about one: such a window is simply not there.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    QTemporaryDir work;
    const QString disk = work.filePath("disk");
    QDir().mkpath(work.filePath("tmp"));
    if (pack_demo_disk(
            QStringLiteral(DEMO_FOLDER), QStringLiteral(QUILTMARK_PLAYER), QStringLiteral(QUILTMARK_PACK), disk)
        < 0) {
        std::fprintf(stderr, "bench_soak: packing the demo disk failed (build demo_resources first)\n");
        return 1;
    }
    const QString fifo = work.filePath("sound.fifo");
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0) {
        std::fprintf(stderr, "bench_soak: cannot make the sound pipe\n");
        return 1;
    }
    SoundWatch sound(fifo);

    QProcess player;
    player.setWorkingDirectory(disk);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", work.filePath("tmp"));
    env.insert("SDL_AUDIODRIVER", "disk");
    env.insert("SDL_DISKAUDIOFILE", fifo);
    env.insert("QUILTMARK_NO_STATE", "1"); // the developer's remembered volume and skin stay out
    env.remove("QT_QPA_PLATFORM");
    player.setProcessEnvironment(env);
    player.setProcessChannelMode(QProcess::MergedChannels);
    player.setStandardOutputFile(work.filePath("player.log"));
    player.start(disk + "/quiltmark", {});
    if (!player.waitForStarted(10000)) {
        std::fprintf(stderr, "bench_soak: the disk did not start\n");
        return 1;
    }
    const qint64 pid = player.processId();

    QElapsedTimer clock;
    clock.start();
    Window window = 0;
    while (clock.elapsed() < 30000) {
        const std::vector<Window> mapped = mapped_windows_of(display, pid);
        if (!mapped.empty()) {
            window = mapped.front();
            break;
        }
        QThread::msleep(50);
    }
    while (clock.elapsed() < 30000 && sound.bytes() == 0)
        QThread::msleep(50);
    if (!window || sound.bytes() == 0) {
        std::fprintf(stderr, "bench_soak: the disk did not start playing\n");
        player.kill();
        return 1;
    }
    // The fade-in ends before the listener starts.
    QThread::msleep(1500);
    clock.restart();
    const long rss_start = peak_rss_kib(pid);
    const long now_start = rss_now_kib(pid);
    long rss_minute = -1, now_minute = -1;
    Listener listener(display, pid, window);
    int songs = 0, skins = 0, sound_changes = 0, unanswered = 0;
    bool ended_early = false;
    for (int t = 1; t <= seconds; ++t) {
        while (clock.elapsed() < t * 1000LL)
            QThread::msleep(20);
        if (player.state() == QProcess::NotRunning || player.waitForFinished(0)) {
            ended_early = true;
            break;
        }
        // The minute's figures are read a second after its last actions: the menu
        // is gone when a skin switch is asked for, but the player carries the
        // switch out only then, and the first minute ends with the first sound
        // settings change, whose effects belong to the minute.
        if (t == 61) {
            rss_minute = peak_rss_kib(pid);
            now_minute = rss_now_kib(pid);
        }
        // Even seconds choose Amber and odd ones Default, so Default is on
        // at every tenth second, where its "next" button is pressed.
        const QPoint menu_point = (t % 2 == 1 && t > 1) ? kMenuOnAmber : kMenuOnDefault;
        if (t % 10 == 0) {
            unanswered += listener.next_song() ? 0 : 1;
            ++songs;
        }
        if (t % 60 == 0) {
            unanswered += listener.change_sound(menu_point) ? 0 : 1;
            ++sound_changes;
        }
        unanswered += listener.change_skin(menu_point, t % 2 == 0 ? 0 : 1) ? 0 : 1;
        ++skins;
    }
    QThread::msleep(1000); // as for the minute: the last actions are carried out
    const long rss_end = peak_rss_kib(pid);
    const long now_end = rss_now_kib(pid);
    const long heard = sound.seconds();
    const long silent = sound.silent_seconds();
    player.terminate();
    if (!player.waitForFinished(20000))
        player.kill();
    XCloseDisplay(display);
    if (ended_early) {
        QFile log(work.filePath("player.log"));
        if (log.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "bench_soak: the player ended (%s %d); its output:\n%s\n",
                player.exitStatus() == QProcess::NormalExit ? "status" : "crash, signal", player.exitCode(),
                log.readAll().constData());
    }

    std::printf(
        "soak of %d s: %d skin switches, %d songs started by clicks, %d sound settings changes; %d "
        "actions unanswered\n",
        seconds, skins, songs, sound_changes, unanswered);
    std::printf("peak RSS: at the start %.1f MiB, after a minute %.1f MiB, at the end %.1f MiB\n", mib(rss_start),
        mib(rss_minute), mib(rss_end));
    // The resident memory at those moments tells growth from one passing peak.
    std::printf("resident then: %.1f MiB, %.1f MiB, %.1f MiB\n", mib(now_start), mib(now_minute), mib(now_end));
    if (rss_minute > 0)
        std::printf("growth after the first minute: %+.1f %% (goal: at most 5 %%)\n",
            100.0 * (rss_end - rss_minute) / rss_minute);
    std::printf("sound: %ld s played, %ld silent seconds\n", heard, silent);
    const bool sound_flowed = heard >= seconds * 9 / 10;
    if (ended_early || unanswered > 0 || silent > 0 || !sound_flowed) {
        std::printf("FAILED:%s%s%s%s\n", ended_early ? " the player ended by itself" : "",
            unanswered ? " the player stopped answering" : "", silent ? " the sound stopped" : "",
            sound_flowed ? "" : " the sound output stalled");
        return 1;
    }
    return 0;
}
