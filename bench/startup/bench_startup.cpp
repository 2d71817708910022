// bench_startup [runs]: starts the demo disk and a bare frameless Qt window the
// same way, alternately, several times each (default 7), and prints
//  - where the disk's start-up time goes: the median moment, counted from process
//    start, of each milestone the player reports (application object, main
//    window built, archive unpacked, skin loaded, library initialised, first
//    song started, window about to show) and of "ready";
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
#include "bench/support/startup_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double kTimeGoal = 2.0;
constexpr double kMemoryGoal = 1.5; // times the bare window, plus the module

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
    const qint64 largest_module = pack_demo_disk(
        QStringLiteral(DEMO_FOLDER), QStringLiteral(QUILTMARK_PLAYER), QStringLiteral(QUILTMARK_PACK), disk);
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

    const double p = median_of(player, &Run::ready_ms);
    const double b = median_of(bare, &Run::ready_ms);
    if (p < 0 || b <= 0) {
        std::fprintf(stderr, "bench_startup: a program did not become ready in time\n");
        return 1;
    }
    std::printf("machine busy %.0f %% during the runs (all cores)\n", busy_percent(ticks_before, ticks_after));
    std::printf("disk start-up, median of %d runs, ms from process start:\n", runs);
    const std::pair<const char*, const char*> steps[] = {{"application", "application object"},
        {"built", "main window built"}, {"unpacked", "archive unpacked"}, {"skin", "main skin loaded"},
        {"library", "music library initialised"}, {"song", "first song started"},
        {"show", "window shows, fade-in starts"}};
    for (const auto& [key, label] : steps) {
        const double t = median_of(player, [key = QByteArray(key)](const Run& r) {
            const auto found = r.milestones.find(key);
            return found == r.milestones.end() ? -1.0 : found->second;
        });
        std::printf("  %-28s %7.1f\n", label, t);
    }
    std::printf("  %-28s %7.1f\n", "ready (mapped, music heard)", p);
    std::printf("  %-28s %7.1f\n", "bare window mapped", b);

    const double cpu_player = median_of(player, &Run::cpu_ms);
    const double cpu_bare = median_of(bare, &Run::cpu_ms);
    const double main_player = median_of(player, &Run::main_cpu_ms);
    const double main_bare = median_of(bare, &Run::main_cpu_ms);
    std::printf("CPU time used by ready, ms: disk %.0f (main thread %.1f), bare window %.0f (main thread %.1f)\n",
        cpu_player, main_player, cpu_bare, main_bare);

    const auto peak_mb = [](const Run& r) { return r.peak_kb > 0 ? static_cast<double>(r.peak_kb) / 1024.0 : -1.0; };
    const double peak_player = median_of(player, peak_mb);
    const double peak_bare = median_of(bare, peak_mb);
    const double module_mb = static_cast<double>(largest_module) / (1024.0 * 1024.0);
    const double memory_budget = kMemoryGoal * peak_bare + module_mb;
    std::printf(
        "startup time: ratio %.2f (disk %.1f ms / bare window %.1f ms, median of %d paired runs; goal <= %.2f)\n",
        p / b, p, b, runs, kTimeGoal);
    std::printf(
        "peak memory: ratio %.2f (disk %.1f MB / (%.1f x bare window %.1f MB + largest module %.1f MB); "
        "goal <= 1.00)\n",
        peak_player / memory_budget, peak_player, kMemoryGoal, peak_bare, module_mb);
    return 0;
}
