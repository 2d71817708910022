/*
 * Paints skin buttons in one of two styles, a sewn fabric patch or a plain frame, each in the
 * states up, on and down. The button painter works out geometry and colours from the area and
 * state, draws the background, and then calls the glyph painter on top, several times with
 * different colours for the patch style. Glyphs are drawn from proportions of their box, so the
 * same code serves every button size. Both painters save and restore the painter, leaving the
 * caller's pen, brush and clip as they were.
 */
#include "tools/make_skins/buttons.h"

#include "tools/make_skins/cloth.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>

namespace quiltmark {

namespace {

// The base lies `width` behind the tip, centred on its height. A tip at (10, 5) with width 4 and
// height 6, pointing right, puts the other corners at (6, 2) and (6, 8).
QPainterPath triangle(QPointF tip, qreal width, qreal height, bool pointing_right)
{
    const qreal back = pointing_right ? tip.x() - width : tip.x() + width;
    QPainterPath t;
    t.moveTo(tip);
    t.lineTo(back, tip.y() - height / 2);
    t.lineTo(back, tip.y() + height / 2);
    t.closeSubpath();
    return t;
}

} // namespace

// The id alone selects the shape; an id not listed gets a small dot, so a new button still shows
// something. `stroke` affects only the shapes made of lines, since the filled ones switch the pen
// off and the text takes just its colour.
void paint_glyph(
    QPainter& p, const QString& id, const QRectF& box, const QColor& colour, const QString& font_family, qreal stroke)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = box.center();
    const qreal s = std::min(box.width(), box.height()); // glyph size
    QPen pen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(colour);

    if (id == QLatin1String("BUTTON_QUIT") || id == QLatin1String("BUTTON_EXIT")) {
        const qreal d = s * 0.30;
        p.drawLine(QPointF(c.x() - d, c.y() - d), QPointF(c.x() + d, c.y() + d));
        p.drawLine(QPointF(c.x() - d, c.y() + d), QPointF(c.x() + d, c.y() - d));
    } else if (id == QLatin1String("BUTTON_MIN")) {
        const qreal d = s * 0.30;
        p.drawLine(QPointF(c.x() - d, c.y() + d), QPointF(c.x() + d, c.y() + d));
    } else if (id == QLatin1String("BUTTON_UP") || id == QLatin1String("BUTTON_DOWN")) {
        // Both share the horizontal bar, a minus sign; BUTTON_UP adds the vertical one to make a
        // plus.
        const qreal d = s * 0.24;
        p.drawLine(QPointF(c.x() - d, c.y()), QPointF(c.x() + d, c.y()));
        if (id == QLatin1String("BUTTON_UP"))
            p.drawLine(QPointF(c.x(), c.y() - d), QPointF(c.x(), c.y() + d));
    } else if (id == QLatin1String("BUTTON_MUSIC")) {
        // Play triangle, then two pause bars.
        const qreal h = s * 0.50;
        p.setPen(Qt::NoPen);
        // For a box of 40, h is 20: the triangle spans -17 to -1 from the centre, and the 3.6 wide
        // bars start at +4 and +10.84. The factor 1.9 leaves a gap of 0.9 bar widths.
        p.drawPath(triangle(QPointF(c.x() - h * 0.05, c.y()), h * 0.8, h, true));
        const qreal bar = std::max<qreal>(2.0, h * 0.18);
        p.drawRect(QRectF(c.x() + h * 0.20, c.y() - h / 2, bar, h));
        p.drawRect(QRectF(c.x() + h * 0.20 + bar * 1.9, c.y() - h / 2, bar, h));
    } else if (id == QLatin1String("BUTTON_PREV") || id == QLatin1String("BUTTON_NEXT")) {
        const bool next = id == QLatin1String("BUTTON_NEXT");
        const qreal h = s * 0.46;
        const qreal w = h * 0.62;
        const qreal bar = std::max<qreal>(1.6, h * 0.16);
        p.setPen(Qt::NoPen);
        // Two triangles and a bar: |<< or >>|
        const qreal total = 2 * w + bar;
        // Left edge of the whole group, so that triangles and bar are centred together. Going
        // right, the tips fall at x0 + w and x0 + 2w with the bar touching the second; going left,
        // the bar comes first and the tips start at its right edge.
        const qreal x0 = c.x() - total / 2;
        if (next) {
            p.drawPath(triangle(QPointF(x0 + w, c.y()), w, h, true));
            p.drawPath(triangle(QPointF(x0 + 2 * w, c.y()), w, h, true));
            p.drawRect(QRectF(x0 + 2 * w, c.y() - h / 2, bar, h));
        } else {
            p.drawRect(QRectF(x0, c.y() - h / 2, bar, h));
            p.drawPath(triangle(QPointF(x0 + bar, c.y()), w, h, false));
            p.drawPath(triangle(QPointF(x0 + bar + w, c.y()), w, h, false));
        }
    } else if (id == QLatin1String("BUTTON_NFO")) {
        QFont f(font_family);
        // The floor of 9 pixels keeps the text from shrinking further in low boxes; a height of 20
        // gives 12.
        f.setPixelSize(std::max(9, static_cast<int>(box.height() * 0.62)));
        f.setBold(true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
        p.setFont(f);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("nfo"));
    } else {
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, s * 0.12, s * 0.12);
    }
    p.restore();
}

void paint_button(
    QPainter& p, const Look& look, const ButtonLook& buttons, const QString& id, const QRect& area, ButtonState state)
{
    // Leaves before save(), so the early return needs no matching restore().
    if (area.width() < 4 || area.height() < 4)
        return;
    p.save();
    p.setClipRect(area);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts a 1-pixel outline on pixel centres, keeping it sharp and inside
    // the clip.
    const QRectF r = QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5);
    // Capped at half the shorter side, beyond which the corners would overlap.
    const qreal radius = std::min<qreal>(buttons.corner, std::min(r.width(), r.height()) / 2);
    const QPointF press_offset = state == ButtonState::down ? QPointF(1, 1) : QPointF(0, 0);
    // A ninth of the shorter side within limits: 18 pixels give 2.0, while 10 give 1.6 and 40 give
    // 2.6.
    const qreal stroke = std::clamp(std::min(area.width(), area.height()) / 9.0, 1.6, 2.6);
    // Small buttons (the corner ones) get no inner seam and a bigger glyph.
    const bool small = std::min(area.width(), area.height()) < 22;
    const qreal glyph_margin = small ? 2.5 : 4.0;

    if (buttons.style == ButtonStyle::patch) {
        // A fabric patch sewn onto the cloth: shaded fill, dark edge, a seam inside.
        QColor fabric = buttons.fabric_of(id);
        if (state == ButtonState::on)
            fabric = shade(fabric, buttons.hover_light);
        else if (state == ButtonState::down)
            fabric = shade(fabric, buttons.press_dark);
        QLinearGradient fill(r.topLeft(), r.bottomLeft());
        // Pressing reverses the gradient: the smaller factor, 80, moves to the top, where the
        // raised states have the larger one, 118.
        fill.setColorAt(0, state == ButtonState::down ? shade(fabric, 80) : shade(fabric, 118));
        fill.setColorAt(1, state == ButtonState::down ? shade(fabric, 105) : shade(fabric, 82));
        QPainterPath shape;
        shape.addRoundedRect(r, radius, radius);
        p.setPen(QPen(look.rim, 1.0));
        p.setBrush(fill);
        p.drawPath(shape);
        if (state == ButtonState::down) {
            // Pressed in: a shadow along the top edge.
            p.setPen(QPen(QColor(0, 0, 0, 120), 2.0));
            p.drawLine(QPointF(r.left() + radius, r.top() + 1.5), QPointF(r.right() - radius, r.top() + 1.5));
        } else {
            p.setPen(QPen(QColor(255, 255, 255, state == ButtonState::on ? 110 : 60), 1.0));
            p.drawLine(QPointF(r.left() + radius, r.top() + 1.0), QPointF(r.right() - radius, r.top() + 1.0));
        }
        if (!small) {
            QPen seam(state == ButtonState::on ? look.glow : look.seam, 1.0);
            seam.setDashPattern({2.0, 2.0});
            QColor seam_colour = seam.color();
            seam_colour.setAlpha(state == ButtonState::down ? 120 : 190);
            seam.setColor(seam_colour);
            p.setPen(seam);
            p.setBrush(Qt::NoBrush);
            const QRectF inner = r.adjusted(3, 3, -3, -3).translated(press_offset);
            // The seam runs inside the edge, so its corners are tighter by 2, but never below 1.
            p.drawRoundedRect(inner, std::max<qreal>(radius - 2, 1), std::max<qreal>(radius - 2, 1));
        }

        const QRectF glyph_box =
            r.adjusted(glyph_margin, glyph_margin, -glyph_margin, -glyph_margin).translated(press_offset);
        // Painting order matters: the dark copy, offset by one pixel, lies beneath the halo, and
        // the real glyph covers both. The halo's wider stroke shows around line-drawn glyphs.
        paint_glyph(p, id, glyph_box.translated(1, 1), QColor(0, 0, 0, 140), look.font, stroke);
        if (state == ButtonState::on && !small) {
            QColor halo = look.glow;
            halo.setAlpha(60);
            paint_glyph(p, id, glyph_box, halo, look.font, stroke + 1.5);
        }
        paint_glyph(p, id, glyph_box, state == ButtonState::on ? QColor(255, 252, 240) : look.ink, look.font, stroke);
    } else {
        // A frame drawn in the ink colour: lit fills it dimly, pressed fills it solid.
        QPainterPath shape;
        shape.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        QColor fill = look.ink;
        QColor glyph = look.ink;
        if (state == ButtonState::up) {
            fill = buttons.fabric_of(id);
        } else if (state == ButtonState::on) {
            const QColor base = buttons.fabric_of(id);
            // Clamped so the weights below stay between 0 and 100 and each channel remains a valid
            // colour value.
            const int m = std::clamp(buttons.hover_mix, 0, 100);
            // Weighted average per channel: a base red of 40 and an ink red of 240 at m = 25 give
            // (40 * 75 + 240 * 25) / 100 = 90.
            fill = QColor((base.red() * (100 - m) + look.ink.red() * m) / 100,
                (base.green() * (100 - m) + look.ink.green() * m) / 100,
                (base.blue() * (100 - m) + look.ink.blue() * m) / 100);
            glyph = look.glow.lighter(115);
        } else {
            fill = shade(look.ink, buttons.press_dark);
            // The fill is now derived from the ink, so an ink-coloured glyph would barely stand
            // out against it.
            glyph = look.body_bottom;
        }
        p.setBrush(fill);
        p.setPen(QPen(state == ButtonState::on ? look.glow : look.ink, 1.2));
        p.drawPath(shape);
        const QRectF glyph_box =
            r.adjusted(glyph_margin, glyph_margin, -glyph_margin, -glyph_margin).translated(press_offset);
        paint_glyph(p, id, glyph_box, glyph, look.font, stroke);
    }
    p.restore();
}

} // namespace quiltmark
