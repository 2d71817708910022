#pragma once
// The figures of the show and hide animation (AnimationEffect), as plain geometry.
// A figure is a set of polylines in screen pixels; the effect draws each figure
// with inverting lines and erases it by drawing it again.
#include "controls/animation_effect.h"

#include <QPolygon>
#include <QRect>
#include <vector>

namespace quiltmark {

using AnimationFigure = std::vector<QPolygon>;

// The figure of kind `type` (not Random) for `window` (screen pixels) at size
// `t`: 0 < t <= 1, where 1 is the window's own size and small t lies near its
// centre. `blasts` is the number of fireworks pieces (at least 1 is used);
// `seed` varies the scatter of etScatterGather (same seed, same figure).
//   Spin: the window's outline at size t, turned by t full turns around the centre.
//   Vortex: the outline at size t, with four arms curling in from its corners.
//   ScatterGather: the window cut into 6 x 6 small outlines that gather from
//     scattered places towards their own places as t grows.
//   Spike: an eight-pointed star whose points reach the corners and edge middles
//     of the outline at size t.
//   Fireworks: `blasts` pieces spread evenly around a circle whose radius grows
//     with t to the window's half diagonal.
AnimationFigure animation_figure(EffectType type, const QRect& window, double t, int blasts, unsigned seed);

// One drawing operation of an animation: figure number `figure` drawn or erased.
struct AnimationOp {
    int figure = 0;
    bool erase = false;
};

// The order of operations for `steps` figures with a trail of `frames` figures:
// figure i is drawn after figure i - frames has been erased, and after the last
// figure the remaining ones are erased oldest first. Every figure is drawn once and
// erased once; at most `frames` figures are on screen at a time. steps <= 0 gives
// nothing; frames below 1 count as 1.
std::vector<AnimationOp> animation_schedule(int steps, int frames);

// The size of figure i (0-based) of `steps`: growing (i + 1) / steps, shrinking
// (steps - i) / steps.
double animation_size(int i, int steps, bool growing);

} // namespace quiltmark
