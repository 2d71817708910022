#pragma once
// Case-insensitive file lookup. The archive and the skin files name files in any
// letter case ("BASSMOD.DLL", "Dos_font.fon"); every file under the resource
// folder, under "Files", and the NFO file is opened through this helper.
#include <QString>

namespace quiltmark {

// Resolves `relative` (components separated by '\' or '/') under `base_folder`,
// one component at a time: an exact match is taken first, otherwise the first
// directory entry whose name equals the component without regard to case.
// Returns the path of the existing file or folder, or, when some component does
// not exist, `base_folder` joined with `relative` (native separators) so that
// opening it fails in the ordinary way. "." and empty components are skipped; a
// ".." component is kept literally (callers that must stay inside a folder check
// for it themselves).
QString resolve_nocase(const QString& base_folder, const QString& relative);

// Same for a path that may be absolute or relative to the current directory:
// splits off the existing prefix that is matched exactly and resolves the rest.
QString resolve_path_nocase(const QString& path);

// True when resolve_nocase finds an existing regular file.
bool file_exists_nocase(const QString& base_folder, const QString& relative);

} // namespace quiltmark
