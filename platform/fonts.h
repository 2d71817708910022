#pragma once
// Font sizes are given in points and drawn at 96 pixels per inch, as the skins are
// drawn in pixels: 8 pt = 11 px whatever the screen's DPI.
#include <QFont>
#include <QString>

namespace quiltmark {

// Pixel height for a point size at 96 dpi, rounded to nearest (8 -> 11, 9 -> 12).
int font_points_to_pixels(int points);
// Point size back from a pixel height (11 -> 8).
int font_pixels_to_points(int pixels);

// A font of the face `name` at `points`, sized in pixels as above.
QFont make_font(const QString& name, int points);
// The point size a font made by make_font stands for.
int font_points(const QFont& font);

} // namespace quiltmark
