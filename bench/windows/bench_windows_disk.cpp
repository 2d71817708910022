// bench_windows_disk [runs]: the Windows demo disk under Wine (Debian's wine64)
// against a bare frameless Qt window built as the Windows player is
// (bench_bare_window.exe of the Windows build: static Qt with the same plugins,
// the same flags), in a Wine prefix of the run's own, and prints
//  - the disk's size against the bare window's program plus the music library
//    (goal: at most 1.5);
//  - the median time from process start to ready of each, started alternately
//    `runs` times (default 7) after one start of each that warms the prefix:
//    ready is a top-level window of the process mapped and, for the disk, its
//    music heard (its SDL disk-driver output has grown), as bench_startup
//    times the Linux disk (goal: at most 2.0);
//  - the CPU time each had used by then.
// Needs an X server without a window manager (xvfb-run, as bench_startup), the
// Windows build (scripts/build-windows.sh) and the demo content.
#include "bench/support/machine_load.h"
#include "bench/support/startup_run.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <X11/Xlib.h>
#include <cstdio>

namespace {

constexpr double kTimeGoal = 2.0;
constexpr double kSizeGoal = 1.5;

QString windows_build(const char* name) { return QStringLiteral(WINDOWS_BUILD "/") + QLatin1String(name); }

double megabytes(const QString& path) { return static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0); }

// Runs `program` with `args` in `environment` to its end; false when it failed.
bool run_to_end(const QString& program, const QStringList& args, const QProcessEnvironment& environment)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    for (const char* name : {"quiltmark.exe", "bassmod.dll", "bench_bare_window.exe"})
        if (!QFileInfo(windows_build(name)).isFile()) {
            std::fprintf(stderr, "bench_windows_disk: %s is missing (scripts/build-windows.sh makes it)\n",
                qPrintable(windows_build(name)));
            return 1;
        }
    if (!QFileInfo(QStringLiteral(QUILTMARK_WINE)).isExecutable()) {
        std::fprintf(stderr, "bench_windows_disk: no wine64 at %s (Debian package wine64)\n", QUILTMARK_WINE);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_windows_disk: no X display (run it under xvfb-run)\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // The Windows demo disk, packed by quiltmark-pack --windows beside the songs.
    QTemporaryDir work;
    const QString disk = work.filePath("disk");
    QDir().mkpath(disk + "/Files");
    const QDir songs(QStringLiteral(DEMO_FOLDER "/Files"));
    for (const QString& song : songs.entryList(QDir::Files))
        QFile::copy(songs.filePath(song), disk + "/Files/" + song);
    const QString disk_file = disk + "/quiltmark.exe";
    if (!run_to_end(QStringLiteral(QUILTMARK_PACK),
            {"--windows", DEMO_FOLDER "/resources", disk_file, "--player", windows_build("quiltmark.exe")},
            QProcessEnvironment::systemEnvironment())) {
        std::fprintf(stderr, "bench_windows_disk: packing the Windows demo disk failed (build demo_resources first)\n");
        return 1;
    }

    const double disk_mb = megabytes(disk_file);
    const double bare_mb = megabytes(windows_build("bench_bare_window.exe"));
    const double library_mb = megabytes(windows_build("bassmod.dll"));
    std::printf(
        "windows disk size: ratio %.2f (disk %.1f MB / (bare window %.1f MB + music library %.1f MB); "
        "goal <= %.2f)\n",
        disk_mb / (bare_mb + library_mb), disk_mb, bare_mb, library_mb, kSizeGoal);
    std::fflush(stdout);

    // A prefix of the run's own, with a server that stays up between the starts.
    Launch wine{{QStringLiteral(QUILTMARK_WINE)}, {}};
    wine.environment.insert("WINEPREFIX", work.filePath("prefix"));
    wine.environment.insert("WINEDEBUG", "-all");
    wine.environment.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");
    QProcessEnvironment wine_env = QProcessEnvironment::systemEnvironment();
    wine_env.insert(wine.environment);
    const QString wineserver = QFileInfo(QStringLiteral(QUILTMARK_WINE)).absolutePath() + "/wineserver";
    QDir().mkpath(work.filePath("prefix"));
    if (!run_to_end(wineserver, {"-p"}, wine_env)
        || !run_to_end(QStringLiteral(QUILTMARK_WINE), {"wineboot", "--init"}, wine_env)) {
        std::fprintf(stderr, "bench_windows_disk: cannot make a Wine prefix\n");
        return 1;
    }
    const QString bare = windows_build("bench_bare_window.exe");
    const QString sound = work.filePath("sound.raw");
    run_once(display, bare, work.path(), QString(), wine);
    run_once(display, disk_file, disk, sound, wine);

    const CpuTicks ticks_before = cpu_ticks();
    std::vector<Run> player, baseline;
    for (int i = 0; i < runs; ++i) {
        // Alternated, so both see the same machine load.
        baseline.push_back(run_once(display, bare, work.path(), QString(), wine));
        player.push_back(run_once(display, disk_file, disk, sound, wine));
    }
    const CpuTicks ticks_after = cpu_ticks();
    run_to_end(wineserver, {"-k"}, wine_env);
    XCloseDisplay(display);

    const double p = median_of(player, &Run::ready_ms);
    const double b = median_of(baseline, &Run::ready_ms);
    if (p < 0 || b <= 0) {
        std::fprintf(stderr, "bench_windows_disk: a program did not become ready in time\n");
        return 1;
    }
    std::printf("machine busy %.0f %% during the runs (all cores)\n", busy_percent(ticks_before, ticks_after));
    std::printf("CPU time used by ready, ms: disk %.0f, bare window %.0f\n", median_of(player, &Run::cpu_ms),
        median_of(baseline, &Run::cpu_ms));
    std::printf(
        "windows startup time: ratio %.2f (disk %.1f ms / bare window %.1f ms under Wine, median of %d paired "
        "runs; goal <= %.2f)\n",
        p / b, p, b, runs, kTimeGoal);
    return 0;
}
