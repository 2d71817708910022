// Names that differ on Windows: a file or folder whose name no Windows folder can
// hold, and names that differ only in letter case, which are one file there. The
// resource folder is unpacked on the listener's machine, and the songs in Files/
// travel with the disk: the Windows disk needs names Windows takes.
#include "kit_checks.h"

#include "platform/file_lookup.h"
#include "platform/ini_file.h"
#include "player/song_catalogue.h"
#include "windows_names.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace quiltmark {

namespace {

// Gives one spelling per file, so paths can be compared and used as keys: "Files/x/../a.mod" and
// "Files/a.mod" become equal. It works on the text and does not follow symbolic links.
QString normal_path(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The folders of `root` to look into: itself and every folder below it.
QStringList folders_of(const QString& root)
{
    // The root comes first because the iterator yields only what lies below it.
    QStringList folders{root};
    QDirIterator it(
        root, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << it.next();
    return folders;
}

// The entries of `folder` whose names are one on Windows, in groups of two or more.
QList<QStringList> case_twins(const QString& folder)
{
    // Names with the same key land in one group. The map is ordered by key and the entries are
    // read sorted by name, so the findings keep the same order from run to run.
    QMap<QString, QStringList> by_key;
    for (const QString& name :
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        by_key[windows_name_key(name)] << name;
    QList<QStringList> twins;
    for (const QStringList& names : std::as_const(by_key))
        if (names.size() > 1)
            twins << names;
    return twins;
}

// "a", "b" and "c".
QString quoted_list(const QStringList& names)
{
    // Needs at least one name, since takeLast() may not be called on an empty list; the groups of
    // case_twins() hold two or more.
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    // Taking the last name off leaves the part joined by commas: two names give "a" and "b" with
    // no comma, and a single name is returned alone.
    const QString last = quoted.takeLast();
    return quoted.isEmpty() ? last : quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Runs the name checks for one folder and one kind of disk. The kind changes how severe a finding
// is and how it is worded, not which names are examined.
class WindowsNames {
public:
    WindowsNames(const QString& resources, DiskTarget target, KitReport& report)
        : resources_(resources), windows_(target == DiskTarget::Windows), report_(report)
    {
    }

    // Everything under the resource folder is unpacked by the disk at its start.
    void check_resources() const
    {
        // Twins are sought folder by folder, since two names clash only when they share a folder.
        for (const QString& folder : folders_of(resources_)) {
            for (const QString& name :
                QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                const QString problem = windows_name_problem(name);
                if (!problem.isEmpty())
                    report_.add(windows_severity(), shown_name(resources_, QDir(folder).filePath(name)), QString(),
                        QStringLiteral("its name %1, so %2 cannot unpack it%3. Rename it (and what names it).")
                            .arg(problem, windows_disk(), refused()));
            }
            // A group makes a single finding, placed at its first name, however many names it
            // holds.
            for (const QStringList& twins : case_twins(folder))
                report_.add(windows_severity(), shown_name(resources_, QDir(folder).filePath(twins.first())), QString(),
                    QStringLiteral("%1 differ only in letter case: on Windows they are one file, and %2 unpacks "
                                   "only one of them%3. Rename or remove all but one.")
                        .arg(quoted_list(twins), windows_disk(), refused()));
        }
    }

    // The songs of [MODs] and the files of Files/.
    void check_songs(const QString& files_folder) const
    {
        const QString settings = resolve_nocase(resources_, QStringLiteral("generell.ini"));
        const SongCatalogue songs = read_song_catalogue(IniFile::load(settings));
        const QString shown = shown_name(resources_, settings);
        // Several songs may play one file, hence a multi-hash. The indexes count from 0, while the
        // findings show them from 1 as in the settings.
        QMultiHash<QString, int> listed; // a song's file in Files/ -> the songs that play it
        QSet<QString> named;             // files whose name a finding has named already
        static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
        for (int i = 0; i < songs.count(); ++i) {
            const QString file = songs.files.at(i);
            if (file.isEmpty())
                continue;
            // Without a songs folder the path stays empty, but the name written in the settings is
            // still checked below.
            const QString path = files_folder.isEmpty() ? QString() : normal_path(resolve_nocase(files_folder, file));
            if (!path.isEmpty())
                listed.insert(path, i);
            // Both slashes separate, so "a\b//c.mod" is checked as "a", "b" and "c.mod"; the empty
            // part between the doubled slashes is dropped.
            for (const QString& part : file.split(separators, Qt::SkipEmptyParts)) {
                // "." and ".." are steps in a path, not names of files, so they are exempt.
                const QString problem =
                    part == QLatin1String(".") || part == QLatin1String("..") ? QString() : windows_name_problem(part);
                if (problem.isEmpty())
                    continue;
                report_.add(windows_severity(), shown,
                    ini_place(QStringLiteral("MODs"), QStringLiteral("file%1").arg(i + 1)),
                    QStringLiteral("\"%1\" %2, so no file on Windows has that name and song \"%3\" stays silent "
                                   "on %4%5. Rename the module and file%6.")
                        .arg(part, problem, songs.titles.at(i), windows_disk(), refused())
                        .arg(i + 1));
                // Remembered so that the walk through the folder below does not report the same
                // file a second time.
                if (!path.isEmpty())
                    named << path;
                // One finding per song is enough, so the first bad part ends the search.
                break;
            }
        }
        // The remaining checks look at files on disk and need an existing folder.
        if (files_folder.isEmpty() || !QFileInfo(files_folder).isDir())
            return;
        for (const QString& folder : folders_of(files_folder)) {
            for (const QString& name :
                QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
                const QString path = normal_path(QDir(folder).filePath(name));
                const QString problem = windows_name_problem(name);
                if (problem.isEmpty() || named.contains(path))
                    continue;
                // A warning for either kind of disk, unlike the finding for a bad name in the song
                // list, which can be an error.
                report_.warning(QDir::toNativeSeparators(path), QString(),
                    QStringLiteral("its name %1, so it cannot be copied to Windows with the disk's folder. "
                                   "Rename it.")
                        .arg(problem));
            }
            for (const QStringList& twins : case_twins(folder)) {
                QList<int> songs_of_twins;
                // Looks up each twin under the same normalised path that was used when the songs
                // were entered.
                for (const QString& name : twins)
                    songs_of_twins << listed.values(normal_path(QDir(folder).filePath(name)));
                // The hash returns values in no useful order. Sorting puts the songs in list
                // order: indexes 3 and 0 become 0 and 3, shown as file1 and file4.
                std::sort(songs_of_twins.begin(), songs_of_twins.end());
                QStringList played;
                for (const int song : songs_of_twins)
                    played << QStringLiteral("song \"%1\" (file%2)").arg(songs.titles.at(song)).arg(song + 1);
                // Has no full stop, because both branches below continue the sentence.
                const QString text = QStringLiteral(
                    "%1 differ only in letter case: on Windows they are one file, so a copy of the disk's folder "
                    "there keeps only one of them")
                                         .arg(quoted_list(twins));
                const QString first = QDir::toNativeSeparators(QDir(folder).filePath(twins.first()));
                // Twins that no song plays only cost a file in a copy, so they get a warning. Once
                // a song is affected, the severity follows the kind of disk.
                if (played.isEmpty())
                    report_.warning(first, QString(), text + QStringLiteral(". Rename or remove all but one."));
                else
                    report_.add(windows_severity(), first, QString(),
                        text
                            + QStringLiteral(", and %1 may play the wrong module or none on %2%3. Give each song a "
                                             "name of its own.")
                                  .arg(played.join(QStringLiteral(" and ")), windows_disk(), refused()));
            }
        }
    }

private:
    // What stops a Windows disk is only advice while a Linux one is being made.
    Severity windows_severity() const { return windows_ ? Severity::Error : Severity::Warning; }
    QString windows_disk() const
    {
        return windows_ ? QStringLiteral("the Windows disk") : QStringLiteral("the Windows disk of this folder");
    }
    // Begins with a space because the messages put it directly after the preceding word; for a
    // Windows disk it vanishes.
    QString refused() const { return windows_ ? QString() : QStringLiteral(" (quiltmark-pack --windows refuses it)"); }

    QString resources_;
    bool windows_;
    // Held by reference, so the report must outlive this object.
    KitReport& report_;
};

} // namespace

void check_windows_names(const QString& resources, const QString& files_folder, DiskTarget target, KitReport& report)
{
    const WindowsNames names(resources, target, report);
    names.check_resources();
    names.check_songs(files_folder);
}

// Looks only at the last part of the output path, and its findings are warnings, so none of them
// counts as an error.
void check_disk_name(const QString& output, DiskTarget target, KitReport& report)
{
    const QString name = QFileInfo(output).fileName();
    const QString shown = QDir::toNativeSeparators(output);
    // Letter case is ignored, so "DISK.EXE" counts as a Windows program too.
    const bool exe = name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
    if (target == DiskTarget::Linux) {
        if (exe)
            report.warning(shown, QString(),
                QStringLiteral("a Linux disk named like a Windows program, which Windows cannot start. The "
                               "Windows disk is made with --windows; name the Linux disk without \".exe\" "
                               "(quiltmark)."));
        // A Linux disk's name is not held to the Windows naming rules below.
        return;
    }
    if (!exe)
        report.warning(shown, QString(),
            QStringLiteral("the Windows disk's name does not end in \".exe\", so Windows does not start it by "
                           "a double-click. Name it quiltmark.exe."));
    // Independent of the test for ".exe", so one name can bring both warnings.
    const QString problem = windows_name_problem(name);
    if (!problem.isEmpty())
        report.warning(shown, QString(),
            QStringLiteral("its name %1, so it cannot be copied to Windows. Name it quiltmark.exe.").arg(problem));
}

} // namespace quiltmark
