// region_from_bitmap against a plain pixel-by-pixel oracle, on pictures of many
// formats and sizes made from the input. Any difference aborts.
#include "skin/region_from_bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace quiltmark;

namespace {

// Deals the input out as settings first and pixels last. Past the end, byte() returns 0, so even
// an empty input gives a complete, repeatable case.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) { }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t u24()
    {
        // Separate statements fix the reading order, which operands of one expression would not
        // have: bytes 01 02 03 give 0x030201.
        const std::uint32_t a = byte();
        const std::uint32_t b = byte();
        return a | (b << 8) | (static_cast<std::uint32_t>(byte()) << 16);
    }
    // Fills `n` bytes, repeating the input once it runs out.
    void fill(std::uint8_t* out, std::size_t n)
    {
        // Starts at the current position without moving it. With 10 input bytes and at_ 9, the
        // output takes bytes 9, 0, 1 and so on; the modulo also copes with at_ standing at the
        // end.
        for (std::size_t i = 0; i < n; ++i)
            out[i] = size_ ? data_[(at_ + i) % size_] : 0;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

const QImage::Format kFormats[] = {
    QImage::Format_RGB32,
    QImage::Format_ARGB32,
    QImage::Format_ARGB32_Premultiplied,
    QImage::Format_Indexed8,
    QImage::Format_RGB16,
    QImage::Format_RGB555,
    QImage::Format_RGB888,
    QImage::Format_Mono,
    QImage::Format_Grayscale8,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    const QImage::Format format = kFormats[in.byte() % (sizeof kFormats / sizeof kFormats[0])];
    // Either side may be 0, which makes a null picture; region_from_bitmap has to take that too.
    const int width = in.byte() % 200; // up to 199 x 199: 4000-run pictures occur
    const int height = in.byte() % 200;
    const std::uint32_t key = in.u24();
    const std::uint32_t tolerance = in.u24();
    QImage picture(width, height, format);
    if (width > 0 && height > 0) {
        if (format == QImage::Format_Indexed8) {
            QList<QRgb> table;
            // All 256 entries are set because the fill below can put any byte value into a pixel.
            // The table uses up to 768 input bytes before the pixels get theirs.
            for (int i = 0; i < 256; ++i)
                table.append(0xFF000000u | in.u24());
            picture.setColorTable(table);
        } else if (format == QImage::Format_Mono) {
            picture.setColorTable({0xFF000000u | in.u24(), 0xFF000000u | in.u24()});
        }
        in.fill(picture.bits(), static_cast<std::size_t>(picture.sizeInBytes()));
    }

    int rects = 0;
    // The callback reports rectangles in batches, and their sum is compared with the oracle's runs
    // at the end. The region's own rectangle count would not do, as QRegion may merge equal spans
    // of neighbouring rows.
    const QRegion region = region_from_bitmap(picture, key, tolerance, [&](int n) {
        if (n < 0 || n > kRegionBatchSize)
            std::abort();
        rects += n;
    });

    // The region's rectangles, painted into a grid: inside the picture, never
    // overlapping.
    std::vector<std::uint8_t> grid(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (const QRect& r : region) {
        if (r.left() < 0 || r.top() < 0 || r.right() >= width || r.bottom() >= height)
            std::abort();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (grid[static_cast<std::size_t>(y) * width + x]++)
                    std::abort();
    }

    // The oracle: the same picture in one fixed format, tested pixel by pixel.
    const QImage reference = picture.isNull()
        ? QImage()
        : picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The oracle shares this test with the code's own header, so what is compared is the scanning
    // and format handling, not the colour rule itself.
    const TransparencyTest test(key, tolerance);
    int runs = 0;
    for (int y = 0; y < height; ++y) {
        bool in_run = false;
        for (int x = 0; x < width; ++x) {
            const bool opaque = !test.transparent(reference.pixel(x, y));
            if ((grid[static_cast<std::size_t>(y) * width + x] != 0) != opaque)
                std::abort();
            // A run starts at an opaque pixel that follows a transparent one or the row's edge:
            // opaque, opaque, clear, opaque counts 2. Runs end with their row, so one rectangle is
            // expected for each run and row.
            if (opaque && !in_run)
                ++runs;
            in_run = opaque;
        }
    }
    if (runs != rects)
        std::abort();
    return 0;
}
