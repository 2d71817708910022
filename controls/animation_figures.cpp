/*
 * Computes the animation's outlines and their drawing order without touching the screen. The size
 * function turns a step number into a fraction t, the figure function turns t into polylines
 * around the window's pixel centre, and the schedule says when each figure is drawn and erased.
 * Nothing is kept between calls: equal arguments give equal figures. Points stay in floating point
 * until they enter a polygon, where they are rounded to whole pixels.
 */
#include "controls/animation_figures.h"

#include <QPointF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quiltmark {

namespace {

constexpr double pi = std::numbers::pi;

// Repeats the first point at the end, since a polyline does not close itself: four corners give
// five points. An empty list gives an empty polygon.
QPolygon closed(const std::vector<QPointF>& points)
{
    QPolygon p;
    for (const QPointF& q : points)
        p << q.toPoint();
    if (!points.empty())
        p << points.front().toPoint();
    return p;
}

QPolygon segment(const QPointF& a, const QPointF& b)
{
    QPolygon p;
    p << a.toPoint() << b.toPoint();
    return p;
}

// Corners of the window's outline scaled by t around the centre, turned by angle.
// Centre of a rectangle of pixels (the middle between its first and last pixel).
QPointF pixel_centre(const QRectF& r)
{
    // Left 10 and width 5 cover pixels 10 to 14, so the centre is 10 + 4 / 2 = 12.
    return QPointF(r.left() + (r.width() - 1) / 2.0, r.top() + (r.height() - 1) / 2.0);
}

// The corners run from top left to top right, bottom right and bottom left, so joining them in
// order gives the outline. Half sizes use width - 1 and height - 1, so t = 1 without a turn lands
// on the window's first and last pixels.
std::vector<QPointF> outline(const QRectF& r, double t, double angle)
{
    const QPointF c = pixel_centre(r);
    const double hw = (r.width() - 1) / 2.0 * t;
    const double hh = (r.height() - 1) / 2.0 * t;
    const double ca = std::cos(angle);
    const double sa = std::sin(angle);
    std::vector<QPointF> pts;
    for (const QPointF& d : {QPointF(-hw, -hh), QPointF(hw, -hh), QPointF(hw, hh), QPointF(-hw, hh)})
        pts.emplace_back(c.x() + d.x() * ca - d.y() * sa, c.y() + d.x() * sa + d.y() * ca);
    return pts;
}

// A small deterministic pseudo-random number in [0, 1) from a seed and an index.
double scatter(unsigned seed, unsigned index)
{
    // Unsigned arithmetic wraps around, which the mixing relies on.
    unsigned x = seed * 2654435761u ^ (index + 0x9e3779b9u) * 40503u;
    x ^= x >> 15;
    x *= 2246822519u;
    x ^= x >> 13;
    x *= 3266489917u;
    x ^= x >> 16;
    // 24 bits divided by 2^24 stay below 1.
    return (x & 0xFFFFFFu) / double(0x1000000);
}

} // namespace

AnimationFigure animation_figure(EffectType type, const QRect& window, double t, int blasts, unsigned seed)
{
    t = std::clamp(t, 0.0, 1.0);
    const QRectF r(window);
    const QPointF c = pixel_centre(r);
    AnimationFigure figure;
    switch (type) {
    // Random has no figure of its own here and is drawn as Spin.
    case EffectType::Random:
    case EffectType::Spin:
        // At t = 0.5 the outline is upside down; at t = 1 the full turn has brought it upright
        // again.
        figure.push_back(closed(outline(r, t, 2 * pi * t)));
        break;
    case EffectType::Vortex: {
        const std::vector<QPointF> corners = outline(r, t, 0);
        figure.push_back(closed(corners));
        // Each arm curls from its corner a quarter turn back towards the centre.
        for (const QPointF& corner : corners) {
            const QPointF d = corner - c;
            QPolygon arm;
            for (int k = 0; k <= 6; ++k) {
                // The arm's distance falls from 1 at the corner to 0.5 at k = 6, so it ends
                // halfway to the centre. Its turn grows to 90 degrees times (1 - t), so the arms
                // are straight at full size.
                const double f = 1.0 - k / 12.0;
                const double a = (1.0 - t) * (pi / 2) * (k / 6.0);
                arm << QPointF(c.x() + f * (d.x() * std::cos(a) - d.y() * std::sin(a)),
                    c.y() + f * (d.x() * std::sin(a) + d.y() * std::cos(a)))
                           .toPoint();
            }
            figure.push_back(arm);
        }
        break;
    }
    case EffectType::ScatterGather: {
        const double cw = r.width() / 6.0;
        const double ch = r.height() / 6.0;
        const double reach = std::hypot(r.width(), r.height()) / 2;
        for (int row = 0; row < 6; ++row) {
            for (int col = 0; col < 6; ++col) {
                const unsigned index = static_cast<unsigned>(row * 6 + col);
                const QPointF home(r.left() + (col + 0.5) * cw, r.top() + (row + 0.5) * ch);
                const double a = 2 * pi * scatter(seed, index);
                // The start distance lies between 0.5 and 1.5 half diagonals. Adding 64 keeps
                // these indices (64 to 99) apart from those of the angles (0 to 35), so the two
                // numbers are drawn separately.
                const double d = reach * (0.5 + scatter(seed, index + 64));
                const QPointF away(c.x() + d * std::cos(a), c.y() + d * std::sin(a));
                const QPointF at = away + (home - away) * t;
                // The half size stays at least 0.5, so a piece does not shrink to a single point
                // when t is small.
                const double hw = std::max((cw - 1) / 2.0 * t, 0.5);
                const double hh = std::max((ch - 1) / 2.0 * t, 0.5);
                figure.push_back(closed({QPointF(at.x() - hw, at.y() - hh), QPointF(at.x() + hw, at.y() - hh),
                    QPointF(at.x() + hw, at.y() + hh), QPointF(at.x() - hw, at.y() + hh)}));
            }
        }
        break;
    }
    case EffectType::Spike: {
        const double hw = (r.width() - 1) / 2.0 * t;
        const double hh = (r.height() - 1) / 2.0 * t;
        std::vector<QPointF> star;
        for (int k = 0; k < 8; ++k) {
            // Points on the outline (corners and edge middles), valleys at a third.
            const double a = k * pi / 4;
            // Snaps each direction to -1, 0 or 1. At 45 degrees the cosine 0.71 gives 1, a corner;
            // at 90 degrees the rounding residue near 0 gives 0, an edge middle.
            const double ox = std::cos(a) >= 0.5 ? 1 : (std::cos(a) <= -0.5 ? -1 : 0);
            const double oy = std::sin(a) >= 0.5 ? 1 : (std::sin(a) <= -0.5 ? -1 : 0);
            star.emplace_back(c.x() + ox * hw, c.y() + oy * hh);
            const double b = a + pi / 8;
            star.emplace_back(c.x() + std::cos(b) * hw / 3, c.y() + std::sin(b) * hh / 3);
        }
        figure.push_back(closed(star));
        break;
    }
    case EffectType::Fireworks: {
        const int n = std::max(blasts, 1);
        const double radius = std::hypot(r.width(), r.height()) / 2 * t;
        const double piece = std::max(std::min(r.width(), r.height()) / 8.0, 3.0);
        for (int k = 0; k < n; ++k) {
            const double a = 2 * pi * k / n;
            const QPointF dir(std::cos(a), std::sin(a));
            const QPointF tip = c + dir * radius;
            // While the radius is shorter than a piece, the tail stays at the centre. A 400 x 300
            // window has pieces of 37.5 px; at t = 0.1 the radius is 25, so the line runs from the
            // centre to 25.
            const QPointF tail = c + dir * std::max(radius - piece, 0.0);
            figure.push_back(segment(tail, tip));
            // A small spark across the tip.
            const QPointF across(-dir.y() * 2, dir.x() * 2);
            figure.push_back(segment(tip - across, tip + across));
        }
        break;
    }
    }
    return figure;
}

std::vector<AnimationOp> animation_schedule(int steps, int frames)
{
    std::vector<AnimationOp> ops;
    if (steps <= 0)
        return ops;
    frames = std::max(frames, 1);
    ops.reserve(static_cast<std::size_t>(steps) * 2);
    for (int i = 0; i < steps; ++i) {
        // With 4 steps and 2 frames the order is draw 0, draw 1, erase 0, draw 2, erase 1, draw 3,
        // then erase 2 and erase 3 below.
        if (i - frames >= 0)
            ops.push_back({i - frames, true});
        ops.push_back({i, false});
    }
    // With fewer steps than frames the loop above erased nothing, so this starts at 0 and erases
    // them all.
    for (int i = std::max(steps - frames, 0); i < steps; ++i)
        ops.push_back({i, true});
    return ops;
}

double animation_size(int i, int steps, bool growing)
{
    if (steps <= 0)
        return 1.0;
    // For i from 0 to steps - 1 the size never reaches 0: 50 steps grow from 0.02 to 1 and shrink
    // from 1 to 0.02.
    return growing ? double(i + 1) / steps : double(steps - i) / steps;
}

} // namespace quiltmark
