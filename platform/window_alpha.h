#pragma once
// Window translucency: a top-level window's opacity in percent, and the pace of the
// fades built from it.
//
// set_window_alpha(window, percent) makes `window` translucent with the alpha
// percent * 255 / 100, rounded down (90 gives 229, 88 gives 224, 4 gives 10). It is
// shown as Qt's window opacity alpha / 255; on X11 that is the window's
// _NET_WM_WINDOW_OPACITY, exactly alpha * 0x01010101 (0xE5E5E5E5 for 90). Pending
// paints of the window are carried out and the change is handed to the window system
// at once, so it shows without waiting for the event loop. clear_window_alpha makes
// the window opaque again.
//
// Both do nothing at all where windows cannot be made translucent
// (translucency_available() is false: the program's fade_available, which tests force
// with set_translucency_available_override). Only top-level windows have an opacity:
// for a child widget the call is made and recorded, and nothing changes on screen.
// Without a compositor the property is set and simply not shown.
//
// Thread rules: user-interface thread only. Errors: none; nothing is checked.
#include <chrono>
#include <functional>
#include <optional>

class QWidget;

namespace quiltmark {

void set_window_alpha(QWidget& window, int percent);
void clear_window_alpha(QWidget& window);

// percent * 255 / 100, rounded down.
constexpr int alpha_for_percent(int percent) { return percent * 255 / 100; }

// Test seam: every change that the two routines make. `alpha` is the alpha set, or
// nullopt when the window was made opaque again. Not called when the routines do
// nothing. An empty function stops the recording.
struct WindowAlphaChange {
    const QWidget* window;
    std::optional<int> alpha;
};
void set_window_alpha_recorder(std::function<void(const WindowAlphaChange&)> recorder);

// The pace of a fade: each step stays on screen for about one display frame.
// step_shown() waits until the current step's frame has passed; it sleeps and
// processes no event, so no timer or input handler of the program runs between the
// steps. A step that already took longer than its frame is not made up for by
// shortening the next ones.
class FadePace {
public:
    static constexpr std::chrono::milliseconds kFrame{20};

    FadePace();
    void step_shown();

private:
    std::chrono::steady_clock::time_point next_;
};

} // namespace quiltmark
