#pragma once
// What the disk remembers between runs (player/remembered_state.h): the volume
// and the skin, keyed by the disk's title. Off with QUILTMARK_NO_STATE=1.
// Thread rules: user-interface thread only. Nothing here throws or shows an
// error: a state file that cannot be read or written is as if there were none.

namespace quiltmark {

class TForm1;

// Start-up, once the general settings have named the disk (its title): reads the
// disk's state file. A remembered volume becomes where the fade-in and the volume
// ramp end; a remembered skin that is still one of the disk's is switched to (a
// skin that fails to load leaves the one shown). Begins the run's memory afresh.
void recall_disk_state(TForm1& form);

// The NFO and exit windows exist now: they take the remembered skin too.
void recall_disk_skin_for_all_windows(TForm1& form);

// Writes the disk's state file: the volume the listener has (where the start-up
// ramp is going while it still runs) and the skin shown. Runs once after
// recall_disk_state, when the main window closes or the program is ended by a
// signal; later calls do nothing, and so does a call without a recall before.
void remember_disk_state(TForm1& form);

} // namespace quiltmark
