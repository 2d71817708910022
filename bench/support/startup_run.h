#pragma once
// What the benchmarks that time a start-up share: starting a program in a folder
// and waiting until it is ready (a top-level window of it mapped and, for a disk,
// its music heard), with the CPU time, peak memory and reported milestones of
// that start; and the median of such figures. Header only; needs an X display
// whose root window reports its children's map events (SubstructureNotifyMask).
#include "bench/support/demo_disk.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

inline std::int64_t now_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

inline qint64 file_size(const QByteArray& path)
{
    struct stat st { };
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
inline double main_thread_cpu_ms(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    return static_cast<double>(stat.readAll().split(' ').first().toLongLong()) / 1e6;
}

// How a program is started beyond the usual: through a launcher (a program and
// its arguments, the program's path appended; e.g. wine64), with environment
// variables set on top.
struct Launch {
    QStringList launcher;
    QProcessEnvironment environment;
};

// Starts `program` in `folder` and waits (on X events, not by polling the server)
// until it is ready, at most 20 s.
inline Run run_once(Display* display, const QString& program, const QString& folder, const QString& sound_file,
    const Launch& launch = {})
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
    env.insert(launch.environment);
    process.setProcessEnvironment(env);
    process.setStandardErrorFile(QProcess::nullDevice());
    const std::int64_t start = now_ns();
    if (launch.launcher.isEmpty())
        process.start(program, {});
    else
        process.start(launch.launcher.first(), launch.launcher.mid(1) << program);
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
inline double median(std::vector<double> values)
{
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return v < 0; }), values.end());
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// The median of one figure of every run: a member (&Run::ready_ms) or a function of a run.
template <typename Figure>
double median_of(const std::vector<Run>& runs, Figure figure)
{
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(std::invoke(figure, run));
    return median(values);
}
