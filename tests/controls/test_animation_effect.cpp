#include "controls/animation_effect.h"
#include "controls/animation_figures.h"
#include "platform/screen_lines.h"

#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace quiltmark;

TEST(AnimationSchedule, EveryFigureIsDrawnAndErasedOnceWithATrailOfFrames)
{
    for (const auto& [steps, frames] : std::vector<std::pair<int, int>>{{50, 5}, {50, 6}, {3, 5}, {1, 1}, {10, 0}}) {
        const std::vector<AnimationOp> ops = animation_schedule(steps, frames);
        ASSERT_EQ(ops.size(), static_cast<std::size_t>(2 * steps));
        std::map<int, int> drawn, erased;
        std::set<int> on_screen;
        std::size_t most = 0;
        int next_draw = 0;
        for (const AnimationOp& op : ops) {
            if (op.erase) {
                ASSERT_TRUE(on_screen.count(op.figure)) << "erasing a figure not on screen";
                on_screen.erase(op.figure);
                ++erased[op.figure];
            } else {
                ASSERT_EQ(op.figure, next_draw++); // drawn in order of size
                on_screen.insert(op.figure);
                ++drawn[op.figure];
            }
            most = std::max(most, on_screen.size());
        }
        EXPECT_TRUE(on_screen.empty()); // the screen is as before
        EXPECT_EQ(most, static_cast<std::size_t>(std::min(steps, std::max(frames, 1))));
        for (int i = 0; i < steps; ++i) {
            EXPECT_EQ(drawn[i], 1);
            EXPECT_EQ(erased[i], 1);
        }
    }
    EXPECT_TRUE(animation_schedule(0, 5).empty());
}

TEST(AnimationFigures, GrowFromTheCentreToTheWindowsSize)
{
    EXPECT_DOUBLE_EQ(animation_size(0, 50, true), 1.0 / 50);
    EXPECT_DOUBLE_EQ(animation_size(49, 50, true), 1.0);
    EXPECT_DOUBLE_EQ(animation_size(0, 50, false), 1.0);
    EXPECT_DOUBLE_EQ(animation_size(49, 50, false), 1.0 / 50);

    const QRect window(100, 200, 377, 251);
    // Spin at full size: the outline itself (one full turn brings it back).
    const AnimationFigure spin = animation_figure(EffectType::Spin, window, 1.0, 10, 1);
    ASSERT_EQ(spin.size(), 1u);
    const QPolygon outline = spin.front();
    EXPECT_EQ(outline.boundingRect(), window);
    EXPECT_EQ(outline.first(), outline.last()); // closed
    // Small sizes stay near the centre; halfway the outline is turned by half a turn.
    for (EffectType type : {EffectType::Spin, EffectType::Vortex, EffectType::Spike, EffectType::Fireworks}) {
        QRect bounds;
        for (const QPolygon& p : animation_figure(type, window, 0.02, 10, 1))
            bounds = bounds.united(p.boundingRect());
        EXPECT_LT(bounds.width(), 40) << static_cast<int>(type);
        EXPECT_TRUE(bounds.intersects(QRect(window.center() - QPoint(20, 20), QSize(40, 40))));
    }
}

TEST(AnimationFigures, KindsHaveTheirPieces)
{
    const QRect window(0, 0, 186, 181);
    EXPECT_EQ(animation_figure(EffectType::ScatterGather, window, 0.5, 10, 7).size(), 36u); // 6 x 6 outlines
    EXPECT_EQ(animation_figure(EffectType::Fireworks, window, 0.5, 10, 7).size(), 20u);     // 10 pieces, 2 lines each
    EXPECT_EQ(animation_figure(EffectType::Fireworks, window, 0.5, 3, 7).size(), 6u);
    // Gathered at full size: the 36 small outlines tile the window.
    QRect bounds;
    for (const QPolygon& p : animation_figure(EffectType::ScatterGather, window, 1.0, 10, 7))
        bounds = bounds.united(p.boundingRect());
    EXPECT_LE(std::abs(bounds.left() - window.left()), 1);
    EXPECT_LE(std::abs(bounds.right() - window.right()), 1);
    // The same seed gives the same figure, so drawing it again erases it.
    EXPECT_EQ(animation_figure(EffectType::ScatterGather, window, 0.3, 10, 7),
        animation_figure(EffectType::ScatterGather, window, 0.3, 10, 7));
    EXPECT_NE(animation_figure(EffectType::ScatterGather, window, 0.3, 10, 7),
        animation_figure(EffectType::ScatterGather, window, 0.3, 10, 8));
    // Fireworks pieces lie evenly around a circle.
    const AnimationFigure fw = animation_figure(EffectType::Fireworks, QRect(0, 0, 200, 200), 1.0, 4, 0);
    EXPECT_EQ(fw[0].last(), QPoint(100 + 141, 100)); // right, at the half diagonal
    EXPECT_EQ(fw[2].last(), QPoint(100, 100 + 141)); // a quarter turn on
}

TEST(AnimationEffect, SkippedOffX11)
{
    if (ScreenLines::supported())
        GTEST_SKIP() << "runs where the screen cannot be drawn on (offscreen)";
    QWidget window;
    window.resize(200, 100);
    AnimationEffect effect(&window);
    int frames = 0;
    effect.on_frame = [&] { ++frames; };
    effect.delay = 100000; // would be long if anything were drawn
    effect.play(QRect(0, 0, 200, 100), true);
    window.show();
    window.hide();
    QTest::qWait(AnimationEffect::kHidePauseMs + 50);
    EXPECT_EQ(frames, 0);
}
