#pragma once
// Removal of a folder tree through descriptors of its folders: every entry is
// named relative to the folder that holds it, so a symbolic link anywhere in the
// tree, or one put in place of a folder while the removal runs, is removed
// itself and never followed.

namespace quiltmark {

// Removes everything inside the open folder `folder_fd` except its entry named
// `keep` (none when null). Sub-folders are opened without following links and
// emptied the same way, down to a depth of 64; deeper ones stay. Failures are
// ignored: what cannot be removed stays.
void remove_folder_contents(int folder_fd, const char* keep = nullptr);

// Removes the entry `name` of the open folder `parent_fd`: a folder with
// everything in it, any other entry (a symbolic link too) as itself.
void remove_entry_at(int parent_fd, const char* name);

} // namespace quiltmark
