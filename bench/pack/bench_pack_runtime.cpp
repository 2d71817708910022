// The runtime of a portable disk (the built player, its libraries, the xcb
// platform plugin; stripped once beforehand) compressed on every core against
// the single-threaded encoder, alternating, best of each. Prints the time ratio
// (goal: at most 0.6 on a 2-core machine) and the size ratio (goal: at most 1.03),
// with the CPU time each used and how busy the machine was: the threads gain
// only as much as the other programs leave of the cores.
#include "bench/support/machine_load.h"
#include "tools/pack/runtime_archive.h"
#include "tools/pack/runtime_bundle.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <lzma.h>
#include <unistd.h>
#include <utility>

using namespace quiltmark;

namespace {

struct Round {
    double seconds = 0;     // wall-clock time
    double cpu_seconds = 0; // this process's CPU time, all threads
    qint64 bytes = 0;
};

double process_cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Round compress(const RuntimeStage& stage, std::uint32_t threads)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QElapsedTimer clock;
    const double cpu_before = process_cpu_seconds();
    clock.start();
    const QString error = stage.write(out, threads);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const double cpu_seconds = process_cpu_seconds() - cpu_before;
    if (!error.isEmpty()) {
        std::fprintf(stderr, "bench_pack_runtime: %s\n", qPrintable(error));
        std::exit(1);
    }
    return {seconds, cpu_seconds, out.size()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const RuntimeBundle bundle = collect_runtime(
        QStringLiteral(QUILTMARK_PLAYER), QStringLiteral(QUILTMARK_MUSICLIB), default_platform_plugin());
    if (!bundle.ok) {
        std::fprintf(stderr, "bench_pack_runtime: %s\n", qPrintable(bundle.error));
        return 1;
    }
    RuntimeStage stage;
    if (const QString error = stage.stage(bundle.files); !error.isEmpty()) {
        std::fprintf(stderr, "bench_pack_runtime: %s\n", qPrintable(error));
        return 1;
    }
    const std::uint32_t cores = std::max<std::uint32_t>(1, lzma_cputhreads());
    Round single{std::numeric_limits<double>::max(), 0, 0};
    Round every = single;
    const CpuTicks ticks_before = cpu_ticks();
    const double cpu_before = process_cpu_seconds();
    for (int i = 0; i < rounds; ++i) {
        // Alternated, so both see the same machine load.
        for (auto [threads, best] : {std::pair{1u, &single}, std::pair{0u, &every}}) {
            const Round r = compress(stage, threads);
            if (r.seconds < best->seconds)
                *best = r;
        }
    }
    const CpuTicks ticks_after = cpu_ticks();
    const double own_share = 100.0 * (process_cpu_seconds() - cpu_before) * static_cast<double>(sysconf(_SC_CLK_TCK))
        / static_cast<double>(std::max<std::uint64_t>(1, ticks_after.total - ticks_before.total));
    std::printf("machine busy %.0f %% during the runs (all cores), %.0f %% of it this benchmark\n",
        busy_percent(ticks_before, ticks_after), own_share);
    std::printf(
        "runtime compression on every core (%u threads): ratio %.3f (%.2f s against %.2f s single-threaded, "
        "CPU %.2f s against %.2f s, %llu bytes of %d files, best of %d; goal at most 0.6)\n",
        cores, every.seconds / single.seconds, every.seconds, single.seconds, every.cpu_seconds, single.cpu_seconds,
        static_cast<unsigned long long>(stage.content_size()), static_cast<int>(bundle.files.size()), rounds);
    std::printf("runtime size on every core: ratio %.4f (%lld bytes against %lld single-threaded; goal at most 1.03)\n",
        static_cast<double>(every.bytes) / static_cast<double>(single.bytes), static_cast<long long>(every.bytes),
        static_cast<long long>(single.bytes));
    return 0;
}
