#include "disk/preview_folder.h"

#include <QDir>

namespace quiltmark {

QString previewed_folder()
{
    const QString named = qEnvironmentVariable(kPreviewVariable);
    if (!named.isEmpty() && QDir::isAbsolutePath(named))
        return QDir::cleanPath(named);
    return {};
}

} // namespace quiltmark
