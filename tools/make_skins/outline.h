#pragma once
// Outlines of the skinned windows and the mask pictures cut from them.
//
// An outline is a rounded or chamfered rectangle filling the picture, with an
// optional tab that hangs below the body (the body then ends tab_height pixels
// above the picture's bottom edge). Coordinates are picture pixels.
// No errors; no global state; reentrant.
#include "tools/make_skins/recipe.h"

#include <QImage>
#include <QPainterPath>
#include <QSize>

namespace quiltmark {

struct OutlineShape {
    OutlineKind kind = OutlineKind::rounded;
    int corner = 16;
    QSize size;
    bool has_tab = false;
    int tab_left = 0, tab_width = 0, tab_height = 0;
};

// The outline moved inwards by `inset` pixels (0: the window's own edge).
QPainterPath outline_path(const OutlineShape& shape, qreal inset);

// Mask picture for the skin file: black where the window is, pure white
// (cut away) outside. A pixel belongs to the window when the outline covers at
// least half of it.
QImage mask_from_outline(const OutlineShape& shape);

} // namespace quiltmark
