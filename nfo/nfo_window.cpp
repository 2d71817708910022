#include "nfo/nfo_window.h"

#include "app/process_state.h"
#include "controls/animation_effect.h"
#include "platform/window_alpha.h"
#include "skin/commands.h"
#include "ui/tform2.h"

#include <QFileInfo>

void nfo_window_create(TForm2& form)
{
    form.AnimationEffect1->animateOnHide = true;
    form.AnimationEffect1->animateOnShow = true;
    form.on_key_press = [&form](char key) {
        if (key == '\r' || key == 27)
            form.close();
    };
    form.skinned.do_button_command = [&form](const QString& id) {
        if (nfo_command_for(id) == NfoCommand::Exit)
            form.close();
    };
    const QString skin = resource_file(QStringLiteral("nfoskin.ini"));
    if (QFileInfo(skin).isFile()) {
        // Translucent before its skin loads; it keeps 90 % for the whole run.
        if (process_state().NfoLayered)
            set_window_alpha(form, 90);
        form.skinned.loadskin(skin);
    }
}
