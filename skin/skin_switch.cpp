#include "skin/skin_switch.h"

#include "skin/skin_loader.h"
#include "skin/skinned_window.h"

#include <QDir>

QStringList skin_folder_names(const QString& resource_folder)
{
    return QDir(resource_folder)
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
}

void loadskins_together(const std::vector<SkinLoad>& loads)
{
    std::vector<LoadedSkin> read;
    read.reserve(loads.size());
    for (const SkinLoad& load : loads)
        read.push_back(load_skin_description(load.path, load.window->skin.areas));
    for (std::size_t i = 0; i < loads.size(); ++i)
        loads[i].window->apply(std::move(read[i]));
}
