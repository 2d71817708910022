#pragma once
// One player per disk. A second start of a disk that plays already (the same disk
// file by its real path, the same user, the same display) hands over to the
// first: the first player's main window comes up, un-minimised and raised, and
// the second ends at once, before it has made anything (no resource folder, no
// sound, no window). A different disk plays side by side; a preview is no disk
// and is never handed over. A first player that hangs, or that ends meanwhile,
// keeps no later start away for long (platform/instance_lock.h).
// Thread rules: the main thread.

namespace quiltmark {

// Claims the disk this process runs from. True when a running player of it has
// come up instead: end the program at once. Call at the very start, before the
// early start and the application object.
bool hand_over_to_running_player();

// From now on a later start of the disk brings up this player's main window (once
// it is there; one that is still starting comes up by itself). Call once the
// application object exists.
void answer_later_starts();

} // namespace quiltmark
