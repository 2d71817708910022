#pragma once
// AnimationEffect: the show and hide animation of a window. When the window is
// being shown and animateOnShow is on, an outline figure grows from the window's
// centre to its size before the window becomes visible; when it has been hidden and
// animateOnHide is on, the figure shrinks to the centre after a pause of 100 ms.
// Both run inside the show or hide call (show() and hide() return afterwards). During
// the pause the application repaints what the window uncovered, but no timer and no
// user input is handled. A window class that may be destroyed while visible should
// switch animateOnHide off in its destructor (the windows TForm1..TForm4 do).
// Figures are drawn on the whole screen with 1-pixel inverting lines (X11 root
// window, subwindows included), so drawing a figure twice restores the screen.
// Where that is not possible (no X11) the effect is skipped.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace quiltmark {

enum class EffectType { Spin, Vortex, ScatterGather, Spike, Fireworks, Random };

class AnimationEffect : public QObject {
    Q_OBJECT
public:
    // Watches `window`'s show and hide events.
    explicit AnimationEffect(QWidget* window);

    bool animateOnShow = true;
    bool animateOnHide = true;
    int steps = 50;          // sizes the figure passes through
    int frames = 5;          // figures on screen at the same time (a trail)
    int delay = 50;          // pause after each figure drawn or erased (larger is slower)
    int fireworkBlasts = 10; // pieces of the fireworks figure
    EffectType effectType = EffectType::Random;

    // Plays the grow or shrink animation for `rect` (screen coordinates) now, with the
    // window's screen scale applied. Blocks while it plays: each pause lasts `delay`
    // tenths of a millisecond, shortened where needed so that the whole animation,
    // drawing included, ends within about kMaxAnimationMs. Does nothing where the
    // screen cannot be drawn on (not X11).
    void play(const QRect& rect, bool growing);

    // Pause between hiding and the shrink animation.
    static constexpr int kHidePauseMs = 100;
    // Wall time one animation aims to stay within (pauses are shortened to fit).
    static constexpr int kMaxAnimationMs = 250;

    // Called after each figure has been drawn on screen, before its pause (tests).
    std::function<void()> on_frame;
    // The figure kind the last animation used (Random resolved); Random before any.
    EffectType lastEffect() const { return last_effect_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    EffectType last_effect_ = EffectType::Random;
};

} // namespace quiltmark
