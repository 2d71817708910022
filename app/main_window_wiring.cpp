#include "app/main_window_wiring.h"

#include "app/lifecycle.h"
#include "app/main_window_input.h"
#include "controls/flat_hint.h"
#include "controls/picture_box.h"
#include "mainwindow/playback.h"
#include "mainwindow/tform1.h"
#include "mainwindow/unseen_pause.h"
#include "musicbinding/bassmod_dynamic.h"
#include "nfo/tform2.h"
#include "skin/commands.h"
#include "soundsettings/tform3.h"

#include <QAction>

namespace quiltmark {

namespace {

// Over the two volume areas the picture's hint shows the volume; elsewhere it is off.
void show_volume_hint_for(TForm1& form, const HotArea& area)
{
    const std::optional<QString> hint = volume_hint_for(area.id, static_cast<int>(BASSMOD_GetVolume()));
    form.Image1->setShowHint(hint.has_value());
    form.Image1->setHint(hint.value_or(QString()));
}

// A volume step (a button, the wheel, a key) shows the new volume at once in the
// hint of the volume area under the pointer, not only at the next hover update.
void change_volume_shown(TForm1& form, int step)
{
    change_volume(step);
    const int hovered = form.skinned.skin.hovered_area;
    if (hovered >= 1 && hovered <= form.skinned.skin.area_count)
        show_volume_hint_for(form, form.skinned.skin.area(hovered));
}

} // namespace

void main_do_button_command(TForm1& form, const QString& id) { run_main_command(form, main_command_for(id)); }

void run_main_command(TForm1& form, MainCommand command)
{
    switch (command) {
    case MainCommand::Quit:
        form.close();
        break;
    case MainCommand::Music:
        SpeedButton4Click(form);
        break;
    case MainCommand::Prev:
        SpeedButton2Click(form);
        break;
    case MainCommand::Next:
        SpeedButton3Click(form);
        break;
    case MainCommand::Nfo:
        if (TForm2* nfo = TForm2::instance()) {
            nfo->show();
            nfo->raise();
            nfo->activateWindow();
        }
        break;
    case MainCommand::Up:
        change_volume_shown(form, 7);
        break;
    case MainCommand::Down:
        change_volume_shown(form, -7);
        break;
    case MainCommand::Min:
        form.minimize_pending = true;
        break;
    case MainCommand::None:
        break;
    }
}

void connect_main_window(TForm1& form)
{
    form.on_show = [&form] { FormShow(form); };
    form.on_close = [&form] { FormClose(form); };
    form.skinned.do_button_command = [&form](const QString& id) { main_do_button_command(form, id); };
    form.skinned.on_area_hovered = [&form](const HotArea& area) { show_volume_hint_for(form, area); };
    // Leaving the areas closes the volume hint at once; the picture's own hint stays
    // as it is, but shows again only over a volume area. The hint of a control the
    // pointer went on to (the title, the list) is not touched: the poll may notice
    // that the pointer left the areas only once it rests on such a control.
    form.skinned.on_areas_left = [&form] { FlatHint::close_hint_of(form.Image1); };
    QObject::connect(form.SoundSettings1, &QAction::triggered, &form, [] {
        if (TForm3* sound = TForm3::instance()) {
            sound->show();
            sound->raise();
        }
    });
    connect_playback(form);
    connect_main_window_input(form);
    pause_while_unseen(form);
}

void show_and_raise(TForm1& form)
{
    if (!form.isVisible())
        return;
    if (form.isMinimized())
        form.showNormal();
    form.raise();
    form.activateWindow();
}

} // namespace quiltmark
