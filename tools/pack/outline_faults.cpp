/*
 * Looks for pixels that would spoil the window's outline, working on a 32-bit copy so that the
 * source format does not matter. The hole search marks each pixel as kept or cut, floods the cut
 * ones inward from the border, and counts those the flood did not reach. The mask check is a
 * single pass over the colours and shares no state with it.
 */
#include "outline_faults.h"

#include "skin/region_from_bitmap.h"

#include <cstdint>
#include <vector>

namespace quiltmark {

KeyColourHoles key_colour_holes(const QImage& picture)
{
    // A null picture has no top-left pixel to take the key colour from, so it reports no holes.
    if (picture.isNull())
        return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    const TransparencyTest test(colour_ref_from_rgb(rgb.pixel(0, 0)), kSkinTolerance);
    enum : std::uint8_t { Kept, Cut, Outside };
    // One byte per pixel, row after row. Widening before the multiplication keeps the product out
    // of int range limits.
    std::vector<std::uint8_t> state(static_cast<std::size_t>(width) * height, Kept);
    for (int y = 0; y < height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (test.transparent(row[x]))
                state[static_cast<std::size_t>(y) * width + x] = Cut;
    }
    // Flood the cut pixels joined to the edge.
    std::vector<std::size_t> pending;
    // The pixel is marked before it is queued, so it enters `pending` at most once and the flood
    // must end.
    const auto reach = [&](int x, int y) {
        const std::size_t at = static_cast<std::size_t>(y) * width + x;
        if (state[at] == Cut) {
            state[at] = Outside;
            pending.push_back(at);
        }
    };
    for (int x = 0; x < width; ++x) {
        reach(x, 0);
        reach(x, height - 1);
    }
    for (int y = 0; y < height; ++y) {
        reach(0, y);
        reach(width - 1, y);
    }
    while (!pending.empty()) {
        const std::size_t at = pending.back();
        pending.pop_back();
        // Undoes y * width + x: in a picture 10 wide, index 37 is x 7, y 3.
        const int x = static_cast<int>(at % width);
        const int y = static_cast<int>(at / width);
        if (x > 0)
            reach(x - 1, y);
        if (x + 1 < width)
            reach(x + 1, y);
        if (y > 0)
            reach(x, y - 1);
        if (y + 1 < height)
            reach(x, y + 1);
    }
    KeyColourHoles holes;
    for (std::size_t at = 0; at < state.size(); ++at) {
        if (state[at] != Cut)
            continue;
        if (holes.count++ == 0)
            holes.first = QPoint(static_cast<int>(at % width), static_cast<int>(at / width));
    }
    return holes;
}

int near_white_pixels(const QImage& mask)
{
    const QImage rgb = mask.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb p = row[x];
            const bool near_white = qRed(p) >= 240 && qGreen(p) >= 240 && qBlue(p) >= 240;
            const bool white = qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
            // 255,255,254 counts; 255,255,255 and 239,255,255 do not.
            count += near_white && !white ? 1 : 0;
        }
    }
    return count;
}

} // namespace quiltmark
