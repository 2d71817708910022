/*
 * Turns a folder tree into text that can be compared to notice changes, and copies such a tree
 * into a folder that exists already. Both walks go through sorted names and descend only where
 * lstat sees a real folder. A link to a folder is thus recorded, or copied as an empty folder, but
 * never entered, so a link that points back up cannot make the recursion endless.
 */
#include "disk/preview_folder.h"

#include "disk/file_copy.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace quiltmark {

namespace {

// The names in `folder` but "." and ".."; false when it cannot be listed.
bool list_names(const QByteArray& folder, std::vector<QByteArray>& names)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; without sorting, an unchanged folder could give two different
    // fingerprints.
    std::sort(names.begin(), names.end());
    return true;
}

bool is_real_folder(const QByteArray& path)
{
    struct stat st { };
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// `relative` is empty or ends in '/', so a name can be appended to it directly.
void add_fingerprint(const QByteArray& folder, const QByteArray& relative, QByteArray& out)
{
    std::vector<QByteArray> names;
    if (!list_names(folder, names)) {
        // An unlistable folder leaves a line such as "?sub/", which tells it apart from an empty
        // one.
        out += "?" + relative + '\n';
        return;
    }
    for (const QByteArray& name : names) {
        const QByteArray path = folder + '/' + name;
        struct stat st { };
        if (::stat(path.constData(), &st) != 0)
            ::lstat(path.constData(), &st); // a dangling link is still an entry
        // The mode is written in decimal: 0100644 appears as 33188. Nanoseconds are not padded, so
        // 5 s and 7 ns give "5.7", fit for comparing but not for reading as a fraction.
        out += relative + name + ' ' + QByteArray::number(static_cast<qulonglong>(st.st_mode)) + ' '
            + QByteArray::number(static_cast<qulonglong>(st.st_ino)) + ' '
            + QByteArray::number(static_cast<qlonglong>(st.st_size)) + ' '
            + QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_sec)) + '.'
            + QByteArray::number(static_cast<qlonglong>(st.st_mtim.tv_nsec)) + '\n';
        if (is_real_folder(path))
            add_fingerprint(path, relative + name + '/', out);
    }
}

UnpackResult copy_tree(const QByteArray& from, const QByteArray& to)
{
    std::vector<QByteArray> names;
    if (!list_names(from, names))
        return UnpackResult::ErrorReading;
    for (const QByteArray& name : names) {
        const QByteArray source = from + '/' + name;
        const QByteArray target = to + '/' + name;
        struct stat st { };
        if (::stat(source.constData(), &st) != 0)
            return UnpackResult::ErrorReading;
        UnpackResult result = UnpackResult::Done;
        if (S_ISDIR(st.st_mode)) {
            // mkdir also fails when the target exists, so nothing is merged into an older folder.
            if (::mkdir(target.constData(), 0700) != 0)
                return UnpackResult::ErrorWriting;
            if (is_real_folder(source))
                result = copy_tree(source, target);
        } else if (S_ISREG(st.st_mode)) {
            result = copy_into_new_file(QFile::decodeName(source), QFile::decodeName(target));
        } else {
            return UnpackResult::ErrorReading; // a device or pipe is nothing a disk carries
        }
        if (result != UnpackResult::Done)
            return result;
    }
    return UnpackResult::Done;
}

QByteArray native(const QString& folder)
{
    QByteArray path = QFile::encodeName(folder);
    // The size check keeps the root: "/tmp//" becomes "/tmp", but "/" stays.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

} // namespace

QByteArray folder_fingerprint(const QString& folder)
{
    const QByteArray root = native(folder);
    struct stat st { };
    if (::stat(root.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    // This fixed first line keeps an empty folder's fingerprint from equalling the empty result
    // for a missing one.
    QByteArray out = "/\n";
    add_fingerprint(root, QByteArray(), out);
    return out;
}

UnpackResult copy_folder_tree(const QString& from, const QString& to) { return copy_tree(native(from), native(to)); }

} // namespace quiltmark
