#include "companion_program.h"

#include <QDir>
#include <QFileInfo>

namespace quiltmark {

QString companion_program(const QString& packer_folder, const QString& name)
{
    const QDir folder(packer_folder);
    const QString beside = folder.filePath(name);
    if (QFileInfo(beside).isFile())
        return beside;
    // The installed layout: the private folder, relative to the commands' folder.
    const QString installed = QDir::cleanPath(folder.filePath(QStringLiteral(QUILTMARK_PRIVATE_FROM_BIN "/") + name));
    return QFileInfo(installed).isFile() ? installed : beside;
}

} // namespace quiltmark
