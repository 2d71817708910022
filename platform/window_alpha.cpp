#include "platform/window_alpha.h"

#include "platform/display_connection.h"
#include "platform/system_info.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <thread>

namespace quiltmark {

namespace {

std::function<void(const WindowAlphaChange&)>& recorder()
{
    static std::function<void(const WindowAlphaChange&)> r;
    return r;
}

void change_alpha(QWidget& window, std::optional<int> alpha)
{
    if (window.isWindow()) {
        window.setWindowOpacity(alpha ? *alpha / 255.0 : 1.0);
        // Paints that are due happen now, as they would at the next event loop round.
        QCoreApplication::sendPostedEvents(&window, QEvent::UpdateRequest);
        flush_display_connection(); // the window system shows it now, not at the next round
    }
    if (recorder())
        recorder()({&window, alpha});
}

} // namespace

void set_window_alpha(QWidget& window, int percent)
{
    if (translucency_available())
        change_alpha(window, alpha_for_percent(percent));
}

void clear_window_alpha(QWidget& window)
{
    if (translucency_available())
        change_alpha(window, std::nullopt);
}

void set_window_alpha_recorder(std::function<void(const WindowAlphaChange&)> r) { recorder() = std::move(r); }

FadePace::FadePace() : next_(std::chrono::steady_clock::now()) { }

void FadePace::step_shown()
{
    const auto now = std::chrono::steady_clock::now();
    next_ += kFrame;
    if (next_ < now)
        next_ = now;
    std::this_thread::sleep_until(next_);
}

} // namespace quiltmark
