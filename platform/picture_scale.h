#pragma once
// How a skin's picture pixels land on a screen that Qt scales.
//
// Qt lays windows out in window pixels and draws them at the screen's device
// pixel ratio (QT_SCALE_FACTOR times the desktop's own scale: X11's Xft.dpi / 96,
// a Wayland output's scale). Skins are pixel art: each picture pixel is drawn as
// a square of a whole number of device pixels (the factor), with no smoothing. At
// a whole ratio the factor is the ratio and a picture pixel is a window pixel, as
// at 1. At a fractional ratio the factor is the next whole number up (1.25 and 1.5
// give 2): the picture is never smaller than the desktop asks, so the texts that
// Qt draws at the real ratio fit wherever they fit at 1. A ratio up to a tenth
// above a whole number keeps that number (1.1 gives 1). The window's geometry is
// then in window pixels of factor / ratio picture pixels each; everything that
// must meet the picture exactly (the picture itself, the window's shape) is drawn
// in device pixels.
//
// A ratio that is no number above 0 (Qt takes QT_SCALE_FACTOR=0 or a negative one
// as it is) is left to Qt: factor 1, picture pixels are window pixels. The factor
// stays small enough that the scaled picture has at most kMaxScaledPicturePixels.
//
// Units: "picture" pixels count from the picture's top-left corner, "window"
// pixels are Qt's (logical) pixels of the window, "device" pixels the screen's.
// Thread rules: plain values, reentrant. Errors: none.
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cstdint>

namespace quiltmark {

// The most device pixels a scaled picture may have (64 MB; a skin of 1000 x 1000
// at a scale of 4), which only an absurd scale reaches.
inline constexpr std::int64_t kMaxScaledPicturePixels = std::int64_t(1) << 24;

// The whole factor for a screen of `device_pixel_ratio` (see above); `picture`
// limits it (an empty size does not).
int whole_picture_factor(double device_pixel_ratio, QSize picture = QSize());

class PictureScale {
public:
    // One picture pixel per window and per device pixel.
    PictureScale() = default;
    // A picture of `picture` pixels on a screen of `device_pixel_ratio`.
    PictureScale(double device_pixel_ratio, QSize picture);

    int factor() const { return factor_; }  // device pixels per picture pixel
    double ratio() const { return ratio_; } // device pixels per window pixel (1 when left to Qt)
    // Picture pixels are window pixels: at 1, at every whole ratio and where the
    // ratio is left to Qt.
    bool one_to_one() const { return one_to_one_; }

    // Where a picture coordinate (a point: a part's centre) lies in window
    // pixels, rounded to the nearest.
    int to_window(int picture) const;
    // The edges of a part placed in picture pixels, in window pixels: the part
    // begins at the first window pixel wholly inside its first picture pixel and
    // ends with the last one inside its last, so that it never covers the picture
    // beside it (window pixels that straddle two picture pixels show the picture).
    int window_start(int picture) const;
    int window_end(int picture) const; // `picture` the first coordinate after the part
    // Those edges back in picture pixels: window_start and window_end undone.
    int picture_start(int window) const;
    int picture_end(int window) const;
    // A part's rectangle of picture pixels in window pixels, its edges as above.
    QRect inner_window_rect(const QRect& picture) const;
    // The window size that holds the whole scaled picture: its device size is at
    // least `picture` times the factor.
    QSize window_size(QSize picture) const;
    // The window rectangle that covers the device pixels of a picture rectangle.
    QRect covering_window_rect(const QRect& picture) const;
    // The picture pixel under the window point `at` (fractional window pixels, as
    // Qt reports the pointer): the device pixel there, divided by the factor.
    QPoint picture_pixel_at(QPointF at) const;
    // The picture pixel of a device pixel.
    QPoint picture_pixel_of_device(QPoint device) const;

    // Picture rectangles and regions in device pixels: times the factor.
    QRect to_device(const QRect& picture) const;
    QRegion to_device(const QRegion& picture) const;
    // The window pixels that cover a region's device pixels.
    QRegion covering_window_region(const QRegion& picture) const;

    bool operator==(const PictureScale&) const = default;

private:
    int factor_ = 1;
    double ratio_ = 1.0;
    bool one_to_one_ = true;
};

// `picture` with each pixel a `factor` x `factor` square (nearest neighbour),
// in the picture's format; the picture itself for a factor of 1 or less.
QImage scale_picture(const QImage& picture, int factor);

// Redraws the part `picture_rect` of `scaled` (a scale_picture of `picture`
// by `factor`) from `picture`, after `picture` changed there.
void rescale_picture_part(QImage& scaled, const QImage& picture, int factor, const QRect& picture_rect);

} // namespace quiltmark
