#pragma once
// The main window's "Change Skin" submenu and the skin switch it runs.
//
// The submenu lists every sub-folder of the resource folder (in listing order),
// then "Default", the resource folder itself. Each item carries its folder, so a
// folder whose name holds "&" can be chosen, and a sub-folder named "Default" is
// a skin of its own. The item of the skin shown carries a check mark. A switch reloads the main, NFO and exit skins and the
// general settings from the item's folder while the music plays on: the song
// catalogue, the song playing and the volume stay as they are.
//
// Thread rules: user-interface thread only.
#include "skin/skin_switch.h"

#include <QString>

class QAction;

namespace quiltmark {

class TForm1;

// Start-up: fills form.ChangeSkin1 (once) and shows it only when a sub-folder was
// found. Each item runs do_change_skin when chosen.
void build_skin_menu(TForm1& form);

// Lists the skin folders anew (a preview's resource folder changed), as
// build_skin_menu does.
void rebuild_skin_menu(TForm1& form);

// The folder an item of the submenu stands for, relative to the resource folder;
// empty for "Default" (and for anything that is no item of the submenu).
QString skin_folder_of_item(const QAction& item);

// The click handler of every item: switches to the item's folder. An error (a
// description file or picture missing or unreadable, a bad hot-area line) is shown
// in the error box and changes nothing; the program goes on.
void do_change_skin(TForm1& form, const QAction& item);

// The switch itself, to `folder` relative to the resource folder (empty: the
// resource folder): the skins are loaded as one (load_skin_folder,
// skin/skin_switch.h), then the NFO window's NfoLoaded is cleared and the
// general settings are read again keeping the catalogue. Windows that do not
// exist (yet) are left out. Raises the skin reader's QuiltError; nothing has
// changed then.
void change_skin(TForm1& form, const QString& folder, MissingSkinFile missing = MissingSkinFile::Fails);

} // namespace quiltmark
