#pragma once
// region_from_bitmap: the outline of a skinned window, built from a picture.
//
// Every pixel of the picture belongs to the region except the transparent ones.
// A pixel is transparent when each of its red, green and blue components lies in
// [key component, min(255, key component + tolerance component)], bounds
// inclusive: the range reaches only upwards from the key.
//
// Colours (key and tolerance) are colour references: 0x00BBGGRR, red in the low
// byte, the top byte unused.
//
// The region is made of horizontal runs: every maximal run of non-transparent
// pixels of a row is one rectangle one pixel high, rows counted from the top. The
// rectangles are handed to QRegion in batches of at most 2000 (QRegion::setRects
// per batch) and the batches are united. The last batch is made also when it is
// empty, so a picture of N runs gives ceil(N / 2000) batches, plus one empty
// batch when N is a multiple of 2000 (one empty batch for N = 0).
//
// The result is the exact union of the runs, but a single batch is not in Qt's
// coalesced form: compare regions with xor (a ^ b).isEmpty(), not with ==.
//
// Input: a QImage of any format (indexed, 16-bit, 24-bit, 32-bit; alpha is
// ignored). A null image, or a width or height of 0, gives the empty region.
// Thread rules: reentrant; keeps nothing between calls. Errors: none reported
// (a working copy that cannot be made gives the empty region).
#include <QImage>
#include <QRegion>
#include <cstdint>
#include <functional>

namespace quiltmark {

inline constexpr std::uint32_t kSkinTolerance = 0x101010;

// The transparency test with the six bounds worked out once.
class TransparencyTest {
public:
    TransparencyTest(std::uint32_t key, std::uint32_t tolerance);
    // `rgb` as QImage stores it: 0x??RRGGBB (the top byte is ignored).
    bool transparent(QRgb rgb) const
    {
        const unsigned r = (rgb >> 16) & 0xFF;
        const unsigned g = (rgb >> 8) & 0xFF;
        const unsigned b = rgb & 0xFF;
        return r >= r_low_ && r <= r_high_ && g >= g_low_ && g <= g_high_ && b >= b_low_ && b <= b_high_;
    }

private:
    unsigned r_low_, r_high_, g_low_, g_high_, b_low_, b_high_;
};

// Colour reference (0x00BBGGRR) of a QRgb (0xAARRGGBB).
std::uint32_t colour_ref_from_rgb(QRgb rgb);

// Called once per batch with the number of rectangles in it, before it is united.
using RegionBatchObserver = std::function<void(int rect_count)>;

inline constexpr int kRegionBatchSize = 2000;

QRegion region_from_bitmap(
    const QImage& bitmap, std::uint32_t key, std::uint32_t tolerance, const RegionBatchObserver& on_batch = {});

} // namespace quiltmark
