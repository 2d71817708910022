/*
 * Finds files by walking a path one component at a time, listing a directory only where the exact
 * name is missing. resolve_nocase does the walking; the other two functions prepare its arguments
 * or test its result. Nothing is cached, so each call looks at the file system afresh.
 */
#include "platform/file_lookup.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace quiltmark {

namespace {

QStringList split_components(const QString& relative)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    return relative.split(separators, Qt::SkipEmptyParts);
}

// A folder given with its separator at the end ('/', or on Windows a backslash,
// as add_backslash leaves it) takes no second one.
QString join(const QString& folder, const QString& name)
{
    // Adding a '/' to an empty folder would turn a relative path into an absolute one.
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

QString resolve_nocase(const QString& base_folder, const QString& relative)
{
    QString current = base_folder;
    const QStringList parts = split_components(relative);
    bool found_all = true;
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        const QString exact = join(current, part);
        // After the first miss the remaining components are appended as given, without further
        // listings: "a/B/c" with no match for B ends as a/B/c under the base.
        if (!found_all || part == QLatin1String("..") || QFileInfo::exists(exact)) {
            current = exact;
            continue;
        }
        const QDir dir(current.isEmpty() ? QStringLiteral(".") : current);
        const QStringList entries =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString match;
        for (const QString& entry : entries) {
            if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty()) {
            found_all = false;
            current = exact;
        } else {
            current = join(current, match);
        }
    }
    return QDir::toNativeSeparators(current);
}

QString resolve_path_nocase(const QString& path)
{
    const QString normal = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // split_components drops the empty part before a leading '/', so the root goes in as the base:
    // "/Tmp/x" becomes "/" and "Tmp/x".
    if (normal.startsWith(QLatin1Char('/')))
        return resolve_nocase(QStringLiteral("/"), normal.mid(1));
    return resolve_nocase(QString(), normal);
}

bool file_exists_nocase(const QString& base_folder, const QString& relative)
{
    return QFileInfo(resolve_nocase(base_folder, relative)).isFile();
}

} // namespace quiltmark
