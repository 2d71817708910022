#pragma once
// The parts of the resource folder check (kit_check.h), one file each.
#include "disk_target.h"
#include "kit_report.h"

#include <QString>
#include <QStringList>

namespace quiltmark {

class IniFile;

// The skins of a resource folder: "" for the folder itself, then every
// sub-folder's name followed by '/'.
QStringList skin_folders(const QString& resources);

// The name of `path` as the user knows it: relative to the resource folder.
QString shown_name(const QString& resources, const QString& path);

class IniFile;

// Whether the bytes of an INI file read as text (UTF-8 or Windows-1252); reports
// what else they are under the file's name `shown`. False: the file's keys cannot
// be read at all, and checking them would only add noise.
bool check_ini_text(const IniFile& ini, const QString& shown, KitReport& report);

// The three skin description files of every skin, their pictures and hot areas.
void check_skins(const QString& resources, KitReport& report);

// The Linux music library, bound and started as the player does, kept loaded
// while the object lives so that songs can be tried.
class LibraryTrial {
public:
    // Whose faults a library's faults are: the disk's (the Linux disk carries
    // it: each is an error under the library's name), or only the trial's (a
    // library that tries the Windows disk's songs: one warning that the songs
    // were not tried).
    enum class Faults { Reported, Quiet };

    // Loads `path` (empty: there is none), what the disk carries as its
    // `library` or, for a Windows disk, the same library built for Linux.
    LibraryTrial(const QString& resources, const MusicLibraryChoice& library, const QString& path, Faults faults,
        KitReport& report);
    ~LibraryTrial();
    LibraryTrial(const LibraryTrial&) = delete;
    LibraryTrial& operator=(const LibraryTrial&) = delete;

    // The library is bound and started: songs can be tried.
    bool ready() const { return started_; }
    // Whether the library loads the module file at `path`.
    bool accepts(const QString& path) const;

private:
    bool loaded_ = false;
    bool started_ = false;
};

// The names of the music library's 23 entry points ("BASSMOD_GetVersion" ...).
QStringList music_library_entry_points();

// The Windows disk's music library (the folder's own, or the build's in place
// of a Linux one): a 64-bit Windows library with the 23 entry points.
void check_windows_library(const QString& resources, const MusicLibraryChoice& library, KitReport& report);

// Names of the resource folder, of the songs of [MODs] and of the files in
// `files_folder` (empty: not looked at) that Windows cannot hold, or that are
// one file there: errors for the Windows disk where they stop it or silence a
// song, else warnings.
void check_windows_names(const QString& resources, const QString& files_folder, DiskTarget target, KitReport& report);

// The disk file's name: a Windows disk that does not end in ".exe" does not start
// by a double-click there; a Linux disk that does was most likely meant to be the
// Windows one.
void check_disk_name(const QString& output, DiskTarget target, KitReport& report);

// The face names of "dos_font.fon", or empty when it is missing or unreadable
// (warned about). The font stays in the font table until the process ends.
QStringList check_dos_font(const QString& resources, KitReport& report);

struct SettingsCheck {
    QString files_folder; // empty: the songs' files are not looked for
    const LibraryTrial* library = nullptr;
    QStringList dos_font_faces;             // empty: the NFO face is not compared
    Severity silent_disk = Severity::Error; // a disk none of whose songs plays
};

// The songs of [MODs] of the disk's own "generell.ini" (shown as `shown`): gaps
// in their numbering, their files in Files/, whether any of them plays.
void check_songs(const IniFile& ini, const QString& shown, const SettingsCheck& check, KitReport& report);

// "generell.ini" of every skin: the places of [Posi], the NFO face, and for the
// folder itself the songs of [MODs].
void check_settings(const QString& resources, const SettingsCheck& check, KitReport& report);

// Files of the folder that the disk never reads: warned about with their size.
// Run last: after an error only files of a known kind (backups, drawing
// programs' files, file managers' notes) are named.
void check_unused_files(const QString& resources, KitReport& report);

// The NFO text: present, named as the player looks for it, and code page 437
// rather than UTF-8.
void check_nfo(const QString& nfo_file, KitReport& report);

} // namespace quiltmark
