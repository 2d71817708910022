/*
 * Copies the kit from the program's embedded Qt resources to disk. Files under the resources/
 * prefix go into the target folder without that prefix, the rest into its parent. The target is
 * checked before the first write; a failure after that leaves the files copied so far in place,
 * listed in the result.
 */
#include "starter_kit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quiltmark {

namespace {

const QString kKitRoot = QStringLiteral(":/starter_kit/");
const QString kResources = QStringLiteral("resources/");

bool copy_out(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly) || !QDir().mkpath(QFileInfo(to).path()))
        return false;
    // QSaveFile puts the data under the final name only on commit, so a failed copy leaves no
    // partial file there.
    QSaveFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(in.readAll()) == in.size() && out.commit();
}

// Every file of the kit, relative to its root ("resources/mainskin.ini", "Quiltmark.nfo").
QStringList kit_files()
{
    QStringList names;
    QDirIterator it(kKitRoot, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next().mid(kKitRoot.size());
    // Sorting fixes the order of writing and of the lists in the result.
    names.sort();
    return names;
}

} // namespace

InitResult write_starter_kit(const QString& folder)
{
    InitResult result;
    const QStringList names = kit_files();
    if (!names.contains(kResources + QStringLiteral("mainskin.ini"))) {
        result.error = QStringLiteral("this packer was built without its starter kit");
        return result;
    }
    // cleanPath drops a trailing slash; with "demo/" the parent would otherwise come out as demo
    // itself.
    const QFileInfo target(QDir::cleanPath(folder));
    // Hidden and system entries count too, so a folder holding just a dotfile is not empty.
    const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    if (target.exists() && (!target.isDir() || !QDir(target.filePath()).isEmpty(all))) {
        result.error = QStringLiteral("%1 exists already and is not an empty folder: name a new folder").arg(folder);
        return result;
    }
    // For the target /a/demo, "resources/mainskin.ini" becomes /a/demo/mainskin.ini and
    // "Quiltmark.nfo" becomes /a/Quiltmark.nfo.
    const QDir resources(target.absoluteFilePath());
    const QDir beside(target.absolutePath());
    for (const QString& name : names) {
        const bool in_resources = name.startsWith(kResources);
        const QString to = in_resources ? resources.filePath(name.mid(kResources.size())) : beside.filePath(name);
        // Only the parent folder needs this test, as the target was found missing or empty above.
        if (!in_resources && QFileInfo::exists(to)) {
            result.kept << to;
            continue;
        }
        if (!copy_out(kKitRoot + name, to)) {
            result.error = QStringLiteral("cannot write %1").arg(to);
            return result;
        }
        result.written << to;
    }
    result.ok = true;
    return result;
}

} // namespace quiltmark
