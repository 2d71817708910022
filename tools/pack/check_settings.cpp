// The general settings files: "generell.ini" of every skin folder, read with the
// player's INI reader and its lists of keys and songs.
#include "kit_checks.h"

#include "mainwindow/placement_keys.h"
#include "platform/file_lookup.h"
#include "platform/ini_file.h"
#include "platform/text.h"

#include <QDir>
#include <QFileInfo>

namespace quiltmark {

namespace {

const QString kSettingsFile = QStringLiteral("generell.ini");

// The part of the window that a key of "Posi" places.
QString part_placed_by(const QString& key)
{
    // The part before the first dot, in lower case: "ProgressBar.left" gives "progressbar".
    const QString prefix = key.section(QLatin1Char('.'), 0, 0).toLower();
    if (prefix == QLatin1String("listbox1"))
        return QStringLiteral("the song list keeps the place and size it has (at start: its designed ones)");
    if (prefix == QLatin1String("title"))
        return QStringLiteral("the title keeps the place it has (at start: its designed one)");
    if (prefix == QLatin1String("scroller"))
        return QStringLiteral("the scroller keeps the place and size it has (at start: its designed ones)");
    if (prefix == QLatin1String("progressbar"))
        return QStringLiteral("the position bar keeps the place and size it has (at start: its designed ones)");
    // Any prefix not named above ends here, so a new one in placement_keys() needs its own branch
    // or the warning will speak of the NFO panel.
    return QStringLiteral("the NFO window's text panel falls back to 0, 0, 10 x 10");
}

// Goes by the player's own key list, and each key gets at most one warning: either it is absent or
// its value is not a number.
void check_places(const IniFile& ini, const QString& shown, KitReport& report)
{
    const QString section = QStringLiteral("Posi");
    for (const QString& key : placement_keys()) {
        const QString place = ini_place(section, key);
        if (!ini.has_key(section, key))
            report.warning(shown, place,
                QStringLiteral("missing: %1. Add it (pixels of the window's picture).").arg(part_placed_by(key)));
        else if (!parse_integer(ini.read_string(section, key, QString())))
            report.warning(shown, place,
                QStringLiteral("\"%1\" is not a whole number: %2. Write pixels as a whole number.")
                    .arg(ini.read_string(section, key, QString()), part_placed_by(key)));
    }
}

void check_nfo_face(const IniFile& ini, const QString& shown, const QStringList& faces, KitReport& report)
{
    // No known face, nothing to compare: check_dos_font() returns an empty list after warning that
    // the font is missing or unreadable.
    if (faces.isEmpty())
        return;
    // An absent key is judged as if it named "Dos_font".
    const QString face = ini.read_string(QStringLiteral("Font"), QStringLiteral("NFO"), QStringLiteral("Dos_font"));
    if (faces.contains(face, Qt::CaseInsensitive))
        return;
    // Both texts go into one arg() call, which replaces them together, so a percent sign in a face
    // name is not taken for a place marker. Two faces A and B are shown as "A", "B".
    report.warning(shown, ini_place(QStringLiteral("Font"), QStringLiteral("NFO")),
        QStringLiteral("\"%1\" is not the face of dos_font.fon (\"%2\"): the NFO text is drawn in "
                       "another font wherever \"%1\" is not installed. Name the face of dos_font.fon.")
            .arg(face, faces.join(QStringLiteral("\", \""))));
}

} // namespace

// Every skin folder has a settings file of its own, but only the one in the root names the songs.
// That is why its absence is an error there and a warning elsewhere.
void check_settings(const QString& resources, const SettingsCheck& check, KitReport& report)
{
    for (const QString& folder : skin_folders(resources)) {
        const bool is_root = folder.isEmpty();
        // The root's folder name is empty, and filePath() then gives the resource folder itself.
        const QString path = resolve_nocase(QDir(resources).filePath(folder), kSettingsFile);
        const QString shown = shown_name(resources, path);
        if (!QFileInfo(path).isFile()) {
            if (is_root)
                report.error(shown, QString(),
                    QStringLiteral("missing: the disk has no songs and its parts keep their designed "
                                   "places. Write it (quiltmark-pack --init writes one with a comment "
                                   "on every key)."));
            else
                report.warning(shown, QString(),
                    QStringLiteral("missing: choosing this skin keeps the colours, fonts and places of "
                                   "the skin shown before and puts the NFO text panel back to 0, 0, "
                                   "10 x 10. Copy the disk's generell.ini here and change it."));
            continue;
        }
        const IniFile ini = IniFile::load(path);
        // A file whose text is already refused is not examined further, but the remaining folders
        // still are.
        if (!check_ini_text(ini, shown, report))
            continue;
        check_places(ini, shown, report);
        check_nfo_face(ini, shown, check.dos_font_faces, report);
        // check_songs() gets the same check data, so it must not run for the other folders, whose
        // files are read for places and faces only.
        if (is_root)
            check_songs(ini, shown, check, report);
    }
}

} // namespace quiltmark
