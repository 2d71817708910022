// bench_startup [runs]: starts the demo disk and a bare frameless Qt window the
// same way, several times each, and prints the median time from process start to
// "ready" and their ratio. Ready is: a top-level window of the process is mapped,
// and for the disk also the music is playing (its SDL disk-driver output grows).
// Needs an X server (run under xvfb-run) and a built demo (target demo_resources).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Whether a mapped top-level window of `pid` exists.
bool window_mapped(Display* display, qint64 pid)
{
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
    if (pid_atom == None)
        return false;
    Window root_return = 0, parent_return = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent_return, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success && data) {
            found = items == 1 && static_cast<qint64>(*reinterpret_cast<unsigned long*>(data)) == pid;
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}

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
        if (window_mapped(display, process.processId())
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
    QDir().mkpath(disk);
    QProcess pack;
    pack.start(QStringLiteral(QUILTMARK_PACK), {QStringLiteral(DEMO_FOLDER "/resources"), disk + "/quiltmark",
                                                "--player", QStringLiteral(QUILTMARK_PLAYER)});
    if (!pack.waitForFinished(30000) || pack.exitCode() != 0) {
        std::fprintf(stderr, "bench_startup: packing the demo disk failed (build demo_resources first)\n");
        return 1;
    }
    QDir().mkpath(disk + "/Files");
    for (const QString& name : QDir(QStringLiteral(DEMO_FOLDER "/Files")).entryList(QDir::Files))
        QFile::copy(QStringLiteral(DEMO_FOLDER "/Files/") + name, disk + "/Files/" + name);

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
