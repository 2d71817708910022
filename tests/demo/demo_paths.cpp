/*
 * Lists skin folders and reads window rectangles and hot areas from ini files, next to a fixed
 * table of windows with their sizes and button names.
 */
#include "demo_paths.h"

QStringList skin_folders()
{
    // The empty name comes first and stands for the resource folder itself; skin_path maps it back
    // to that folder.
    QStringList list{QString()};
    const QDir root(resource_folder());
    list += root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return list;
}

QString skin_path(const QString& skin)
{
    return skin.isEmpty() ? resource_folder() : resource_folder() + QLatin1Char('/') + skin;
}

const QList<WindowFacts>& skinned_windows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<WindowFacts> windows = {
        {QStringLiteral("mainskin.ini"), QSize(377, 251),
            {QStringLiteral("BUTTON_QUIT"), QStringLiteral("BUTTON_MUSIC"), QStringLiteral("BUTTON_PREV"),
                QStringLiteral("BUTTON_NEXT"), QStringLiteral("BUTTON_NFO"), QStringLiteral("BUTTON_UP"),
                QStringLiteral("BUTTON_DOWN"), QStringLiteral("BUTTON_MIN")}},
        {QStringLiteral("nfoskin.ini"), QSize(700, 464), {QStringLiteral("BUTTON_EXIT")}},
        {QStringLiteral("exitskin.ini"), QSize(285, 111), {QStringLiteral("BUTTON_EXIT")}},
    };
    return windows;
}

QRect settings_rect(const IniFile& ini, const QString& prefix)
{
    const QString posi = QStringLiteral("Posi");
    // Missing keys give -1, so a rectangle without a width or height is invalid.
    return QRect(ini.read_integer(posi, prefix + QStringLiteral(".left"), -1),
        ini.read_integer(posi, prefix + QStringLiteral(".top"), -1),
        ini.read_integer(posi, prefix + QStringLiteral(".width"), -1),
        ini.read_integer(posi, prefix + QStringLiteral(".height"), -1));
}

#include "platform/text.h"

using namespace quiltmark;

QList<AreaLine> hot_area_lines(const IniFile& skin_file)
{
    const QString section = QStringLiteral("HOTAREAINFO");
    const int count = skin_file.read_integer(section, QStringLiteral("Count"), 0);
    QList<AreaLine> lines;
    const QChar comma = QLatin1Char(',');
    for (int i = 1; i <= count; ++i) {
        // Entries are numbered from 1 to Count. A missing one becomes ID with a zero rectangle, so
        // the list still has Count entries; a missing Count gives an empty list.
        const QString line = skin_file.read_string(section, QString::number(i), QStringLiteral("ID, 0, 0, 0, 0"));
        lines.append({nth_field(line, 1, comma),
            QRect(str_to_int(nth_field(line, 2, comma)), str_to_int(nth_field(line, 3, comma)),
                str_to_int(nth_field(line, 4, comma)), str_to_int(nth_field(line, 5, comma)))});
    }
    return lines;
}
