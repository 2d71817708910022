#pragma once
// AnimationEffect: the show and hide animation of a window. When the window is
// being shown and animateOnShow is on, an outline figure grows from the window's
// centre to its size before the window becomes visible; when it has been hidden and
// animateOnHide is on, the figure shrinks to the centre after a pause of 100 ms.
// Figures are drawn on the whole screen with 1-pixel inverting lines (X11 root
// window, subwindows included), so drawing a figure twice restores the screen.
// Where that is not possible (no X11) the effect is skipped.
#include <QObject>
#include <QPointer>
#include <QWidget>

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

    // Plays the grow or shrink animation for `rect` (screen coordinates) now.
    void play(const QRect& rect, bool growing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
};
