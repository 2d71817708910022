// bench_playback [seconds] [rounds]: the playback cost of the whole program. Runs
// the demo disk (SDL's dummy audio driver, under an X server) and measures the CPU
// time all its threads spend during `seconds` (default 20) of playing, from one
// second after its window is mapped; then again with its window minimised (by
// openbox, started for that part); and renders the same song for as many seconds
// with libopenmpt alone. Alternates the three `rounds` times (default 3) and
// prints the median ratios, disk shown and disk minimised against libopenmpt.
// Needs xvfb-run and a built demo (target demo_resources); the minimised part
// needs openbox and is left out without it.
#include "bench/support/demo_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <poll.h>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kGoal = 10.0;
constexpr double kMinimisedGoal = 2.0;

double process_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A 32-bit property of `window` (its first item), or -1 when it has none.
long long window_property(Display* display, Window window, const char* name, Atom type)
{
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return -1;
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long long value = -1;
    if (XGetWindowProperty(display, window, atom, 0, 1, False, type, &actual, &format, &items, &after, &data) == Success
        && data) {
        if (items == 1 && format == 32)
            value = static_cast<long long>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return value;
}

// Polls `done` every 20 ms for up to 10 s; its last answer.
template <typename Done>
bool wait_for(Done done)
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// openbox on the display for as long as it lives; it takes over the windows
// that are there already.
class WindowManager {
public:
    explicit WindowManager(Display* display) : display_(display)
    {
        process_.setStandardOutputFile(QProcess::nullDevice());
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        running_ = process_.waitForStarted(5000) && wait_for([this] {
            return window_property(display_, DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) > 0;
        });
    }
    ~WindowManager()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(2000);
        const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", True);
        if (check != None)
            XDeleteProperty(display_, DefaultRootWindow(display_), check);
        XSync(display_, False);
    }
    bool running() const { return running_; }

private:
    Display* display_;
    QProcess process_;
    bool running_ = false;
};

bool window_manager_available() { return !QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty(); }

// Has openbox minimise `window`; true once the window is iconic.
bool minimise(Display* display, Window window)
{
    XIconifyWindow(display, window, DefaultScreen(display));
    XFlush(display);
    const Atom wm_state = XInternAtom(display, "WM_STATE", False);
    return wait_for([&] { return window_property(display, window, "WM_STATE", wm_state) == IconicState; });
}

enum class Shown { Normal, Minimised };

// CPU seconds the disk spends while it plays for `seconds`, its window shown or
// minimised; -1 on failure.
double disk_cost(Display* display, const QString& disk_folder, int seconds, Shown shown)
{
    XSync(display, True);
    QProcess process;
    process.setWorkingDirectory(disk_folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.insert("QUILTMARK_NO_STATE", "1"); // the developer's remembered volume and skin stay out
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(disk_folder + "/quiltmark", {});
    if (!process.waitForStarted())
        return -1;
    const qint64 pid = process.processId();
    bool mapped = false;
    Window main_window = 0;
    pollfd x{ConnectionNumber(display), POLLIN, 0};
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!mapped && std::chrono::steady_clock::now() < give_up) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (!mapped && event.type == MapNotify && window_of_process(display, event.xmap.window, pid)) {
                mapped = true;
                main_window = event.xmap.window;
            }
        }
        if (!mapped)
            ::poll(&x, 1, 5);
    }
    std::optional<WindowManager> window_manager;
    if (mapped && shown == Shown::Minimised) {
        window_manager.emplace(display);
        mapped = window_manager->running() && minimise(display, main_window);
    }
    double spent = -1;
    if (mapped) {
        std::this_thread::sleep_for(std::chrono::seconds(1)); // the fade-in and the volume ramp are over
        const double before = cpu_seconds_of(pid);
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        const double after = cpu_seconds_of(pid);
        if (before >= 0 && after >= 0)
            spent = after - before;
    }
    stop_process(process);
    return spent;
}

// CPU seconds libopenmpt needs to render `seconds` of the song (44100 Hz stereo).
double render_cost(const QByteArray& song, int seconds)
{
    std::ostringstream log;
    openmpt::module module(song.constData(), static_cast<std::size_t>(song.size()), log);
    std::vector<std::int16_t> buffer(2 * 1024);
    const std::size_t wanted = static_cast<std::size_t>(seconds) * 44100;
    std::size_t frames = 0;
    const double start = process_cpu_seconds();
    while (frames < wanted) {
        const std::size_t got =
            module.read_interleaved_stereo(44100, std::min<std::size_t>(1024, wanted - frames), buffer.data());
        if (got == 0)
            break;
        frames += got;
    }
    return process_cpu_seconds() - start;
}

// The first song of the demo's catalogue ("file1=" of generell.ini).
QString first_song()
{
    QFile settings(QStringLiteral(DEMO_FOLDER "/resources/generell.ini"));
    if (!settings.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : settings.readAll().split('\n'))
        if (line.trimmed().toLower().startsWith("file1="))
            return QString::fromLatin1(line.trimmed().mid(6));
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_playback: no X display (run it under xvfb-run)\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    QTemporaryDir work;
    const QString disk = work.filePath("disk");
    if (pack_demo_disk(
            QStringLiteral(DEMO_FOLDER), QStringLiteral(QUILTMARK_PLAYER), QStringLiteral(QUILTMARK_PACK), disk)
        < 0) {
        std::fprintf(stderr, "bench_playback: packing the demo disk failed (build demo_resources first)\n");
        return 1;
    }
    QFile song_file(disk + "/Files/" + first_song());
    if (!song_file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_playback: the demo's first song is missing\n");
        return 1;
    }
    const QByteArray song = song_file.readAll();

    const bool with_minimised = window_manager_available();
    std::vector<double> disk_costs, minimised_costs, render_costs, ratios, minimised_ratios;
    for (int round = 0; round < rounds; ++round) {
        const double r = render_cost(song, seconds);
        const double d = disk_cost(display, disk, seconds, Shown::Normal);
        const double m = with_minimised ? disk_cost(display, disk, seconds, Shown::Minimised) : 0;
        if (d < 0 || r <= 0 || m < 0) {
            std::fprintf(stderr, "bench_playback: the disk did not start%s\n", m < 0 ? " or was not minimised" : "");
            return 1;
        }
        disk_costs.push_back(d);
        minimised_costs.push_back(m);
        render_costs.push_back(r);
        ratios.push_back(d / r);
        minimised_ratios.push_back(m / r);
    }
    XCloseDisplay(display);
    for (auto* v : {&disk_costs, &minimised_costs, &render_costs, &ratios, &minimised_ratios})
        std::sort(v->begin(), v->end());
    const std::size_t mid = ratios.size() / 2;
    std::printf(
        "playback cost: ratio %.1f (disk %.0f ms CPU / libopenmpt %.0f ms CPU for %d s of %s, "
        "median of %d rounds; goal <= %.0f)\n",
        ratios[mid], disk_costs[mid] * 1000, render_costs[mid] * 1000, seconds, qPrintable(first_song()), rounds,
        kGoal);
    if (with_minimised)
        std::printf(
            "playback cost minimised: ratio %.1f (disk %.0f ms CPU / libopenmpt %.0f ms CPU, "
            "median of %d rounds; goal <= %.0f)\n",
            minimised_ratios[mid], minimised_costs[mid] * 1000, render_costs[mid] * 1000, rounds, kMinimisedGoal);
    else
        std::printf("playback cost minimised: not measured (needs openbox)\n");
    return 0;
}
