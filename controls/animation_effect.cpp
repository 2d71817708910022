/*
 * Plays an outline animation on the screen when the watched window gets a show or hide event from
 * the program. The event filter picks the rectangle and direction, and play() then computes every
 * figure up front and walks a schedule of draw and erase operations over them. Both block the
 * caller until the last figure is erased.
 */
#include "controls/animation_effect.h"

#include "controls/animation_figures.h"
#include "platform/screen_lines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <thread>

namespace quiltmark {

// The window is also the QObject parent, so it deletes the effect along with itself.
AnimationEffect::AnimationEffect(QWidget* window) : QObject(window), window_(window)
{
    if (window)
        window->installEventFilter(this);
}

void AnimationEffect::play(const QRect& rect, bool growing)
{
    if (rect.isEmpty() || steps <= 0)
        return;
    ScreenLines screen;
    if (!screen.available())
        return;

    EffectType kind = effectType;
    // bounded(5) gives 0 to 4, Spin to Fireworks; the bound must follow the number of kinds listed
    // before Random.
    if (kind == EffectType::Random)
        kind = static_cast<EffectType>(QRandomGenerator::global()->bounded(5));
    last_effect_ = kind;

    // Root-window pixels are device pixels.
    QRect area = rect;
    if (window_ && window_->screen()) {
        const qreal scale = window_->screen()->devicePixelRatio();
        if (scale != 1.0)
            area = QRect((QPointF(rect.topLeft()) * scale).toPoint(), (QSizeF(rect.size()) * scale).toSize());
    }
    if (area.isEmpty())
        return; // a scale of 0 or below (QT_SCALE_FACTOR as Qt takes it): nothing to draw

    // One seed serves all steps, so scattered pieces keep their starting places from figure to
    // figure.
    const unsigned seed = QRandomGenerator::global()->generate();
    std::vector<AnimationFigure> figures;
    figures.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i)
        figures.push_back(animation_figure(kind, area, animation_size(i, steps, growing), fireworkBlasts, seed));

    using Clock = std::chrono::steady_clock;
    const std::vector<AnimationOp> ops = animation_schedule(steps, frames);
    // Tenths of a millisecond to microseconds: a delay of 50 gives 5000, or 5 ms.
    const auto wanted = std::chrono::microseconds(static_cast<long long>(std::max(delay, 0)) * 100);
    const auto deadline = Clock::now() + std::chrono::milliseconds(kMaxAnimationMs);

    for (std::size_t i = 0; i < ops.size(); ++i) {
        const AnimationOp& op = ops[i];
        screen.invert(figures[static_cast<std::size_t>(op.figure)]);
        screen.sync();
        if (!op.erase && on_frame)
            on_frame();
        // The time left is shared evenly by the pauses still to come.
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        // With 50 steps there are 100 operations, so the first share is about 2.5 ms and cuts a
        // wanted 5 ms. Past the deadline the share is zero or negative: the pauses stop, but the
        // remaining operations still run, so no figure stays on screen.
        const std::chrono::microseconds share(left.count() / static_cast<long>(ops.size() - i));
        const std::chrono::microseconds pause = std::min<std::chrono::microseconds>(wanted, share);
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
    }
}

bool AnimationEffect::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous events come from the window system, such as minimising, and start no animation.
    if (watched == window_ && !event->spontaneous() && ScreenLines::supported()) {
        if (event->type() == QEvent::Show && animateOnShow && window_->isWindow()) {
            // Sent before the window is mapped: the figure grows, then it appears.
            play(window_->frameGeometry(), true);
        } else if (event->type() == QEvent::Hide && animateOnHide && window_->isWindow()) {
            // Read before events are processed, as their handlers may move or destroy the window.
            const QRect rect = window_->frameGeometry();
            // Let what lay under the window repaint before drawing over it; nothing
            // else of the program runs meanwhile.
            QPointer<AnimationEffect> self(this);
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < kHidePauseMs) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (self)
                play(rect, false);
        }
    }
    // The base filter returns false, so the window still receives the event.
    return QObject::eventFilter(watched, event);
}

} // namespace quiltmark
