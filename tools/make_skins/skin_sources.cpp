/*
 * Turns the ini files of one skin folder into plain structs: picture names and hot areas from a
 * description file, places, colours and title settings from the general one. Each reader loads its
 * file anew, shares no state with the other and returns its result by value, so they can be called
 * in either order. Absent places and colours are not errors; they come back as empty rectangles
 * and invalid colours, which the drawing code has to expect.
 */
#include "tools/make_skins/skin_sources.h"

#include "platform/colour.h"
#include "platform/error.h"
#include "platform/ini_file.h"
#include "platform/text.h"

#include <QDir>

namespace quiltmark {

SkinFileSpec read_skin_file(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    const IniFile ini = IniFile::load(path);
    SkinFileSpec spec;
    const QString info = QStringLiteral("BITMAPINFO");
    spec.mouse_up = ini.read_string(info, QStringLiteral("MouseUpBitmap"), QString());
    spec.mouse_on = ini.read_string(info, QStringLiteral("MouseOnBitmap"), QString());
    spec.mouse_down = ini.read_string(info, QStringLiteral("MouseDownBitmap"), QString());
    spec.mask = ini.read_string(info, QStringLiteral("MaskBitmap"), QString());
    if (spec.mouse_up.isEmpty() || spec.mouse_on.isEmpty() || spec.mouse_down.isEmpty())
        throw QuiltError(path + QStringLiteral(": picture names missing"));

    const QString areas = QStringLiteral("HOTAREAINFO");
    // Without a "Count" key the loop does not run and the area list stays empty.
    const int count = ini.read_integer(areas, QStringLiteral("Count"), 0);
    for (int i = 1; i <= count; ++i) {
        // Lines are numbered from 1. A number without a line takes the default text, which parses
        // to an empty rectangle, so the list still gets one entry per number.
        const QString line = ini.read_string(areas, QString::number(i), QStringLiteral("ID, 0, 0, 0, 0"));
        const QChar comma = QLatin1Char(',');
        HotAreaSpec a;
        a.id = nth_field(line, 1, comma);
        // Fields count from 1 and the id comes first: "BUTTON_NFO,10,20,30,15" gives left 10, top
        // 20, width 30, height 15.
        a.rect = QRect(str_to_int(nth_field(line, 2, comma)), str_to_int(nth_field(line, 3, comma)),
            str_to_int(nth_field(line, 4, comma)), str_to_int(nth_field(line, 5, comma)));
        spec.areas.append(a);
    }
    return spec;
}

namespace {

QColor plain_colour(const IniFile& ini, const QString& key)
{
    // The default of -1 shares the path of negative colour numbers: both give an invalid QColor.
    const std::int32_t n = ini.read_integer(QStringLiteral("Color"), key, -1);
    return n < 0 ? QColor() : colour_from_number(n);
}

QRect place(const IniFile& ini, const QString& prefix)
{
    const QString posi = QStringLiteral("Posi");
    // Each number falls back to 0 by itself, so a missing width or height alone makes the
    // rectangle empty.
    return QRect(ini.read_integer(posi, prefix + QStringLiteral(".left"), 0),
        ini.read_integer(posi, prefix + QStringLiteral(".top"), 0),
        ini.read_integer(posi, prefix + QStringLiteral(".width"), 0),
        ini.read_integer(posi, prefix + QStringLiteral(".height"), 0));
}

} // namespace

GeneralPlaces read_general_places(const QString& folder)
{
    const IniFile ini = IniFile::load(QDir(folder).filePath(QStringLiteral("generell.ini")));
    GeneralPlaces g;
    g.list = place(ini, QStringLiteral("listbox1"));
    g.scroller = place(ini, QStringLiteral("scroller"));
    g.position_bar = place(ini, QStringLiteral("ProgressBar"));
    g.nfo_text = place(ini, QStringLiteral("Memo1"));
    g.title_centre = QPoint(ini.read_integer(QStringLiteral("Posi"), QStringLiteral("title.left"), 0),
        ini.read_integer(QStringLiteral("Posi"), QStringLiteral("title.top"), 0));
    g.scroller_background = plain_colour(ini, QStringLiteral("scroller background"));
    g.list_background = plain_colour(ini, QStringLiteral("modlist background"));
    g.nfo_background = plain_colour(ini, QStringLiteral("NFO Background"));
    g.title_colour = plain_colour(ini, QStringLiteral("title"));
    g.title_text = ini.read_string(QStringLiteral("NFO"), QStringLiteral("title"), QString());
    g.title_font = ini.read_string(QStringLiteral("Font"), QStringLiteral("title"), QString());
    // Size 0 makes paint_title_rules() draw nothing.
    g.title_size = ini.read_integer(QStringLiteral("Font"), QStringLiteral("title size"), 0);
    return g;
}

} // namespace quiltmark
