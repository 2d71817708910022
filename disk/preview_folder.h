#pragma once
// A resource folder played as it is, for a skin maker's preview: the folder named
// in QUILTMARK_PREVIEW (quiltmark-pack --preview sets it) takes the place of the
// disk's archive. The player copies it into its own resource folder, as it unpacks
// an archive, and never writes into it.
// Thread rules: reentrant; nothing here needs an application object.
#include "disk/resource_archive.h"

#include <QByteArray>
#include <QString>

namespace quiltmark {

inline constexpr const char* kPreviewVariable = "QUILTMARK_PREVIEW";

// The folder named in QUILTMARK_PREVIEW (an absolute path, cleaned), or empty for
// an ordinary start from the disk's archive.
QString previewed_folder();

// A fingerprint of every file and folder under `folder`: it changes when one is
// added, removed, renamed, replaced or written (size, modification time to the
// nanosecond, inode; on Windows size and time to the millisecond). Files are seen
// through symbolic links, as the packer reads them. Empty for a folder that cannot
// be read.
QByteArray folder_fingerprint(const QString& folder);

// Whether a watched folder has held still long enough to be read: its
// fingerprint the same for at least `quiet_ms` of real time. Looks that come
// close together (a timer that fired late catches up at once) do not make it
// still, so that a file an editor is writing in place is not read half-written.
class FolderStillness {
public:
    // `fingerprint` is what the folder held at `now_ms` (any steady clock in ms).
    FolderStillness(QByteArray fingerprint, qint64 now_ms, qint64 quiet_ms);

    // Notes the folder's `fingerprint` as seen at `now_ms`: true when it has been
    // the same since at least `quiet_ms` before.
    bool still(const QByteArray& fingerprint, qint64 now_ms);

private:
    QByteArray seen_;
    qint64 seen_since_ms_;
    qint64 quiet_ms_;
};

// Copies the files and folders under `from` into the existing folder `to`, as the
// packer would pack them: a symbolic link to a file is copied as the file, one to
// a folder becomes an empty folder. ErrorReading when something of `from` cannot
// be read, ErrorWriting when something cannot be written under `to`; what was
// copied so far stays then (the caller deletes the folder).
UnpackResult copy_folder_tree(const QString& from, const QString& to);

} // namespace quiltmark
