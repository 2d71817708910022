/*
 * Converts between points and pixels in integer arithmetic at a fixed 96 pixels per inch, so fonts
 * made here ignore the screen's DPI.
 */
#include "platform/fonts.h"

namespace quiltmark {

int font_points_to_pixels(int points)
{
    // MulDiv(points, 96, 72): round half away from zero.
    const int n = points * 96;
    // Division truncates toward zero, so half the divisor is added to the magnitude: 8 gives (768
    // + 36) / 72 = 11, and -8 gives -11.
    return n >= 0 ? (n + 36) / 72 : -((-n + 36) / 72);
}

int font_pixels_to_points(int pixels)
{
    const int n = pixels * 72;
    return n >= 0 ? (n + 48) / 96 : -((-n + 48) / 96);
}

QFont make_font(const QString& name, int points)
{
    QFont font(name);
    // Qt does not accept a pixel size of zero or less.
    font.setPixelSize(qMax(1, font_points_to_pixels(points)));
    return font;
}

int font_points(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font_pixels_to_points(font.pixelSize());
    return font.pointSize();
}

} // namespace quiltmark
