/*
 * Checks how a picture with a transparent key colour becomes a QRegion of its remaining pixels.
 * Each row is split into horizontal runs of opaque pixels, which are gathered in batches of at
 * most 2000 and united. A callback reports the size of each batch, so the tests can follow the
 * intermediate steps as well as the final shape. The key is a colour reference, 0x00BBGGRR,
 * whereas Qt pixels keep red in the higher byte, so the two must not be compared directly.
 */
#include "skin/region_from_bitmap.h"

#include "skin_fixtures.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

using namespace quiltmark;

namespace {

// White and black read the same in either byte order, so tests with these keys cannot notice red
// and blue being exchanged.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// The pixels of a width x height picture that the region covers, as a mask.
std::vector<bool> covered(const QRegion& region, int width, int height)
{
    std::vector<bool> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[static_cast<std::size_t>(y) * width + x] = region.contains(QPoint(x, y));
    return out;
}

// The symmetric difference is empty exactly when both regions cover the same pixels.
bool same_region(const QRegion& a, const QRegion& b) { return (a ^ b).isEmpty(); }

// Sizes are appended and the vector is not cleared, so each call needs a fresh one.
QRegion region_with_batches(const QImage& picture, std::uint32_t key, std::vector<int>& batches)
{
    return region_from_bitmap(picture, key, kSkinTolerance, [&](int n) { batches.push_back(n); });
}

} // namespace

// Eleven runs fit in one batch. The braces in the expected value make a vector with the single
// element 11, not eleven zeros.
TEST(RegionFromBitmap, NoTransparentPixelGivesTheWholeRectangle)
{
    std::vector<int> batches;
    const QRegion region = region_with_batches(solid(37, 11, qRgb(10, 200, 30)), kWhite, batches);
    EXPECT_TRUE(same_region(region, QRegion(0, 0, 37, 11)));
    // One run per row.
    EXPECT_EQ(batches, std::vector<int>{11});
}

TEST(RegionFromBitmap, EveryPixelTransparentGivesAnEmptyRegion)
{
    std::vector<int> batches;
    const QRegion region = region_with_batches(solid(20, 9, qRgb(255, 255, 255)), kWhite, batches);
    EXPECT_TRUE(region.isEmpty());
    // The closing batch is reported even when it is empty, so a picture without runs gives one 0
    // and not an empty list.
    EXPECT_EQ(batches, std::vector<int>{0});
}

TEST(RegionFromBitmap, WhiteKeyCutsOnlyPureWhite)
{
    // The upper bounds are clipped at 255, so nothing but 255,255,255 is cut.
    const std::vector<QRgb> row = {qRgb(255, 255, 255), qRgb(254, 255, 255), qRgb(255, 254, 255), qRgb(255, 255, 254),
        qRgb(239, 239, 239), qRgb(255, 255, 255)};
    QImage picture(static_cast<int>(row.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x)
        picture.setPixel(x, 0, row[static_cast<std::size_t>(x)]);
    const QRegion region = region_from_bitmap(picture, kWhite, kSkinTolerance);
    // Pixels 1 to 4 stay as one run of width 4. The grey 239 is 16 below the key and survives, so
    // the tolerance does not reach downwards.
    EXPECT_TRUE(same_region(region, QRegion(1, 0, 4, 1)));
}

TEST(RegionFromBitmap, BlackKeyCutsEveryComponentUpTo16)
{
    struct Case {
        QRgb colour;
        bool transparent;
    };
    // Key 0 with tolerance 16 gives each component the range 0 to 16, both ends included. All
    // three must lie in it: 16, 16, 17 stays opaque because of blue alone.
    const std::vector<Case> cases = {
        {qRgb(0, 0, 0), true},
        {qRgb(16, 16, 16), true},
        {qRgb(16, 0, 5), true},
        {qRgb(17, 0, 0), false},
        {qRgb(0, 17, 0), false},
        {qRgb(0, 0, 17), false},
        {qRgb(16, 16, 17), false},
        {qRgb(128, 128, 128), false},
    };
    for (const Case& c : cases) {
        const QRegion region = region_from_bitmap(solid(3, 2, c.colour), kBlack, kSkinTolerance);
        EXPECT_EQ(region.isEmpty(), c.transparent) << std::hex << c.colour;
        if (!c.transparent) {
            EXPECT_TRUE(same_region(region, QRegion(0, 0, 3, 2))) << std::hex << c.colour;
        }
    }
}

TEST(RegionFromBitmap, KeyWithRedAndBlueDifferentIsNotSwapped)
{
    // Key red 200, blue 10 as a colour reference (0x00BBGGRR).
    const std::uint32_t key = 200u | (0u << 8) | (10u << 16);
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(200, 0, 10)); // the key itself
    picture.setPixel(1, 0, qRgb(10, 0, 200)); // red and blue exchanged
    const QRegion region = region_from_bitmap(picture, key, kSkinTolerance);
    // With the bytes taken in the wrong order the key would mean red 10 and blue 200, and pixel 1
    // would be cut instead of pixel 0.
    EXPECT_TRUE(same_region(region, QRegion(1, 0, 1, 1)));
    // The range reaches upwards only: red 199 is below the key and stays.
    picture.setPixel(0, 0, qRgb(199, 0, 10));
    EXPECT_TRUE(same_region(region_from_bitmap(picture, key, kSkinTolerance), QRegion(0, 0, 2, 1)));
    // This is the key plus 16 in each component, the last colour still cut.
    picture.setPixel(0, 0, qRgb(216, 16, 26));
    EXPECT_TRUE(same_region(region_from_bitmap(picture, key, kSkinTolerance), QRegion(1, 0, 1, 1)));
}

TEST(RegionFromBitmap, OneTransparentPixelSplitsItsRow)
{
    QImage picture = solid(9, 3, qRgb(50, 60, 70));
    picture.setPixel(4, 1, qRgb(255, 255, 255));
    std::vector<int> batches;
    const QRegion region = region_with_batches(picture, kWhite, batches);
    EXPECT_EQ(batches, std::vector<int>{4}); // rows 0 and 2 whole, row 1 in two runs
    EXPECT_FALSE(region.contains(QPoint(4, 1)));
    EXPECT_TRUE(region.contains(QPoint(3, 1)));
    EXPECT_TRUE(region.contains(QPoint(5, 1)));
    QRegion expected(0, 0, 9, 3);
    expected -= QRegion(4, 1, 1, 1);
    EXPECT_TRUE(same_region(region, expected));
}

TEST(RegionFromBitmap, RowsCountFromTheTop)
{
    // Only the top row is opaque: its rectangle has top 0 and bottom 1.
    QImage picture = solid(5, 4, qRgb(255, 255, 255));
    for (int x = 1; x < 4; ++x)
        picture.setPixel(x, 0, qRgb(0, 0, 255));
    const QRegion region = region_from_bitmap(picture, kWhite, kSkinTolerance);
    // Counting rows from the bottom would put this rectangle at top 3 instead of 0.
    EXPECT_EQ(region.boundingRect(), QRect(1, 0, 3, 1));
}

TEST(RegionFromBitmap, ManyRunsArriveInBatchesOf2000AndUniteExactly)
{
    // 4500 runs: 90 rows of 50 one-pixel runs (every other pixel transparent).
    const int width = 100;
    const int height = 90;
    QImage picture = solid(width, height, qRgb(255, 255, 255));
    // Starting at y % 2 makes a chessboard, so no two opaque pixels share an edge and each stays a
    // run of its own.
    for (int y = 0; y < height; ++y)
        for (int x = (y % 2); x < width; x += 2)
            picture.setPixel(x, y, qRgb(1, 2, 3));
    std::vector<int> batches;
    const QRegion region = region_with_batches(picture, kWhite, batches);
    EXPECT_EQ(batches, (std::vector<int>{2000, 2000, 500}));

    QRegion expected;
    for (int y = 0; y < height; ++y)
        for (int x = (y % 2); x < width; x += 2)
            expected += QRect(x, y, 1, 1);
    EXPECT_TRUE(same_region(region, expected));
    // Comparing pixel by pixel through contains gives a second check that does not rest on the
    // region operators used by same_region.
    EXPECT_EQ(covered(region, width, height), covered(expected, width, height));
}

TEST(RegionFromBitmap, ExactMultipleOf2000EndsWithAnEmptyBatch)
{
    QImage picture = solid(2, 2000, qRgb(255, 255, 255));
    for (int y = 0; y < 2000; ++y)
        picture.setPixel(0, y, qRgb(0, 0, 0));
    std::vector<int> batches;
    const QRegion region = region_with_batches(picture, kWhite, batches);
    // A batch is handed on as soon as it holds 2000 runs, here one from each row. The closing
    // batch after the last row then has nothing left but is still reported.
    EXPECT_EQ(batches, (std::vector<int>{2000, 0}));
    EXPECT_TRUE(same_region(region, QRegion(0, 0, 1, 2000)));
}

TEST(RegionFromBitmap, ZeroWidthOrHeightGivesEmptyRegion)
{
    for (const QSize size : {QSize(0, 5), QSize(5, 0), QSize(0, 0)}) {
        std::vector<int> batches;
        // Qt makes a null image when either side is 0, so there are no rows to scan, and still one
        // empty batch is reported.
        const QImage picture(size, QImage::Format_RGB32);
        EXPECT_TRUE(region_with_batches(picture, kWhite, batches).isEmpty());
        EXPECT_EQ(batches, std::vector<int>{0});
    }
    std::vector<int> batches;
    EXPECT_TRUE(region_with_batches(QImage(), kWhite, batches).isEmpty());
}

TEST(RegionFromBitmap, AnyColourDepthGivesTheSameRegion)
{
    // A picture with a white frame and a diagonal white line, in several formats.
    QImage reference = solid(31, 17, qRgb(0, 0, 255));
    QPainter painter(&reference);
    painter.setPen(QColor(255, 255, 255));
    // A one-pixel outline extends one pixel past the given size, so 30 by 16 reaches the last
    // column and row of the 31 by 17 picture.
    painter.drawRect(0, 0, 30, 16);
    painter.drawLine(3, 2, 25, 14);
    painter.end();
    const QRegion expected = region_from_bitmap(reference, kWhite, kSkinTolerance);
    // Two empty regions would compare as equal, so an empty reference would make the checks below
    // meaningless.
    ASSERT_FALSE(expected.isEmpty());

    // Blue and white have only components of 0 and 255, which survive 5-bit channels unchanged.
    // With a white key this matters, since even 254 would no longer be cut.
    const std::vector<QImage::Format> formats = {
        QImage::Format_Indexed8,
        QImage::Format_RGB16,
        QImage::Format_RGB555,
        QImage::Format_RGB888,
        QImage::Format_ARGB32,
        QImage::Format_ARGB32_Premultiplied,
    };
    for (QImage::Format format : formats) {
        const QImage converted = reference.convertToFormat(format);
        ASSERT_FALSE(converted.isNull());
        const QRegion region = region_from_bitmap(converted, kWhite, kSkinTolerance);
        EXPECT_TRUE(same_region(region, expected)) << "format " << format;
    }
    // 8-bit indexed built by hand: index 1 is white.
    QImage indexed(4, 2, QImage::Format_Indexed8);
    // The table has to be set before the pixels, because Qt rejects an index that the table does
    // not hold. The values given to fill and setPixel are indexes here, not colours.
    indexed.setColorTable({qRgb(9, 9, 9), qRgb(255, 255, 255)});
    indexed.fill(0);
    indexed.setPixel(2, 1, 1);
    QRegion hand(0, 0, 4, 2);
    hand -= QRegion(2, 1, 1, 1);
    EXPECT_TRUE(same_region(region_from_bitmap(indexed, kWhite, kSkinTolerance), hand));
}

TEST(RegionFromBitmap, ColourReferenceOfAPixel)
{
    EXPECT_EQ(colour_ref_from_rgb(qRgb(200, 0x34, 10)), 200u | (0x34u << 8) | (10u << 16));
    // The alpha byte is dropped, so a fully transparent pixel gives the same reference as an
    // opaque one, with the top byte 0.
    EXPECT_EQ(colour_ref_from_rgb(qRgba(1, 2, 3, 0)), 0x030201u);
}
