/*
 * Moves the sound options between the process-wide flags and the dialog's check marks, with the
 * list row as the option index in both directions. Showing the form copies flags to marks, and OK
 * copies marks back to flags. In between, a toggle only sets options_changed, so closing without
 * OK leaves the flags and the library as they were.
 */
#include "soundsettings/sound_settings.h"

#include "controls/flat_list_box.h"
#include "mainwindow/playback.h"
#include "mainwindow/tform1.h"
#include "musicbinding/bassmod_dynamic.h"
#include "player/process_state.h"
#include "soundsettings/tform3.h"

#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace quiltmark {

namespace {

SoundOptionChecks checks_shown(const TForm3& form)
{
    SoundOptionChecks checks{};
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const QListWidgetItem* item = form.soundchecklistbox->item(static_cast<int>(i));
        // A row the list lacks counts as unchecked.
        checks[i] = item && item->checkState() == Qt::Checked;
    }
    return checks;
}

} // namespace

void FormShow(TForm3& form)
{
    // The marks set below do not raise this again: on_click_check runs from click_check, not from
    // setCheckState.
    form.options_changed = false;
    const ProcessState& state = process_state();
    const SoundOptionChecks checks = checks_from_flags({state.init_flags, state.music_flags});
    for (std::size_t i = 0; i < checks.size(); ++i)
        if (QListWidgetItem* item = form.soundchecklistbox->item(static_cast<int>(i)))
            item->setCheckState(checks[i] ? Qt::Checked : Qt::Unchecked);
}

void soundchecklistboxClickCheck(TForm3& form) { form.options_changed = true; }

void Button1Click(TForm3& form, TForm1& main)
{
    if (form.options_changed) {
        ProcessState& state = process_state();
        const SoundFlags flags = flags_from_checks(checks_shown(form));
        state.init_flags = flags.init;
        state.music_flags = flags.music;
        BASSMOD_MusicFree();
        if (state.song_end_sync != 0)
            BASSMOD_MusicRemoveSync(state.song_end_sync);
        BASSMOD_Init(-1, 44100, state.init_flags); // reopens the output; the result is not used
        // The song that plays starts again, wherever the keys moved the list's
        // highlight meanwhile (they never leave the list without one).
        FlatListBox& list = *main.ListBox1;
        // Must come before the Tag is cleared. With song 0 playing and the highlight on 2, the
        // highlight returns to 0, so song 0 restarts.
        if (list.tag() >= 0 && list.itemIndex() >= 0)
            list.setItemIndex(list.tag());
        list.setTag(-1);
        ListBox1DblClick(main);
    }
    form.hide();
}

void connect_sound_settings(TForm3& form, TForm1& main)
{
    form.on_show = [&form] { FormShow(form); };
    form.on_click_check = [&form](int) { soundchecklistboxClickCheck(form); };
    // The form is the connection's context, so its reference cannot outlive it; `main` may go
    // first, and OK then just hides the form.
    QObject::connect(form.Button1, &QPushButton::clicked, &form, [&form, guarded = QPointer<TForm1>(&main)] {
        if (guarded)
            Button1Click(form, *guarded);
        else
            form.hide();
    });
}

} // namespace quiltmark
