#pragma once
// Unpacks a ZIP archive into a folder (libzip). Stored folders are recreated,
// existing files overwritten without asking. Entries that would land outside the
// folder (absolute names, ".." components) and symbolic links are skipped
// silently; nothing is ever written outside the folder. An entry whose CRC check
// fails is deleted after unpacking, so it fails where it is used instead of being
// used corrupted.
#include <QString>
#include <functional>

namespace quiltmark {

// Called once for every unpacked file: its name in the archive and whether its CRC
// check passed.
using UnzipEndHandler = std::function<void(const QString& name, bool crc_ok)>;

// An entry unpacked before all others, and what follows as soon as it is written
// whole (the early start loads the music library while the rest is unpacked).
struct FirstEntry {
    QString name;                                     // compared without regard to case
    std::function<void(const QString& path)> written; // not called when it is missing or broken
};

// Returns false when the archive cannot be opened as a ZIP archive (nothing is
// unpacked then). Errors of single entries are dropped. Entries are unpacked in
// the archive's order, `first` (if given and present) before all of them.
bool extract_zip(const QString& archive, const QString& target_folder, const UnzipEndHandler& on_end,
    const FirstEntry* first = nullptr);

// Whether an entry name may be unpacked under a folder: relative, no ".."
// component, no drive or root. Names use '/' or '\' as separators.
bool is_safe_entry_name(const QString& name);

} // namespace quiltmark
