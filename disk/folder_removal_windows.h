#pragma once
// Removal of a folder tree on Windows: a junction or a symbolic link anywhere in
// the tree is removed itself and never entered, so nothing outside the tree is
// touched. Paths are the system's own (wide, '\' separators).
#include <string>

namespace quiltmark {

// Removes everything inside the folder `folder` except its entry named `keep`
// (none when null). Sub-folders are emptied the same way, down to a depth of 64;
// deeper ones stay. Read-only files are removed too. Failures are ignored: what
// cannot be removed stays.
void remove_folder_contents(const std::wstring& folder, const wchar_t* keep = nullptr);

// Removes the entry `path`: a folder with everything in it, any other entry (a
// link too) as itself.
void remove_entry(const std::wstring& path);

} // namespace quiltmark
