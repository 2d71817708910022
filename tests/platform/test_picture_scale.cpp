// The arithmetic of skins on a scaled screen: which whole factor a screen's
// ratio gives, how picture pixels map to window and device pixels and back, and
// the nearest-neighbour scaling of a picture.
#include "platform/picture_scale.h"

#include <QColor>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quiltmark;

namespace {

// The device rectangle Qt makes of a window rectangle: each edge rounded.
QRect device_of_window_rect(const QRect& window, double ratio)
{
    const int left = static_cast<int>(std::lround(window.x() * ratio));
    const int top = static_cast<int>(std::lround(window.y() * ratio));
    const int right = static_cast<int>(std::lround((window.x() + window.width()) * ratio));
    const int bottom = static_cast<int>(std::lround((window.y() + window.height()) * ratio));
    return QRect(left, top, right - left, bottom - top);
}

constexpr double kFractional[] = {1.1, 1.25, 1.5, 1.75, 2.5, 0.5};

} // namespace

TEST(WholePictureFactor, IsTheScaleOrTheNextWholeNumberUp)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double ratio;
        int factor;
    } cases[] = {
        {1.0, 1},
        {2.0, 2},
        {3.0, 3},
        {4.0, 4}, // whole scales are their own factor
        {1.25, 2},
        {1.5, 2},
        {1.75, 2},
        {2.25, 3},
        {2.5, 3},
        {1.1, 1},
        {1.0104166666666667, 1},
        {2.1, 2},  // a tenth above a whole number keeps it (Xft.dpi 97, 106)
        {1.15, 2}, // beyond the tenth: up
        {0.5, 1},
        {0.1, 1},
        {1e-300, 1}, // below 1: pixels stay pixels
        {0.0, 1},
        {-1.0, 1},
        {-2.5, 1},
        {nan, 1},
        {inf, 1}, // no usable ratio: left to Qt
        {100.0, 100},
        {1e300, 1000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(whole_picture_factor(c.ratio), c.factor) << c.ratio;
}

TEST(WholePictureFactor, KeepsAScaledPictureWithinTheLargestPicture)
{
    // 380 x 260 at 100 would be 988 million device pixels; 13 * 13 * 98800 fit.
    EXPECT_EQ(whole_picture_factor(100.0, QSize(380, 260)), 13);
    EXPECT_LE(13LL * 13 * 380 * 260, kMaxScaledPicturePixels);
    EXPECT_GT(14LL * 14 * 380 * 260, kMaxScaledPicturePixels);
    // A huge picture stays at 1; ordinary scales are not touched.
    EXPECT_EQ(whole_picture_factor(2.0, QSize(8192, 8192)), 1);
    EXPECT_EQ(whole_picture_factor(3.0, QSize(700, 464)), 3);
    EXPECT_EQ(whole_picture_factor(4.0, QSize(1000, 1000)), 4);
}

TEST(PictureScale, WholeRatiosAndUnusableOnesAreOneToOne)
{
    for (const double ratio : {1.0, 2.0, 3.0, 0.0, -1.0}) {
        const PictureScale scale(ratio, QSize(377, 251));
        EXPECT_TRUE(scale.one_to_one()) << ratio;
        EXPECT_EQ(scale.window_size(QSize(377, 251)), QSize(377, 251)) << ratio;
        EXPECT_EQ(scale.inner_window_rect(QRect(14, 34, 672, 416)), QRect(14, 34, 672, 416)) << ratio;
        EXPECT_EQ(scale.covering_window_region(QRegion(3, 4, 5, 6)), QRegion(3, 4, 5, 6)) << ratio;
    }
    EXPECT_EQ(PictureScale(3.0, QSize(10, 10)).to_device(QRect(1, 2, 3, 4)), QRect(3, 6, 9, 12));
    EXPECT_EQ(PictureScale(0.0, QSize(10, 10)).factor(), 1);
    EXPECT_EQ(PictureScale(-2.0, QSize(10, 10)).ratio(), 1.0);
    EXPECT_FALSE(PictureScale(1.5, QSize(10, 10)).one_to_one());
}

// The window holds the whole scaled picture and not a window pixel more, also
// for sizes that do not divide evenly at the ratio.
TEST(PictureScale, TheWindowIsTheSmallestThatHoldsTheScaledPicture)
{
    for (const double ratio : kFractional)
        for (const QSize picture : {QSize(377, 251), QSize(61, 41), QSize(700, 464), QSize(1, 1), QSize(3, 7)}) {
            const PictureScale scale(ratio, picture);
            const QSize window = scale.window_size(picture);
            const QSize device = picture * scale.factor();
            EXPECT_GE(std::lround(window.width() * ratio), device.width()) << ratio;
            EXPECT_GE(std::lround(window.height() * ratio), device.height()) << ratio;
            EXPECT_LT((window.width() - 1) * ratio, device.width()) << ratio;
            EXPECT_LT((window.height() - 1) * ratio, device.height()) << ratio;
        }
}

// Qt reports the pointer on device pixel d as the window position d / ratio: it
// lies on picture pixel d / factor, on both sides of the window's origin.
TEST(PictureScale, ThePointerIsOnThePicturePixelOfItsDevicePixel)
{
    for (const double ratio : {1.0, 2.0, 3.0, 1.1, 1.25, 1.5, 1.75, 2.5, 0.5}) {
        const PictureScale scale(ratio, QSize(60, 40));
        for (int device = -9; device < 200; ++device) {
            const double at = device / ratio;
            const int expected = static_cast<int>(std::floor(double(device) / scale.factor()));
            const QPoint pixel = scale.picture_pixel_at(QPointF(at, at));
            EXPECT_EQ(pixel, QPoint(expected, expected)) << "ratio " << ratio << ", device pixel " << device;
        }
    }
}

// A part's edges read back from the window and placed again stay where they
// are (the general settings keep a part whose key is left out where it is), and
// where window pixels are smaller than picture pixels the edges themselves come
// back.
TEST(PictureScale, PartsEdgesGoToTheWindowAndBackUnchanged)
{
    for (const double ratio : kFractional) {
        const PictureScale scale(ratio, QSize(60, 40));
        for (int picture = -50; picture < 800; ++picture) {
            const int start = scale.window_start(picture);
            const int end = scale.window_end(picture);
            EXPECT_EQ(scale.window_start(scale.picture_start(start)), start) << ratio;
            EXPECT_EQ(scale.window_end(scale.picture_end(end)), end) << ratio;
            if (scale.factor() > ratio) {
                EXPECT_EQ(scale.picture_start(start), picture) << ratio;
                EXPECT_EQ(scale.picture_end(end), picture) << ratio;
            }
        }
    }
    // A place at the limits stays in int.
    const int most = std::numeric_limits<int>::max();
    EXPECT_EQ(PictureScale(0.5, QSize(1, 1)).window_start(most), most);
}

// A part placed in picture pixels covers, after Qt's rounding of its window
// rectangle, only device pixels of its own picture pixels, and misses at most a
// device pixel or two at each edge; neighbours stay apart.
TEST(PictureScale, APartCoversOnlyItsOwnPicturePixels)
{
    for (const double ratio : kFractional) {
        const PictureScale scale(ratio, QSize(60, 40));
        for (const QRect part : {QRect(16, 38, 258, 118), QRect(14, 34, 672, 416), QRect(3, 5, 1, 1)}) {
            const QRect device = scale.to_device(part);
            const QRect covered = device_of_window_rect(scale.inner_window_rect(part), ratio);
            if (covered.isEmpty())
                continue; // a part of one picture pixel may hold no whole window pixel
            EXPECT_TRUE(device.contains(covered)) << ratio;
            const int slack = static_cast<int>(std::ceil(ratio));
            EXPECT_LE(covered.left() - device.left(), slack) << ratio;
            EXPECT_LE(device.right() - covered.right(), slack) << ratio;
        }
        const QRect left = scale.inner_window_rect(QRect(16, 38, 100, 118));
        const QRect right = scale.inner_window_rect(QRect(116, 38, 50, 118));
        EXPECT_LE(left.x() + left.width(), right.x()) << ratio;
    }
}

// What Qt makes of the covering window mask holds every device pixel of the
// shape, so the native shape alone decides the outline.
TEST(PictureScale, TheCoveringMaskHoldsTheShapesDevicePixels)
{
    const QRegion shape = QRegion(0, 0, 61, 1) + QRegion(3, 1, 55, 39) + QRegion(7, 40, 1, 1);
    for (const double ratio : kFractional) {
        const PictureScale scale(ratio, QSize(61, 41));
        const QRegion device = scale.to_device(shape);
        QRegion qt_device;
        for (const QRect& rect : scale.covering_window_region(shape))
            qt_device += device_of_window_rect(rect, ratio);
        EXPECT_TRUE((device - qt_device).isEmpty()) << ratio;
        // Never more than a window pixel around it.
        const int margin = static_cast<int>(std::ceil(ratio));
        QRegion grown;
        for (const QRect& rect : device)
            grown += rect.adjusted(-margin, -margin, margin, margin);
        EXPECT_TRUE((qt_device - grown).isEmpty()) << ratio;
    }
}

TEST(ScalePicture, EachPixelBecomesASquareOfTheFactor)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    const QRgb colours[2][3] = {{0xFF102030, 0xFF405060, 0xFF708090}, {0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, colours[y][x]);
    // Also from a palette picture, as BMP files of 8 bits or less are read.
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
    for (const QImage& source : {picture, indexed})
        for (const int factor : {2, 3, 5}) {
            const QImage scaled = scale_picture(source, factor);
            ASSERT_EQ(scaled.size(), QSize(3 * factor, 2 * factor));
            for (int y = 0; y < scaled.height(); ++y)
                for (int x = 0; x < scaled.width(); ++x)
                    ASSERT_EQ(scaled.pixel(x, y), colours[y / factor][x / factor]) << x << "," << y;
        }
    EXPECT_EQ(scale_picture(picture, 1), picture);
    EXPECT_TRUE(scale_picture(QImage(), 2).isNull());
}

TEST(ScalePicture, APaintedPartIsScaledAgainAlone)
{
    QImage before(20, 10, QImage::Format_RGB32);
    before.fill(0xFF0A141E);
    QImage after = before;
    for (int y = 2; y < 10; ++y)
        for (int x = 15; x < 20; ++x)
            after.setPixel(x, y, 0xFF28C828); // a hot area painted green
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_Indexed8}) {
        QImage scaled = scale_picture(before.convertToFormat(format), 3);
        const QImage painted = after.convertToFormat(format);
        // The part beyond the picture is left out.
        rescale_picture_part(scaled, painted, 3, QRect(15, 2, 30, 30));
        EXPECT_EQ(scaled, scale_picture(painted, 3)) << format;
    }
}
