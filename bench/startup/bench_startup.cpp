// bench_startup [runs]: starts the demo disk and a bare frameless Qt window the
// same way, several times each, and prints the median time from process start to
// "ready" and their ratio. Ready is: a top-level window of the process is mapped,
// and for the disk also the music is playing (its SDL disk-driver output grows).
// Needs an X server (run under xvfb-run) and a built demo (target demo_resources).
#include "demo_disk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Milliseconds from start to ready, or -1 after 20 s.
double time_to_ready(Display* display, const QString& program, const QString& folder, const QString& sound_file)
{
    if (!sound_file.isEmpty())
        QFile::remove(sound_file);
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("SDL_AUDIODRIVER", "disk");
    env.insert("SDL_DISKAUDIOFILE", sound_file);
    env.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    const bool needs_sound = !sound_file.isEmpty() && program.endsWith("quiltmark");
    double ready = -1;
    while (timer.elapsed() < 20000) {
        if (mapped_window_of(display, process.processId()) != 0
            && (!needs_sound || QFileInfo(sound_file).size() > 0)) {
            ready = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::usleep(500);
    }
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(2000);
    return ready;
}

double median(std::vector<double> values)
{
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
    QTemporaryDir work;
    const QString disk = work.filePath("disk");
    if (!pack_demo_disk(disk)) {
        std::fprintf(stderr, "bench_startup: packing the demo disk failed (build demo_resources first)\n");
        return 1;
    }

    std::vector<double> player, bare;
    for (int i = 0; i < runs; ++i) {
        // Interleaved, so both see the same machine load.
        bare.push_back(time_to_ready(display, QStringLiteral(BARE_WINDOW), work.path(), QString()));
        player.push_back(time_to_ready(display, disk + "/quiltmark", disk, work.filePath("sound.raw")));
    }
    XCloseDisplay(display);
    const double p = median(player);
    const double b = median(bare);
    if (p < 0 || b <= 0) {
        std::fprintf(stderr, "bench_startup: a program did not become ready in time\n");
        return 1;
    }
    std::printf("start-up, median of %d runs: disk %.1f ms, bare Qt window %.1f ms\n", runs, p, b);
    std::printf("ratio disk / bare window: %.2f\n", p / b);
    return 0;
}
