// bench_startup [runs]: starts the demo disk and a bare frameless Qt window the
// same way, alternately, several times each (default 7), and prints
//  - where the disk's start-up time goes: the median moment, counted from process
//    start, of each milestone the player reports (application object, archive
//    unpacked, skin loaded, library initialised, first song started, window about
//    to show) and of "ready";
//  - the ratio of the median times to ready, disk against bare window;
//  - the ratio of their peak memory (VmHWM one second after ready);
//  - the CPU time each had used by then: its main thread's, which the start-up
//    cannot take less than, and all its threads' together.
// Ready is: a top-level window of the process is mapped, and for the disk also the
// music is playing (its SDL disk-driver output has grown). The disk carries the
// player built with its milestones reported (bench_startup_player).
// Needs an X server (run under xvfb-run) and a built demo (target demo_resources).
#include "bench/support/demo_disk.h"
#include "bench/support/machine_load.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

constexpr double kTimeGoal = 1.3;
constexpr double kMemoryGoal = 1.5; // times the bare window, plus the module

std::int64_t now_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

qint64 file_size(const QByteArray& path)
{
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 ? st.st_size : 0;
}

struct Run {
    double ready_ms = -1;
    double cpu_ms = -1;      // the process's CPU time at ready
    double main_cpu_ms = -1; // the main thread's
    qint64 peak_kb = 0;
    std::map<QByteArray, double> milestones; // name -> ms from start
};

// The CPU time the main thread of `pid` has run, in ms (its schedstat's first
// field, in ns), or -1 when unknown.
double main_thread_cpu_ms(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<double>(stat.readAll().split(' ').first().toLongLong()) / 1e6;
}

// Starts `program` in `folder` and waits (on X events, not by polling the server)
// until it is ready, at most 20 s.
Run run_once(Display* display, const QString& program, const QString& folder, const QString& sound_file)
{
    const QByteArray sound_path = QFile::encodeName(sound_file);
    if (!sound_file.isEmpty())
        QFile::remove(sound_file);
    XSync(display, True); // forget the events of earlier runs
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SDL_AUDIODRIVER", "disk");
    env.insert("SDL_DISKAUDIOFILE", sound_file.isEmpty() ? QStringLiteral("/dev/null") : sound_file);
    env.insert("QUILTMARK_NO_STATE", "1"); // the developer's remembered volume and skin stay out
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    const std::int64_t start = now_ns();
    process.start(program, {});
    process.waitForStarted();
    const qint64 pid = process.processId();

    Run run;
    bool mapped = false;
    pollfd x{ConnectionNumber(display), POLLIN, 0};
    while (now_ns() - start < 20'000'000'000LL) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && window_of_process(display, event.xmap.window, pid))
                mapped = true;
        }
        if (mapped && (sound_file.isEmpty() || file_size(sound_path) > 0)) {
            run.ready_ms = static_cast<double>(now_ns() - start) / 1e6;
            const double cpu_seconds = cpu_seconds_of(pid);
            run.cpu_ms = cpu_seconds < 0 ? -1 : 1000.0 * cpu_seconds;
            run.main_cpu_ms = main_thread_cpu_ms(pid);
            break;
        }
        ::poll(&x, 1, 1);
    }
    if (run.ready_ms >= 0) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        run.peak_kb = status_kib(pid, "VmHWM:");
    }
    stop_process(process);
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            run.milestones[parts[0]] = static_cast<double>(parts[1].toLongLong() - start) / 1e6;
    }
    return run;
}

// The median of the known values (negative ones are unknown: a run that never got there).
double median(std::vector<double> values)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_startup: no X display (run it under xvfb-run)\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    QTemporaryDir work;
    const QString disk = work.filePath("disk");
    const qint64 largest_module = pack_demo_disk(QStringLiteral(DEMO_FOLDER), QStringLiteral(QUILTMARK_PLAYER),
                                                 QStringLiteral(QUILTMARK_PACK), disk);
    if (largest_module < 0) {
        std::fprintf(stderr, "bench_startup: packing the demo disk failed (build demo_resources first)\n");
        return 1;
    }

    const CpuTicks ticks_before = cpu_ticks();
    std::vector<Run> player, bare;
    for (int i = 0; i < runs; ++i) {
        // Alternated, so both see the same machine load.
        bare.push_back(run_once(display, QStringLiteral(BARE_WINDOW), work.path(), QString()));
        player.push_back(run_once(display, disk + "/quiltmark", disk, work.filePath("sound.raw")));
    }
    const CpuTicks ticks_after = cpu_ticks();
    XCloseDisplay(display);

    auto median_of = [](const std::vector<Run>& v, auto value) {
        std::vector<double> values;
        for (const Run& r : v)
            values.push_back(value(r));
        return median(values);
    };
    const double p = median_of(player, [](const Run& r) { return r.ready_ms; });
    const double b = median_of(bare, [](const Run& r) { return r.ready_ms; });
    if (p < 0 || b <= 0) {
        std::fprintf(stderr, "bench_startup: a program did not become ready in time\n");
        return 1;
    }
    std::printf("machine busy %.0f %% during the runs (all cores)\n", busy_percent(ticks_before, ticks_after));
    std::printf("disk start-up, median of %d runs, ms from process start:\n", runs);
    const std::pair<const char*, const char*> steps[] = {
        {"application", "application object"}, {"unpacked", "archive unpacked"},
        {"skin", "main skin loaded"},          {"library", "music library initialised"},
        {"song", "first song started"},        {"show", "window shows, fade-in starts"}};
    for (const auto& [key, label] : steps) {
        const double t = median_of(player, [key = QByteArray(key)](const Run& r) {
            const auto found = r.milestones.find(key);
            return found == r.milestones.end() ? -1.0 : found->second;
        });
        std::printf("  %-28s %7.1f\n", label, t);
    }
    std::printf("  %-28s %7.1f\n", "ready (mapped, music heard)", p);
    std::printf("  %-28s %7.1f\n", "bare window mapped", b);

    const double cpu_player = median_of(player, [](const Run& r) { return r.cpu_ms; });
    const double cpu_bare = median_of(bare, [](const Run& r) { return r.cpu_ms; });
    const double main_player = median_of(player, [](const Run& r) { return r.main_cpu_ms; });
    const double main_bare = median_of(bare, [](const Run& r) { return r.main_cpu_ms; });
    std::printf("CPU time used by ready, ms: disk %.0f (main thread %.1f), bare window %.0f (main thread %.1f)\n",
                cpu_player, main_player, cpu_bare, main_bare);

    const auto peak_mb = [](const Run& r) { return r.peak_kb > 0 ? static_cast<double>(r.peak_kb) / 1024.0 : -1.0; };
    const double peak_player = median_of(player, peak_mb);
    const double peak_bare = median_of(bare, peak_mb);
    const double module_mb = static_cast<double>(largest_module) / (1024.0 * 1024.0);
    const double memory_budget = kMemoryGoal * peak_bare + module_mb;
    std::printf("startup time: ratio %.2f (disk %.1f ms / bare window %.1f ms, median of %d paired runs; goal <= %.2f)\n",
                p / b, p, b, runs, kTimeGoal);
    std::printf("peak memory: ratio %.2f (disk %.1f MB / (%.1f x bare window %.1f MB + largest module %.1f MB); "
                "goal <= 1.00)\n",
                peak_player / memory_budget, peak_player, kMemoryGoal, peak_bare, module_mb);
    return 0;
}
