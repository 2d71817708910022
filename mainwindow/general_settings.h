#pragma once
// The general settings file "generell.ini": colours, fonts and places of the main
// window's title, song list, scroller and position bar, the disk's title, the NFO
// window's looks (NfoSettings) and, on the full load, the song catalogue.
//
// User-interface thread only. Never throws and reports nothing: a missing or
// unreadable file, section or key, or a value that is not a number, gives that
// key's default. Most defaults are the control's current value, so a key a file
// leaves out keeps what the previous reading set; the NFO values, "modlist select"
// and the song fields have fixed defaults instead.
#include <QString>

namespace quiltmark {

class TForm1;

// Reads the settings file at `path` (its name matched without regard to case) into
// `form`'s controls, process_state().nfo_settings and process_state().highlight_list,
// in the fixed order of the file's keys.
// full_load true (start-up): also reads the songs of section "MODs" into
//   process_state().catalogue (created if absent) and lists them.
// full_load false (skin reload): keeps the catalogue, lists it again for the new
//   font and size, and selects the entry of the song started last (the list's Tag).
// A missing "title.left" leaves the title where it is.
void read_general_settings(TForm1& form, const QString& path, bool full_load);

// Same on TForm1::instance(); does nothing when no main window exists.
void read_general_settings(const QString& path, bool full_load);

} // namespace quiltmark
