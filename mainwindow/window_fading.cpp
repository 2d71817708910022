#include "mainwindow/window_fading.h"

#include "controls/animation_effect.h"
#include "controls/flat_list_box.h"
#include "mainwindow/tform1.h"
#include "musicbinding/bassmod_dynamic.h"
#include "platform/window_alpha.h"
#include "player/playback_math.h"
#include "player/process_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWindow>

namespace quiltmark {

namespace {

// The window system shows a new window a moment after it is asked to; the fade
// waits for that (and for the first paint that follows it) at most this long.
constexpr int kExposeWaitMs = 300;

void show_and_wait_until_exposed(TForm1& form)
{
    form.show();
    QCoreApplication::processEvents();
    QElapsedTimer waited;
    waited.start();
    while (form.windowHandle() && !form.windowHandle()->isExposed() && waited.elapsed() < kExposeWaitMs) {
        QThread::msleep(2);
        QCoreApplication::processEvents();
    }
}

} // namespace

void fade_in_main_window(TForm1& form)
{
    const ProcessState& s = process_state();
    set_window_alpha(form, 0);
    form.AnimationEffect1->animateOnShow = false;
    show_and_wait_until_exposed(form);

    FadePace pace;
    for (int n = 25; n >= 0; --n) {
        const int p = 100 - 4 * n;
        set_window_alpha(form, p);
        // Kept on purpose: docs/NAMES.md, "A fade the song list does not show".
        if (p < 90)
            set_window_alpha(*form.ListBox1, p);
        if (s.sound_ready && s.music_active)
            BASSMOD_SetVolume(static_cast<std::uint32_t>(faded_volume(p, s.start_up_volume)));
        pace.step_shown();
    }
    clear_window_alpha(form);
}

} // namespace quiltmark
