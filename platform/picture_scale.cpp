/*
 * Turns the screen's device pixel ratio into a whole factor, converts coordinates between picture,
 * window and device pixels, and enlarges images by that factor. The PictureScale constructor
 * settles factor, ratio and one-to-one flag; the conversions only read them. Window pixels are
 * picture pixels times factor / ratio, device pixels depend on the factor alone. Around floor and
 * ceil, kSlack absorbs rounding errors that would otherwise shift an edge by a whole pixel.
 */
#include "platform/picture_scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quiltmark {

namespace {

// Arithmetic on ratios computed from decimal settings (Xft.dpi / 96, a factor
// of 1.5) is exact to far better than this.
constexpr double kSlack = 1e-9;
// How far above a whole number a ratio may lie and still keep it.
constexpr double kLeeway = 0.1;
// Beyond any screen: only keeps the arithmetic inside int.
constexpr double kLargestRatio = 1e6;

// NaN fails the comparison with 0, so only finite positive ratios pass.
bool usable(double ratio) { return ratio > 0 && std::isfinite(ratio); }

// Clamps first, because casting a double outside int's range is undefined.
int to_int(double value)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, lowest, highest));
}

// Rounds down for a positive divisor, where C++ division truncates: -1 by 2 gives -1, so a point
// just left of the picture misses its first column.
int floor_div(int value, int divisor)
{
    const int quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// replicate reads and writes quint32 pixels, so other depths are converted; the scaled image may
// then differ in format from its picture.
QImage with_32_bit_pixels(const QImage& image)
{
    if (image.depth() == 32)
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// The pixels of `part` (picture pixels) into `scaled`, each a `factor` x `factor`
// square. `source` holds them with 32 bits each, `part`'s top-left corner at
// `origin` of `source`.
void replicate(QImage& scaled, const QImage& source, QPoint origin, const QRect& part, int factor)
{
    const std::size_t row_bytes = static_cast<std::size_t>(part.width()) * factor * sizeof(quint32);
    const std::ptrdiff_t first_column = static_cast<std::ptrdiff_t>(part.x()) * factor;
    for (int row = 0; row < part.height(); ++row) {
        const auto* in = reinterpret_cast<const quint32*>(source.constScanLine(origin.y() + row)) + origin.x();
        const int top = (part.y() + row) * factor;
        auto* out = reinterpret_cast<quint32*>(scaled.scanLine(top)) + first_column;
        for (int x = 0; x < part.width(); ++x)
            std::fill_n(out + static_cast<std::ptrdiff_t>(x) * factor, factor, in[x]);
        for (int copy = 1; copy < factor; ++copy)
            std::memcpy(reinterpret_cast<quint32*>(scaled.scanLine(top + copy)) + first_column, out, row_bytes);
    }
}

} // namespace

// A ratio of 1.25 lies 0.25 above 1 and gives 2, while 1.1 stays within the leeway and gives 1.
int whole_picture_factor(double device_pixel_ratio, QSize picture)
{
    if (!usable(device_pixel_ratio))
        return 1;
    const double ratio = std::min(device_pixel_ratio, kLargestRatio);
    const double whole = std::floor(ratio + kSlack);
    double factor = ratio - whole <= kLeeway + kSlack ? whole : whole + 1;
    if (!picture.isEmpty()) {
        // In double, as the product could overflow int. For 1000 x 1000 the root of 16.78 is about
        // 4.1, so the factor stops at 4.
        const double area = double(picture.width()) * double(picture.height());
        factor = std::min(factor, std::floor(std::sqrt(double(kMaxScaledPicturePixels) / area) + kSlack));
    }
    // Ratios near 0 and pictures already over the pixel limit reach 0 here.
    return std::max(1, static_cast<int>(factor));
}

PictureScale::PictureScale(double device_pixel_ratio, QSize picture)
{
    if (!usable(device_pixel_ratio))
        return;
    factor_ = whole_picture_factor(device_pixel_ratio, picture);
    ratio_ = std::min(device_pixel_ratio, kLargestRatio);
    // False at 1.1 with factor 1, and also when the pixel limit holds the factor below a whole
    // ratio.
    one_to_one_ = ratio_ == factor_;
}

int PictureScale::to_window(int picture) const
{
    if (one_to_one_)
        return picture;
    return to_int(std::round(double(picture) * factor_ / ratio_));
}

// At ratio 1.5 and factor 2, picture 10 lies at 13.33, so the part starts at 14.
int PictureScale::window_start(int picture) const
{
    if (one_to_one_)
        return picture;
    return to_int(std::ceil(double(picture) * factor_ / ratio_ - kSlack));
}

int PictureScale::window_end(int picture) const
{
    if (one_to_one_)
        return picture;
    return to_int(std::floor(double(picture) * factor_ / ratio_ + kSlack));
}

int PictureScale::picture_start(int window) const
{
    if (one_to_one_)
        return window;
    return to_int(std::floor(double(window) * ratio_ / factor_ + kSlack));
}

int PictureScale::picture_end(int window) const
{
    if (one_to_one_)
        return window;
    return to_int(std::ceil(double(window) * ratio_ / factor_ - kSlack));
}

// Both edges round inwards, so a part one picture pixel wide can come out with width 0: 10 to 11
// at ratio 1.5 becomes 14 to 14.
QRect PictureScale::inner_window_rect(const QRect& picture) const
{
    if (one_to_one_)
        return picture;
    const int left = window_start(picture.x());
    const int top = window_start(picture.y());
    return QRect(
        left, top, window_end(picture.x() + picture.width()) - left, window_end(picture.y() + picture.height()) - top);
}

QSize PictureScale::window_size(QSize picture) const
{
    if (one_to_one_)
        return picture;
    return QSize(to_int(std::ceil(double(picture.width()) * factor_ / ratio_ - kSlack)),
        to_int(std::ceil(double(picture.height()) * factor_ / ratio_ - kSlack)));
}

// Rounds outwards, unlike inner_window_rect: picture 10 to 11 at ratio 1.5 becomes window 13 to
// 15.
QRect PictureScale::covering_window_rect(const QRect& picture) const
{
    if (one_to_one_)
        return picture;
    const double to_window = factor_ / ratio_;
    const int left = to_int(std::floor(double(picture.x()) * to_window + kSlack));
    const int top = to_int(std::floor(double(picture.y()) * to_window + kSlack));
    const int right = to_int(std::ceil(double(picture.x() + picture.width()) * to_window - kSlack));
    const int bottom = to_int(std::ceil(double(picture.y() + picture.height()) * to_window - kSlack));
    return QRect(left, top, right - left, bottom - top);
}

QPoint PictureScale::picture_pixel_at(QPointF at) const
{
    // The one-to-one flag would not do here: at ratio 2, window 10.5 is device pixel 21 and
    // picture pixel 10, while toPoint would round to 11.
    if (ratio_ == 1.0 && factor_ == 1)
        return at.toPoint();
    // The pointer lies on a device pixel: Qt's fractional position times the
    // ratio is that pixel's number, up to rounding.
    const int x = to_int(std::floor(at.x() * ratio_ + 0.5));
    const int y = to_int(std::floor(at.y() * ratio_ + 0.5));
    return picture_pixel_of_device(QPoint(x, y));
}

QPoint PictureScale::picture_pixel_of_device(QPoint device) const
{
    return QPoint(floor_div(device.x(), factor_), floor_div(device.y(), factor_));
}

QRect PictureScale::to_device(const QRect& picture) const
{
    return QRect(picture.x() * factor_, picture.y() * factor_, picture.width() * factor_, picture.height() * factor_);
}

QRegion PictureScale::to_device(const QRegion& picture) const
{
    // Tests the factor, since at ratio 2 the flag is set although a picture pixel spans two device
    // pixels.
    if (factor_ == 1)
        return picture;
    QRegion device;
    for (const QRect& rect : picture)
        device += to_device(rect);
    return device;
}

QRegion PictureScale::covering_window_region(const QRegion& picture) const
{
    if (one_to_one_)
        return picture;
    QRegion window;
    for (const QRect& rect : picture)
        window += covering_window_rect(rect);
    return window;
}

QImage scale_picture(const QImage& picture, int factor)
{
    if (factor <= 1 || picture.isNull())
        return picture;
    const QImage source = with_32_bit_pixels(picture);
    QImage scaled(source.width() * factor, source.height() * factor, source.format());
    if (scaled.isNull())
        return scaled; // out of memory: nothing to draw
    replicate(scaled, source, QPoint(0, 0), source.rect(), factor);
    return scaled;
}

// Does nothing unless `scaled` has exactly the picture's size times the factor; the rectangle is
// clipped to the picture first.
void rescale_picture_part(QImage& scaled, const QImage& picture, int factor, const QRect& picture_rect)
{
    const QRect part = picture_rect & picture.rect();
    if (factor <= 1 || part.isEmpty() || scaled.isNull() || scaled.size() != picture.size() * factor)
        return;
    // Equal formats let the picture be read in place, at the part's own corner; a converted copy
    // starts at (0, 0) instead.
    if (picture.format() == scaled.format())
        replicate(scaled, picture, part.topLeft(), part, factor);
    else // another format: the part alone converted
        replicate(scaled, picture.copy(part).convertToFormat(scaled.format()), QPoint(0, 0), part, factor);
}

} // namespace quiltmark
