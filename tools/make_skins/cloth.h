#pragma once
// The cloth of a skinned window: rim, gradient body, woven or scan-line
// texture, the seam along the edge, and recessed panels for the player's
// controls. Coordinates are picture pixels; colours come from the recipe.
// No errors; no global state; reentrant.
#include "tools/make_skins/outline.h"
#include "tools/make_skins/recipe.h"

#include <QImage>
#include <QPainter>

namespace quiltmark {

// Fills `picture` (Format_RGB32, the outline's size) with the window's cloth:
// everything outside the outline gets the rim colour, so the edge pixels kept by
// the mask blend into the rim.
void paint_cloth(QImage& picture, const Look& look, const OutlineShape& shape);

// A recessed panel whose inside is exactly `content`, filled with `fill`; its
// 2-pixel frame lies outside `content`.
void paint_panel(QPainter& p, const Look& look, const QRect& content, const QColor& fill);

// Texture over the pixels inside `area` of `picture`; the same seed gives the same grain.
void apply_texture(QImage& picture, const QPainterPath& area, TextureKind kind, int strength, unsigned seed);

// Pixel size of a font given in points, at 96 pixels per inch (8 pt -> 11 px).
int pixels_for_points(int points);

// Scales a colour's brightness by `percent` (100 keeps it).
QColor shade(const QColor& colour, int percent);

} // namespace quiltmark
