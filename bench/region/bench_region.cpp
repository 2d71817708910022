// Benchmark: the time region_from_bitmap takes for a 1920 x 1080 mask with many
// runs, printed as a ratio to a plain scan over the same pixels (the same
// transparency test, counting runs, no region made). Both are measured in this
// run; the best of several rounds is taken for each.
//
// Usage: bench_region [rounds]   (default 15)
#include "skin/region_from_bitmap.h"

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace quiltmark;

namespace {

// A mask of white (cut) and coloured (kept) pixels with runs of 1 to 40 pixels,
// changing from row to row, as a complex skin outline or a dithered picture has.
QImage make_mask(int width, int height)
{
    QImage mask(width, height, QImage::Format_RGB32);
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
        bool cut = (y % 2) != 0;
        int x = 0;
        while (x < width) {
            state = state * 1664525u + 1013904223u;
            const int length = 1 + static_cast<int>((state >> 16) % 40);
            for (int i = 0; i < length && x < width; ++i, ++x)
                row[x] = cut ? qRgb(255, 255, 255) : qRgb(40, 80, 120);
            cut = !cut;
        }
    }
    return mask;
}

// The baseline: the same pixels and test, counting runs only.
int plain_scan(const QImage& mask, const TransparencyTest& test)
{
    int runs = 0;
    for (int y = 0; y < mask.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        bool in_run = false;
        for (int x = 0; x < mask.width(); ++x) {
            const bool opaque = !test.transparent(row[x]);
            runs += (opaque && !in_run) ? 1 : 0;
            in_run = opaque;
        }
    }
    return runs;
}

double best_seconds(int rounds, const std::function<void()>& work)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QImage mask = make_mask(1920, 1080);
    const TransparencyTest test(0xFFFFFF, kSkinTolerance);

    int runs = 0;
    int batches = 0;
    QRegion region;
    const double scan = best_seconds(rounds, [&] { runs = plain_scan(mask, test); });
    const double build = best_seconds(rounds, [&] {
        batches = 0;
        region = region_from_bitmap(mask, 0xFFFFFF, kSkinTolerance, [&](int) { ++batches; });
    });

    std::printf("mask 1920x1080, %d runs, %d batches, region of %d rectangles\n", runs, batches, region.rectCount());
    std::printf("plain scan          %9.3f ms\n", scan * 1e3);
    std::printf("region_from_bitmap  %9.3f ms\n", build * 1e3);
    std::printf(
        "region_from_bitmap: ratio %.2f (region / plain scan of the same pixels; no goal set, lower is better)\n",
        build / scan);
    return 0;
}
