// The songs of [MODs] in the disk's own "generell.ini": their numbering, their
// module files in Files/ and whether the music library plays them.
#include "kit_checks.h"

#include "platform/file_lookup.h"
#include "platform/ini_file.h"
#include "player/song_catalogue.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <set>

namespace quiltmark {

namespace {

// Checks the numbered song entries of one INI file and reports what would keep songs from being
// listed or heard. check_songs reads the catalogue first and hands its song count to
// check_numbering, which looks for entries stranded behind the first gap. Then it tests each
// listed song's module file, on disk and, if a library was given, against that library. Two
// counters gathered on the way decide at the end whether nothing at all can be played. Findings go
// to the KitReport passed in; nothing is returned.
const QString kSongs = QStringLiteral("MODs");

// What a song numbered past the list's end is known by: its title, else its file.
QString song_label(const IniFile& ini, int number)
{
    // The multi-argument arg() calls below fill both places in one pass, so a title or file name
    // that itself contains "%1" comes out unchanged.
    const QString n = QString::number(number);
    const QString title = ini.read_string(kSongs, QStringLiteral("name") + n, QString());
    if (!title.isEmpty())
        return QStringLiteral("song %1 \"%2\"").arg(n, title);
    const QString file = ini.read_string(kSongs, QStringLiteral("file") + n, QString());
    if (!file.isEmpty())
        return QStringLiteral("song %1 (file%1=%2)").arg(n, file);
    return QStringLiteral("song %1").arg(n);
}

// The list ends at the first number without a name: songs numbered after that
// gap are never listed.
void check_numbering(const IniFile& ini, const QString& shown, int count, KitReport& report)
{
    // At most nine digits are taken, so toInt() cannot overflow, and a leading zero does not
    // match: "name3" and "FILE12" count, "name0" and "name03" do not.
    static const QRegularExpression numbered(
        QStringLiteral("^(name|author|file|scroller)([1-9][0-9]{0,8})$"), QRegularExpression::CaseInsensitiveOption);
    const int gap = count + 1;
    // With name1, name2, file4 and name5 the count is 2 and the gap 3, so this becomes {4, 5}. A
    // set keeps the numbers ascending and holds a song once even when both its name and its file
    // are given.
    std::set<int> beyond; // the numbers from the gap on that hold a value
    for (const QString& key : ini.keys(kSongs)) {
        const QRegularExpressionMatch match = numbered.match(key);
        const int number = match.hasMatch() ? match.captured(2).toInt() : 0;
        // The gap itself is included: a file3 without a name3 is also a song the list drops. Keys
        // with a blank value are left out.
        if (number >= gap && !ini.read_string(kSongs, key, QString()).isEmpty())
            beyond.insert(number);
    }
    if (beyond.empty())
        return;
    QStringList lost;
    for (const int number : beyond)
        lost << song_label(ini, number);
    report.warning(shown, ini_place(kSongs, QStringLiteral("name%1").arg(gap)),
        QStringLiteral("missing, so the song list ends after song %1: %2 %3 not listed and never "
                       "played. Number the songs 1, 2, 3, ... without a gap.")
            .arg(count)
            .arg(lost.join(QStringLiteral(", ")), lost.size() == 1 ? QStringLiteral("is") : QStringLiteral("are")));
}

} // namespace

void check_songs(const IniFile& ini, const QString& shown, const SettingsCheck& check, KitReport& report)
{
    const SongCatalogue songs = read_song_catalogue(ini);
    // Runs before the empty-list return below, so a list that starts at name2 gets both the
    // warning that names song 2 and the error about name1.
    check_numbering(ini, shown, songs.count(), report);
    if (songs.count() == 0) {
        report.error(shown, ini_place(kSongs, QStringLiteral("name1")),
            QStringLiteral("no songs: the list is empty and nothing plays. Add name1=<title> and "
                           "file1=<module file in Files/>, then name2, file2, ... (the list ends at "
                           "the first number without a name)."));
        return;
    }
    // Without a files folder only the list itself can be checked.
    if (check.files_folder.isEmpty())
        return;
    const QString folder = QDir::toNativeSeparators(check.files_folder);
    // The caller sets through check.silent_disk how a disk without any playable song is reported;
    // a single silent song is a plain warning.
    const auto silent_disk = [&](const QString& place, const QString& text) {
        report.add(check.silent_disk, shown, place, text);
    };
    if (!QFileInfo(check.files_folder).isDir()) {
        silent_disk(ini_place(kSongs, QStringLiteral("file1")),
            QStringLiteral("there is no folder %1, so no song plays: the disk starts silent. Put the "
                           "modules there.")
                .arg(folder));
        return;
    }
    int missing = 0;
    int refused = 0;
    for (int i = 0; i < songs.count(); ++i) {
        // The catalogue counts from 0, the INI keys from 1: songs.files.at(0) belongs to file1.
        const QString place = ini_place(kSongs, QStringLiteral("file%1").arg(i + 1));
        const QString title = songs.titles.at(i);
        const QString file = songs.files.at(i);
        // A song without a file counts as missing too, so the closing summary lists it among those
        // not found.
        if (file.isEmpty()) {
            ++missing;
            report.warning(shown, place,
                QStringLiteral("song \"%1\" names no module file: it stays silent. Name its file "
                               "in Files/.")
                    .arg(title));
            continue;
        }
        const QString path = resolve_nocase(check.files_folder, file);
        if (!QFileInfo(path).isFile()) {
            ++missing;
            report.warning(shown, place,
                QStringLiteral("\"%1\" is not in %2: song \"%3\" stays silent. Copy the module "
                               "there (letter case does not matter).")
                    .arg(file, folder, title));
        } else if (check.library && !check.library->accepts(path)) {
            // Reached only when a library was given; without one, a file that exists counts as
            // playable.
            ++refused;
            report.warning(shown, place,
                QStringLiteral("the music library refuses \"%1\" (not a module it plays, or cut "
                               "short): song \"%2\" stays silent. Save it again from your tracker "
                               "as MOD or XM.")
                    .arg(file, title));
        }
    }
    // A song raises at most one of the two counters, so the sum reaches the count only when every
    // song fails. Of 3 songs, 1 missing and 1 refused give 2 < 3 and end here; 2 missing and 1
    // refused go on to the summary.
    if (missing + refused < songs.count())
        return;
    QStringList why;
    if (missing > 0)
        why << QStringLiteral("%1 not found in %2").arg(missing).arg(folder);
    if (refused > 0)
        why << QStringLiteral("%1 refused by the music library").arg(refused);
    silent_disk(QStringLiteral("[%1]").arg(kSongs),
        QStringLiteral("none of the %1 song(s) can be played (%2): the disk starts silent and stays so. "
                       "Fix the songs named above.")
            .arg(songs.count())
            .arg(why.join(QStringLiteral(", "))));
}

} // namespace quiltmark
