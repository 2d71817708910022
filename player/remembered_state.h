#pragma once
// What a disk remembers between runs: the listener's volume and skin, kept in a
// small text file per disk under $XDG_CONFIG_HOME/quiltmark/ (default
// ~/.config/quiltmark/), named after the disk's title. The first run of a disk
// finds no file and starts as always; QUILTMARK_NO_STATE=1 leaves the file
// alone (neither read nor written).
//
// The file holds "key=value" lines; other lines are ignored:
//   disk=<the disk's title, percent-encoded>   (for people reading the folder)
//   volume=<0..100, decimal>
//   skin=<folder of the resource folder, percent-encoded; empty for "Default">
//
// Errors: nothing here throws. A file that is missing, unreadable, too large or
// garbled gives no values; a value out of range or not well-formed is left out
// (the start-up default holds then). Writing is all or nothing (temp file and
// rename in the same folder); a failure is ignored.
// Thread rules: reentrant.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace quiltmark {

struct RememberedState {
    std::optional<int> volume;   // 0..100
    std::optional<QString> skin; // folder name inside the resource folder; empty: "Default"
};

// The values of a state file's text; what is not well-formed is left out.
RememberedState parse_remembered_state(const QByteArray& text);

// The text of a state file for the disk titled `disk_title`.
QByteArray format_remembered_state(const RememberedState& state, const QString& disk_title);

// The skin to switch to at start-up: the remembered folder when it is one of
// `skin_folders` (the resource folder's sub-folders), nullopt otherwise and for
// "Default" (start-up shows it anyway).
std::optional<QString> remembered_skin_folder(const RememberedState& state, const QStringList& skin_folders);

// A file name for the disk's title that is safe in any folder: letters, digits,
// blank, "-" and "_" stay, every other byte of its UTF-8 becomes %XX (so no path
// separator, no leading dot, no "..", and two titles never share a name); a very
// long title is cut and ends in a hash of the whole. Ends in ".ini".
QString state_file_name(const QString& disk_title);

// The folder of the state files: `xdg_config_home` + "/quiltmark" when it is an
// absolute path, else `home` + "/.config/quiltmark"; empty when neither is usable.
QString state_folder(const QString& xdg_config_home, const QString& home);

// Whether the environment variable QUILTMARK_NO_STATE (its value, empty when
// unset) switches the state files off: any value but empty and "0".
bool state_switched_off(const QByteArray& no_state_value);

// The state file of the disk titled `disk_title` for this process's environment;
// empty when state files are switched off or no folder is usable.
QString state_file_path(const QString& disk_title);

// Reads the state file at `path`: nothing when it is missing, not a plain file,
// unreadable or larger than a state file ever is.
RememberedState read_remembered_state(const QString& path);

// Writes the state file at `path` atomically, making its folder when needed.
// False when it could not be written (nothing has changed then).
bool write_remembered_state(const QString& path, const RememberedState& state, const QString& disk_title);

} // namespace quiltmark
