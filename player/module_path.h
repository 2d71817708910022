#pragma once
// Where a song's module file is looked up: "Files" + separator + the file name
// under the current folder first, then under the executable's folder. A disk
// started from a file manager or a launcher does not run in its own folder, and
// still finds the Files folder that ships beside it. Names are matched without
// regard to letter case. Thread rules: reentrant.
#include <QString>

namespace quiltmark {

// The path of the first existing regular file of the two; when neither exists,
// the path under `current_folder`, so that loading it fails as it always did.
QString find_module_file(const QString& file_name, const QString& current_folder, const QString& program_folder);

} // namespace quiltmark
