#include "exitscreen/exit_window.h"

#include "app/process_state.h"
#include "controls/animation_effect.h"
#include "player/bassmod_dynamic.h"
#include "skin/commands.h"
#include "ui/tform4.h"

#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMetaObject>

namespace {

// Closing is requested at once and carried out when the press handling has returned.
void request_close(TForm4& form)
{
    QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
}

// The close handler: the music pauses and the volume found at start comes back.
void exit_form_close()
{
    const ProcessState& s = process_state();
    if (s.SoundReady) {
        BASSMOD_MusicPause();
        BASSMOD_SetVolume(static_cast<std::uint32_t>(s.StartVolume));
    }
}

class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) {}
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
    form.AnimationEffect1->animateOnHide = true;
    form.AnimationEffect1->animateOnShow = true;
    form.on_key_press = [&form](char) { form.close(); };
    form.skinned.on_left_press = [&form] { request_close(form); };
    form.skinned.do_button_command = [&form](const QString& id) {
        if (exit_command_for(id) == ExitCommand::Exit)
            request_close(form);
    };
    form.on_close = [] { exit_form_close(); };
    const QString skin = resource_file(QStringLiteral("exitskin.ini"));
    if (QFileInfo(skin).isFile()) {
        form.skinned.loadskin(skin);
        form.AnimationEffect1->animateOnHide = !process_state().ExitLayered;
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
