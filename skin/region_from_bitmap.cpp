/*
 * Scans a picture row by row for runs of pixels outside the transparent colour range and builds a
 * region from them. Each run goes to a builder, which gathers one-pixel-high rectangles and unites
 * them with the result batch by batch. Runs must arrive top to bottom and left to right, the order
 * QRegion::setRects requires. Finishing comes last and only once, as it flushes the partial batch
 * and moves the region out.
 */
#include "skin/region_from_bitmap.h"

#include <QRect>
#include <algorithm>
#include <vector>

namespace quiltmark {

namespace {

unsigned component(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFFu; }

// One fixed layout whatever came in: 32 bits per pixel, 0x??RRGGBB.
QImage working_copy(const QImage& bitmap)
{
    switch (bitmap.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return bitmap;
    default:
        // Alpha is not part of the test; keep the colour values as they are.
        return bitmap.convertToFormat(bitmap.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
}

class RegionBuilder {
public:
    explicit RegionBuilder(const RegionBatchObserver& on_batch) : on_batch_(on_batch) { rects_.reserve(100); }

    void add(int x0, int y, int x1)
    {
        // QRect includes its bottom-right corner, while x1 is one past the run: pixels 3 to 5
        // arrive as x0 = 3, x1 = 6 and end at 5.
        rects_.emplace_back(QPoint(x0, y), QPoint(x1 - 1, y));
        if (static_cast<int>(rects_.size()) == kRegionBatchSize)
            flush();
    }

    QRegion finish()
    {
        flush();
        return std::move(region_);
    }

private:
    void flush()
    {
        const int count = static_cast<int>(rects_.size());
        if (on_batch_)
            on_batch_(count);
        QRegion batch;
        batch.setRects(rects_.data(), count);
        region_ = region_.isEmpty() ? batch : region_.united(batch);
        rects_.clear();
    }

    // Held by reference, so the observer must outlive the builder.
    const RegionBatchObserver& on_batch_;
    std::vector<QRect> rects_;
    QRegion region_;
};

} // namespace

// Key 0x000000 with tolerance 0x101010 gives 0 to 16 for each component; a white key gives 255 to
// 255, so only pure white is transparent.
TransparencyTest::TransparencyTest(std::uint32_t key, std::uint32_t tolerance)
    : r_low_(component(key, 0)), r_high_(std::min(255u, component(key, 0) + component(tolerance, 0))),
      g_low_(component(key, 8)), g_high_(std::min(255u, component(key, 8) + component(tolerance, 8))),
      b_low_(component(key, 16)), b_high_(std::min(255u, component(key, 16) + component(tolerance, 16)))
{
}

std::uint32_t colour_ref_from_rgb(QRgb rgb)
{
    return static_cast<std::uint32_t>(qRed(rgb)) | (static_cast<std::uint32_t>(qGreen(rgb)) << 8)
        | (static_cast<std::uint32_t>(qBlue(rgb)) << 16);
}

QRegion region_from_bitmap(
    const QImage& bitmap, std::uint32_t key, std::uint32_t tolerance, const RegionBatchObserver& on_batch)
{
    RegionBuilder builder(on_batch);
    const QImage copy = bitmap.isNull() ? QImage() : working_copy(bitmap);
    const TransparencyTest test(key, tolerance);
    const int width = copy.isNull() ? 0 : copy.width();
    const int height = copy.isNull() ? 0 : copy.height();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(copy.constScanLine(y));
        int x = 0;
        while (x < width) {
            const int x0 = x;
            while (x < width && !test.transparent(row[x]))
                ++x;
            // With two transparent pixels side by side, x has not moved from x0; the test keeps an
            // empty rectangle out of the batch.
            if (x > x0)
                builder.add(x0, y, x);
            ++x; // past the transparent pixel (or the end of the row)
        }
    }
    return builder.finish();
}

} // namespace quiltmark
