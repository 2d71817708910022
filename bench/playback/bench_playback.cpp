// bench_playback [seconds] [rounds]: the playback cost of the whole program. Runs
// the demo disk (SDL's dummy audio driver, under an X server) and measures the CPU
// time all its threads spend during `seconds` (default 20) of playing, from one
// second after its window is mapped; then renders the same song for as many
// seconds with libopenmpt alone. Alternates the two `rounds` times (default 3)
// and prints the median ratio, disk against libopenmpt. Needs xvfb-run and a
// built demo (target demo_resources).
#include "bench/support/demo_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <X11/Xlib.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <poll.h>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kGoal = 10.0;

double process_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds the disk spends while it plays for `seconds`; -1 on failure.
double disk_cost(Display* display, const QString& disk_folder, int seconds)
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
    pollfd x{ConnectionNumber(display), POLLIN, 0};
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!mapped && std::chrono::steady_clock::now() < give_up) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && window_of_process(display, event.xmap.window, pid))
                mapped = true;
        }
        if (!mapped)
            ::poll(&x, 1, 5);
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
    if (pack_demo_disk(QStringLiteral(DEMO_FOLDER), QStringLiteral(QUILTMARK_PLAYER), QStringLiteral(QUILTMARK_PACK),
                       disk) < 0) {
        std::fprintf(stderr, "bench_playback: packing the demo disk failed (build demo_resources first)\n");
        return 1;
    }
    QFile song_file(disk + "/Files/" + first_song());
    if (!song_file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_playback: the demo's first song is missing\n");
        return 1;
    }
    const QByteArray song = song_file.readAll();

    std::vector<double> disk_costs, render_costs, ratios;
    for (int round = 0; round < rounds; ++round) {
        const double r = render_cost(song, seconds);
        const double d = disk_cost(display, disk, seconds);
        if (d < 0 || r <= 0) {
            std::fprintf(stderr, "bench_playback: the disk did not start\n");
            return 1;
        }
        disk_costs.push_back(d);
        render_costs.push_back(r);
        ratios.push_back(d / r);
    }
    XCloseDisplay(display);
    for (auto* v : {&disk_costs, &render_costs, &ratios})
        std::sort(v->begin(), v->end());
    const std::size_t mid = ratios.size() / 2;
    std::printf("playback cost: ratio %.1f (disk %.0f ms CPU / libopenmpt %.0f ms CPU for %d s of %s, "
                "median of %d rounds; goal <= %.0f)\n",
                ratios[mid], disk_costs[mid] * 1000, render_costs[mid] * 1000, seconds,
                qPrintable(first_song()), rounds, kGoal);
    return 0;
}
