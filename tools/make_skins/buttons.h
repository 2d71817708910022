#pragma once
// Buttons painted into the skin pictures, one look per picture: normal (the
// MouseUp picture), lit (MouseOn) and pressed (MouseDown). Everything a button
// draws stays inside its hot-area rectangle, since the player copies exactly
// that rectangle from one picture to the other.
//
// Glyphs by command: BUTTON_QUIT and BUTTON_EXIT a cross, BUTTON_MUSIC play and
// pause, BUTTON_PREV and BUTTON_NEXT skip marks, BUTTON_NFO the word "nfo",
// BUTTON_UP a plus, BUTTON_DOWN a minus, BUTTON_MIN a bar at the bottom; any
// other id gets a dot. No errors; reentrant.
#include "tools/make_skins/recipe.h"

#include <QPainter>
#include <QRect>
#include <QString>

namespace quiltmark {

enum class ButtonState { up, on, down };

void paint_button(
    QPainter& p, const Look& look, const ButtonLook& buttons, const QString& id, const QRect& area, ButtonState state);

// The glyph alone, centred in `box`.
void paint_glyph(
    QPainter& p, const QString& id, const QRectF& box, const QColor& colour, const QString& font_family, qreal stroke);

} // namespace quiltmark
