#pragma once
// Hot-area arithmetic with no widget involved: the pointer test and painting an
// area from one of the skin's pictures. Coordinates are picture pixels.
// Thread rules: reentrant. Errors: none (any numbers are safe, also huge or
// negative ones).
#include "skin/window_skin.h"

#include <QImage>

namespace quiltmark {

// The strict pointer test: left < x < left + width and top < y < top + height.
// The area's left column and top row are outside it, although painting covers them.
// Kept on purpose: docs/NAMES.md, "Hot areas leave out their left column and top row".
bool hot_area_contains(const HotArea& area, int x, int y);

// Number of the first area among 1..area_count that contains (x, y), or -1.
int hit_test(const WindowSkin& skin, int x, int y);

// The picture an area is painted back from: mouse_down for a toggleable area that
// is on, else mouse_up.
const QImage& restore_picture(const WindowSkin& skin, const HotArea& area);

// Copies the pixels left <= x < left + width, top <= y < top + height from `from`
// to the same place in `shown`, unchanged; the parts outside either picture are
// left out.
void paint_area(QImage& shown, const QImage& from, const HotArea& area);

} // namespace quiltmark
