/*
 * Carries the volume and the skin from one run to the next through one record kept for the whole
 * process. The recall fills it before the volume ramp starts, and its skin is applied again once
 * the other windows exist. Writing uses the path and title stored by the recall.
 */
#include "app/disk_memory.h"

#include "app/skin_menu.h"
#include "controls/text_label.h"
#include "mainwindow/tform1.h"
#include "musicbinding/bassmod_dynamic.h"
#include "player/process_state.h"
#include "player/remembered_state.h"
#include "skin/skin_switch.h"

#include <QTimer>
#include <optional>

namespace quiltmark {

namespace {

struct DiskMemory {
    QString disk_title;          // the key: the title the disk's own settings give
    QString path;                // its state file; empty when switched off
    std::optional<QString> skin; // the remembered skin, switched to at start-up
    bool written = false;
};

DiskMemory& memory()
{
    static DiskMemory m;
    return m;
}

bool switch_skin_quietly(TForm1& form, const QString& folder)
{
    try {
        change_skin(form, folder);
        return true;
    } catch (...) {
        return false; // the skin shown stays, as if none were remembered
    }
}

} // namespace

void recall_disk_state(TForm1& form)
{
    DiskMemory& m = memory();
    // Clears path, skin and written flag together, so after the early return below both later
    // calls find nothing to do.
    m = DiskMemory{};
    m.disk_title = form.title->caption();
    m.path = state_file_path(m.disk_title);
    if (m.path.isEmpty())
        return;
    const RememberedState state = read_remembered_state(m.path);
    if (state.volume)
        process_state().start_up_volume = *state.volume;
    m.skin = remembered_skin_folder(state, skin_folder_names(process_state().resource_folder));
    if (m.skin && !switch_skin_quietly(form, *m.skin))
        m.skin.reset();
}

void recall_disk_skin_for_all_windows(TForm1& form)
{
    DiskMemory& m = memory();
    if (m.skin && !switch_skin_quietly(form, *m.skin))
        m.skin.reset();
}

void remember_disk_state(TForm1& form)
{
    DiskMemory& m = memory();
    if (m.path.isEmpty() || m.written)
        return;
    // Set before the write: the call after a signal cannot repeat what closing the window wrote,
    // and a failed write is not retried.
    m.written = true;
    RememberedState state;
    const ProcessState& s = process_state();
    // Without a loaded library the volume stays unset. If the ramp stands at 30 on its way to 80,
    // 80 is stored.
    if (s.sound_ready && is_music_library_loaded())
        state.volume = form.sndtimer->isActive() ? s.start_up_volume : static_cast<int>(BASSMOD_GetVolume());
    state.skin = s.skin_folder;
    write_remembered_state(m.path, state, m.disk_title);
}

} // namespace quiltmark
