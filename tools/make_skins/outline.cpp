/*
 * Builds a window's edge as a vector path and turns that path into a hard-edged mask. The path is
 * the union of a body, an optional tab and two fillets where they meet, and it can be asked for at
 * any inset, which is how the cloth painter gets rim, highlight, body and seam to run parallel.
 * The mask uses inset 0, so it matches the outermost painted edge.
 */
#include "tools/make_skins/outline.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace quiltmark {

namespace {

QPainterPath chamfered_rect(const QRectF& r, qreal cut)
{
    // The cut stays between 0 and half the shorter side, so a deep inset ends in square corners
    // and opposite cuts never cross.
    cut = std::clamp(cut, 0.0, std::min(r.width(), r.height()) / 2);
    QPainterPath p;
    p.moveTo(r.left() + cut, r.top());
    p.lineTo(r.right() - cut, r.top());
    p.lineTo(r.right(), r.top() + cut);
    p.lineTo(r.right(), r.bottom() - cut);
    p.lineTo(r.right() - cut, r.bottom());
    p.lineTo(r.left() + cut, r.bottom());
    p.lineTo(r.left(), r.bottom() - cut);
    p.lineTo(r.left(), r.top() + cut);
    p.closeSubpath();
    return p;
}

QPainterPath corner_rect(OutlineKind kind, const QRectF& r, qreal corner, qreal inset)
{
    if (kind == OutlineKind::chamfered)
        // Moving a 45-degree cut inwards by d shortens it along each edge by d * (2 - sqrt 2).
        return chamfered_rect(r, corner - inset * (2.0 - std::sqrt(2.0)));
    QPainterPath p;
    // Shrinking the radius with the inset keeps the arcs concentric: corner 16 at inset 2 gives
    // 14. The floor of 1 covers insets beyond the corner.
    const qreal radius = std::max<qreal>(corner - inset, 1.0);
    p.addRoundedRect(r, radius, radius);
    return p;
}

// The concave rounding where a side of the tab meets the body's bottom edge:
// the square beside the corner point minus a quarter disc (rounded outlines), or
// a 45-degree wedge (chamfered ones).
QPainterPath fillet(OutlineKind kind, QPointF corner, qreal radius, bool left_side)
{
    if (kind == OutlineKind::chamfered) {
        QPainterPath wedge;
        wedge.moveTo(corner);
        wedge.lineTo(left_side ? corner.x() - radius : corner.x() + radius, corner.y());
        wedge.lineTo(corner.x(), corner.y() + radius);
        wedge.closeSubpath();
        return wedge;
    }
    const qreal x0 = left_side ? corner.x() - radius : corner.x();
    QPainterPath square;
    square.addRect(QRectF(x0, corner.y(), radius, radius));
    QPainterPath disc;
    // The disc's centre is the square's corner diagonally opposite the joint, so subtracting it
    // leaves just the sliver that fills the angle.
    const QPointF centre(left_side ? corner.x() - radius : corner.x() + radius, corner.y() + radius);
    disc.addEllipse(centre, radius, radius);
    return square.subtracted(disc);
}

} // namespace

QPainterPath outline_path(const OutlineShape& shape, qreal inset)
{
    const qreal w = shape.size.width();
    const qreal h = shape.size.height();
    const qreal body_bottom = shape.has_tab ? h - shape.tab_height : h;
    QPainterPath path = corner_rect(
        shape.kind, QRectF(0, 0, w, body_bottom).adjusted(inset, inset, -inset, -inset), shape.corner, inset);
    if (!shape.has_tab)
        return path.simplified();

    // Corner 16 gives the tab 12, but a tab only 10 pixels high gets 10.
    const qreal tab_corner = std::min<qreal>(shape.corner * 0.75, shape.tab_height);
    const qreal left = shape.tab_left + inset;
    const qreal right = shape.tab_left + shape.tab_width - inset;
    // The tab reaches up into the body so the two join without a seam.
    const QRectF tab(left, body_bottom - 2 * shape.corner, right - left, h - inset - (body_bottom - 2 * shape.corner));
    path = path.united(corner_rect(shape.kind, tab, tab_corner, inset));
    // A concave corner widens as the outline moves inwards. With the radius growing by the inset,
    // the rounded fillet's centre stays 8 pixels beside the tab's uninset side and 8 below the
    // body's uninset bottom.
    const qreal fillet_radius = 8 + inset;
    const qreal joint_y = body_bottom - inset;
    path = path.united(fillet(shape.kind, QPointF(left, joint_y), fillet_radius, true));
    path = path.united(fillet(shape.kind, QPointF(right, joint_y), fillet_radius, false));
    // Inner edges left from the joined pieces must go, since the seam is stroked along this path.
    return path.simplified();
}

QImage mask_from_outline(const OutlineShape& shape)
{
    QImage coverage(shape.size, QImage::Format_Grayscale8);
    coverage.fill(0);
    {
        // The painter lives only in this block, so it has let go of the image before the rows are
        // read.
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(outline_path(shape, 0), Qt::white);
    }
    QImage mask(shape.size, QImage::Format_RGB888);
    for (int y = 0; y < shape.size.height(); ++y) {
        const uchar* in = coverage.constScanLine(y);
        uchar* out = mask.scanLine(y);
        for (int x = 0; x < shape.size.width(); ++x) {
            // Half of the 0 to 255 coverage is the limit: 128 becomes black, 127 white. No greys
            // are written, and the preview tests for exactly 255.
            const uchar v = in[x] >= 128 ? 0 : 255;
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = v;
        }
    }
    return mask;
}

} // namespace quiltmark
