/*
 * Tries a song's file under two folders in turn, using a lookup that ignores letter case.
 */
#include "player/module_path.h"

#include "platform/file_lookup.h"

#include <QFileInfo>

namespace quiltmark {

QString find_module_file(const QString& file_name, const QString& current_folder, const QString& program_folder)
{
    const QString relative = QStringLiteral("Files\\") + file_name;
    const QString here = resolve_nocase(current_folder, relative);
    // An empty program folder means there is no second place to try.
    if (QFileInfo(here).isFile() || program_folder.isEmpty())
        return here;
    const QString beside = resolve_nocase(program_folder, relative);
    return QFileInfo(beside).isFile() ? beside : here;
}

} // namespace quiltmark
