#pragma once
// A preview's life beside the player's: the start-up copies the previewed folder
// (disk/preview_folder.h) into the resource folder in place of the archive's
// unpack, and then a watch follows the changes a skin maker saves there.
//
// Each change (seen on a poll every 250 ms, once the folder has held still for 200 ms,
// however close together the polls came) is copied into a fresh resource folder,
// created as the start-up creates it, and the skins of the skin shown and the looks of
// its generell.ini are loaded from there through the skin switch ("Change Skin"), while
// the song plays on; the song catalogue stays as the start-up read it. An NFO or exit
// window whose description file is missing keeps what it has, as the start-up leaves
// such a window unskinned (the menu's switch refuses it). The window icon, the window
// title (the disk's, with the song playing), the DOS font and the skin menu follow the
// new folder too. A folder that fails to load shows its error, as a failed skin switch
// does, and the last good look stays; its copy is deleted at once, so that only the
// resource folder in use exists at any time.
// Thread rules: user-interface thread only.
#include "disk/resource_archive.h"

#include <QObject>
#include <memory>

namespace quiltmark {

class TForm1;

// The start-up's unpack step in a preview: copies the previewed folder into
// `resource_folder` and notes what it copied for the watch. "Error reading file"
// and "Error writing file" stand for the same failures as with an archive.
UnpackResult copy_previewed_folder(const QString& resource_folder);

// Deletes the second resource folder a switch holds while it runs (nothing
// between switches). The clean-up calls it, for an ending in the middle of one
// (the display lost while the windows take their new skins).
void delete_switching_folder();

// Begins watching the previewed folder for `form` (which must outlive the watch);
// the watch ends when the returned object is deleted.
std::unique_ptr<QObject> watch_previewed_folder(TForm1& form);

} // namespace quiltmark
