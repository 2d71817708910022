#include "exitscreen/exit_window.h"

#include "controls/animation_effect.h"
#include "exitscreen/tform4.h"
#include "musicbinding/bassmod_dynamic.h"
#include "platform/window_alpha.h"
#include "player/process_state.h"
#include "skin/commands.h"

#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMetaObject>

namespace quiltmark {

namespace {

// Closes the window unless it is gone from the screen already (a press on the exit
// area asks twice) or is being dragged (its drag's end asks again).
void close_unless_dragged(TForm4& form)
{
    if (form.isVisible() && !form.skinned.dragging())
        form.close();
}

// Closing is requested at once and carried out when the press handling has returned.
void request_close(TForm4& form)
{
    QMetaObject::invokeMethod(
        &form, [&form] { close_unless_dragged(form); }, Qt::QueuedConnection);
}

// FormClose: the fade-out, then the music pauses and the volume found at start
// comes back.
void exit_form_close(TForm4& form)
{
    exit_fade_out(form);
    const ProcessState& s = process_state();
    if (s.sound_ready) {
        BASSMOD_MusicPause();
        BASSMOD_SetVolume(static_cast<std::uint32_t>(s.library_start_volume));
    }
}

class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) { }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

} // namespace

void exit_window_create(TForm4& form)
{
    const ProcessState& s = process_state();
    form.AnimationEffect1->animateOnHide = true;
    form.AnimationEffect1->animateOnShow = true;
    form.on_show = [&form] { form.skinned.hover_poll(); };
    form.on_key_press = [&form](char) { form.close(); };
    form.skinned.on_left_press = [&form] { request_close(form); };
    form.skinned.drag_follows_pointer = true;
    form.skinned.on_drag_end = [&form] { request_close(form); };
    form.skinned.do_button_command = [&form](const QString& id) {
        if (exit_command_for(id) == ExitCommand::Exit)
            request_close(form);
    };
    form.on_close = [&form] { exit_form_close(form); };
    const QString skin = resource_file(QStringLiteral("exitskin.ini"));
    if (QFileInfo(skin).isFile()) {
        if (s.exit_layered)
            set_window_alpha(form, 90);
        form.skinned.loadskin(skin);
        form.AnimationEffect1->animateOnHide = !s.exit_layered;
    }
}

void show_exit_window_modally(TForm4& form)
{
    QEventLoop loop;
    HideWatcher watcher(loop);
    form.installEventFilter(&watcher);
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    form.raise();
    form.activateWindow();
    if (form.isVisible())
        loop.exec();
    form.removeEventFilter(&watcher);
}

void exit_fade_out(TForm4& form)
{
    const ProcessState& s = process_state();
    if (!s.exit_layered)
        return;
    FadePace pace;
    for (int n = 22; n >= 0; --n) {
        set_window_alpha(form, 4 * n);
        if (s.sound_ready && s.music_active) {
            const int volume = static_cast<int>(BASSMOD_GetVolume()) - 4;
            if (volume >= 0)
                BASSMOD_SetVolume(static_cast<std::uint32_t>(volume));
        }
        pace.step_shown();
    }
}

} // namespace quiltmark
