#include "disk/resource_folder.h"

#include "disk/folder_marker.h"
#include "platform/system_info.h"
#include "platform/text.h"

#include <QDir>
#include <QRandomGenerator>

namespace quiltmark {

QString resource_folder_name(const QString& temp_folder, std::uint32_t n)
{
    return add_backslash(temp_folder) + QStringLiteral("QTX")
        + QStringLiteral("%1").arg(n, 3, 16, QLatin1Char('0')).toUpper();
}

QString create_resource_folder(const QString& temp_folder)
{
    const QString base = temp_folder.isEmpty() ? system_temp_folder() : temp_folder;
    QDir().mkpath(base);
    QString path;
    // Draw names until one can be created anew; give up after many collisions or
    // on any other failure (the unpack step reports it as "Error writing file").
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const auto n = QRandomGenerator::system()->bounded(16777215u);
        path = resource_folder_name(base, n);
        const MarkedFolder made = create_marked_folder(path);
        if (made == MarkedFolder::Made)
            return path;
        if (made == MarkedFolder::Failed)
            break;
    }
    return path;
}

void delete_folder_tree(const QString& folder)
{
    if (!folder.isEmpty())
        delete_marked_folder(folder);
}

} // namespace quiltmark
