/*
 * Does the fingerprint and the tree copy through Qt's file classes instead of system calls. Each
 * walk takes one sorted listing per folder, handles its entries in that order and calls itself for
 * real folders only. The copy stops at the first failure and leaves in place what it has already
 * written.
 */
#include "disk/preview_folder.h"

#include "disk/file_copy.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace quiltmark {

namespace {

// The entries of `folder` but "." and "..", by name; false when it cannot be listed.
bool list_entries(const QString& folder, QFileInfoList& entries)
{
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return false;
    // Hidden and system entries are asked for explicitly, since they would otherwise be missing
    // from both fingerprint and copy. The order by name keeps fingerprints comparable.
    entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    return true;
}

// A link's or junction's own entry: never entered.
bool is_real_folder(const QFileInfo& entry) { return entry.isDir() && !entry.isSymbolicLink() && !entry.isJunction(); }

void add_fingerprint(const QString& folder, const QString& relative, QByteArray& out)
{
    QFileInfoList entries;
    if (!list_entries(folder, entries)) {
        out += "?" + relative.toUtf8() + '\n';
        return;
    }
    for (const QFileInfo& entry : entries) {
        const QString name = relative + entry.fileName();
        // A 12-byte file "a.txt" in "sub", changed 5 seconds after the epoch, gives "sub/a.txt f
        // 12 5000".
        out += name.toUtf8() + ' ' + (entry.isDir() ? "d " : "f ") + QByteArray::number(entry.size()) + ' '
            + QByteArray::number(entry.lastModified().toMSecsSinceEpoch()) + '\n';
        if (is_real_folder(entry))
            add_fingerprint(entry.filePath(), name + QLatin1Char('/'), out);
    }
}

UnpackResult copy_tree(const QString& from, const QString& to)
{
    QFileInfoList entries;
    if (!list_entries(from, entries))
        return UnpackResult::ErrorReading;
    for (const QFileInfo& entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        UnpackResult result = UnpackResult::Done;
        // isDir() also holds for a link to a folder, which therefore becomes an empty folder in
        // the copy.
        if (entry.isDir()) {
            // mkdir returns false for a folder that exists already, so the target must not yet
            // hold one of that name.
            if (!QDir().mkdir(target))
                return UnpackResult::ErrorWriting;
            if (is_real_folder(entry))
                result = copy_tree(entry.filePath(), target);
        } else if (entry.isFile()) {
            result = copy_into_new_file(entry.filePath(), target);
        } else {
            return UnpackResult::ErrorReading; // a dangling link: nothing to copy
        }
        if (result != UnpackResult::Done)
            return result;
    }
    return UnpackResult::Done;
}

} // namespace

QByteArray folder_fingerprint(const QString& folder)
{
    // An empty result means no folder; an existing empty one still gives "/\n".
    if (!QFileInfo(folder).isDir())
        return {};
    QByteArray out = "/\n";
    add_fingerprint(QDir::cleanPath(folder), QString(), out);
    return out;
}

UnpackResult copy_folder_tree(const QString& from, const QString& to)
{
    // Cleaned paths have no trailing separator except at a root, so '/' can be put before each
    // name.
    return copy_tree(QDir::cleanPath(from), QDir::cleanPath(to));
}

} // namespace quiltmark
