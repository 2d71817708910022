#pragma once
// The parts of a skin switch that need no window class: which skin folders a
// resource folder offers, and loading the skins of several windows as one.
// Thread rules: user-interface thread only.
#include <QString>
#include <QStringList>
#include <vector>

namespace quiltmark {

class SkinnedWindow;

// The skin folders of `resource_folder`: the names of its sub-folders (hidden ones
// too) in the order the folder listing returns them, not sorted. Plain files,
// "." and ".." are left out; a missing folder gives none.
QStringList skin_folder_names(const QString& resource_folder);

// One window's part of a switch: its skin engine and its description file.
struct SkinLoad {
    SkinnedWindow* window;
    QString path;
};

// Reads every description file (in the order given), then applies them all. The
// first error stops the reading and is raised as loadskin raises it; no window
// has changed then.
void loadskins_together(const std::vector<SkinLoad>& loads);

// The skin engines a switch reloads: the main window's always, the NFO and exit
// windows' when those windows exist (null otherwise).
struct SwitchedWindows {
    SkinnedWindow* main;
    SkinnedWindow* nfo;
    SkinnedWindow* exit;
};

// The description files of one skin folder, one for each window.
struct SkinFolderFiles {
    QString main, nfo, exit;
};

// What a missing NFO or exit description file does: the menu's switch fails on
// it; a preview leaves that window as it is, as the start-up leaves it unskinned.
enum class MissingSkinFile { Fails, LeftOut };

// The skins of a switch, loaded as one (loadskins_together): the main window's
// always, the NFO and exit windows' when the window exists and, with LeftOut,
// when its file does. Raises the skin reader's QuiltError; nothing has changed then.
void load_skin_folder(const SwitchedWindows& windows, const SkinFolderFiles& files, MissingSkinFile missing);

} // namespace quiltmark
