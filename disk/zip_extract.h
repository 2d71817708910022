#pragma once
// Unpacks a ZIP archive into a folder (libzip). Stored folders are recreated,
// existing files overwritten without asking. Entries that would land outside the
// folder (absolute names, ".." components) and symbolic links are skipped
// silently; nothing is ever written outside the folder. An entry whose CRC check
// fails is deleted after unpacking, so it fails where it is used instead of being
// used corrupted.
#include <QString>
#include <functional>
#include <vector>

namespace quiltmark {

// Called once for every unpacked file: its name in the archive and whether its CRC
// check passed.
using UnzipEndHandler = std::function<void(const QString& name, bool crc_ok)>;

// An entry unpacked before all others, and what follows as soon as it is written
// whole (the early start loads the music library from it).
struct FirstEntry {
    QString name;                                     // compared without regard to case
    std::function<void(const QString& path)> written; // not called when it is missing or broken
};

// The order of an unpack that hands its start-up files over early: the `first`
// entries, in this order; then every other entry but those `later` picks, in the
// archive's order; then `before_later`; then the later ones, in the archive's
// order. The folders of the later ones are made with the others, so that a
// listing of folders finds them all. An entry that lands on the file of a first
// one is left out (in the archive's order it would have been replaced anyway);
// entries that land on one file are picked alike, so their order stays.
struct UnpackOrder {
    std::vector<FirstEntry> first;
    std::function<bool(const QString& name)> later; // by the clean name, '/' between folders; empty: none
    std::function<bool()> before_later;             // false leaves the later ones out
};

// Returns false when the archive cannot be opened as a ZIP archive (nothing is
// unpacked then, and `before_later` is not called). Errors of single entries
// are dropped. Without `order` entries are unpacked in the archive's order.
bool extract_zip(const QString& archive, const QString& target_folder, const UnzipEndHandler& on_end,
    const UnpackOrder* order = nullptr);

// Whether an entry name may be unpacked under a folder: relative, no ".."
// component, no drive or root. Names use '/' or '\' as separators.
bool is_safe_entry_name(const QString& name);

} // namespace quiltmark
