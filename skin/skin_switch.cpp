/*
 * Changes the skins of several windows as one step. A folder load first collects pairs of window
 * and description file, then hands them on to be read together and applied together.
 */
#include "skin/skin_switch.h"

#include "skin/skin_loader.h"
#include "skin/skinned_window.h"

#include <QDir>
#include <QFileInfo>

namespace quiltmark {

QStringList skin_folder_names(const QString& resource_folder)
{
    return QDir(resource_folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
}

void load_skin_folder(const SwitchedWindows& windows, const SkinFolderFiles& files, MissingSkinFile missing)
{
    // The main window's pair goes in unchecked, so its pointer must not be null: reading takes the
    // current hot areas from it.
    std::vector<SkinLoad> loads{{windows.main, files.main}};
    const auto add = [&](SkinnedWindow* window, const QString& path) {
        if (window && (missing == MissingSkinFile::Fails || QFileInfo(path).isFile()))
            loads.push_back({window, path});
    };
    add(windows.nfo, files.nfo);
    add(windows.exit, files.exit);
    loadskins_together(loads);
}

void loadskins_together(const std::vector<SkinLoad>& loads)
{
    std::vector<LoadedSkin> read;
    read.reserve(loads.size());
    for (const SkinLoad& load : loads)
        read.push_back(load_skin_description(load.path, load.window->skin.areas));
    // Results match their windows by position, so both lists must keep the same order.
    for (std::size_t i = 0; i < loads.size(); ++i)
        loads[i].window->apply(std::move(read[i]));
}

} // namespace quiltmark
