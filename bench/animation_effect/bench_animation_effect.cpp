// Wall time of the main window's show animation (steps = 50, frames = 5, delay = 50) on the
// X server in DISPLAY, against a baseline measured in the same run: the same figures
// drawn without any pause (the drawing cost alone). The goal is a show animation that
// holds the program for at most about 0.3 s.
#include "controls/animation_effect.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace quiltmark;

namespace {

double run(AnimationEffect& effect, EffectType kind, int delay)
{
    effect.effectType = kind;
    effect.delay = delay;
    QElapsedTimer clock;
    clock.start();
    effect.play(QRect(400, 300, 377, 251), true);
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("bench_animation_effect: no X server (DISPLAY unset); nothing measured\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    AnimationEffect effect(nullptr);
    effect.steps = 50;
    effect.frames = 5;
    effect.fireworkBlasts = 10;
    std::printf("%-14s %12s %12s %8s\n", "figure", "baseline ms", "Delay 50 ms", "ratio");
    const struct {
        EffectType kind;
        const char* name;
    } kinds[] = {{EffectType::Spin, "spin"}, {EffectType::Vortex, "vortex"},
        {EffectType::ScatterGather, "scattergather"}, {EffectType::Spike, "spike"},
        {EffectType::Fireworks, "fireworks"}};
    double worst = 0;
    for (const auto& k : kinds) {
        const double base = run(effect, k.kind, 0);
        const double real = run(effect, k.kind, 50);
        worst = std::max(worst, real);
        std::printf("%-14s %12.1f %12.1f %8.2f\n", k.name, base, real, base > 0 ? real / base : 0.0);
    }
    std::printf("show animation: ratio %.2f (longest %.1f ms / 300 ms; goal <= 1.00)\n", worst / 300.0, worst);
    return 0;
}
