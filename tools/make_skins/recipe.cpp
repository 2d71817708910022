/*
 * Turns a recipe's INI text into the Recipe structure that the drawing code works from. Small
 * helpers read a colour, a number, a comma-separated rectangle or a text item, each with a
 * fallback, so a bad entry costs only its own value and never stops the run. read_recipe fills the
 * look first, then the buttons, then the same set of decorations for each of the three windows.
 * Nothing is checked for sensible ranges here.
 */
#include "tools/make_skins/recipe.h"

#include "platform/ini_file.h"
#include "platform/text.h"

namespace quiltmark {

namespace {

QColor colour(const IniFile& ini, const QString& section, const QString& key, const QColor& fallback)
{
    // A missing key gives an empty text, which is no valid colour, so absent and misspelt colours
    // both end in the fallback.
    const QString text = ini.read_string(section, key, QString());
    const QColor c = QColor::fromString(text);
    return c.isValid() ? c : fallback;
}

int number(const IniFile& ini, const QString& section, const QString& key, int fallback)
{
    return ini.read_integer(section, key, fallback);
}

int field_int(const QString& line, int n, int fallback)
{
    // Fields are counted from 1. The fallback applies whenever no integer can be parsed from the
    // field.
    return parse_integer(nth_field(line, n, QLatin1Char(','))).value_or(fallback);
}

QRect rect_value(const IniFile& ini, const QString& section, const QString& key)
{
    const QString v = ini.read_string(section, key, QString());
    // An absent key yields an empty rectangle, which the decorations take to mean "none".
    if (v.isEmpty())
        return {};
    return QRect(field_int(v, 1, 0), field_int(v, 2, 0), field_int(v, 3, 0), field_int(v, 4, 0));
}

// "<text>,<x>,<y>[,<size>[,<font>]]"
bool text_item(const IniFile& ini, const QString& section, const QString& key, int default_size, TextItem& out)
{
    const QString v = ini.read_string(section, key, QString());
    if (v.isEmpty())
        return false;
    // "Demo,20,30" gives the text "Demo" at (20, 30) with the default size and an empty font,
    // which stands for the look's font.
    out.text = nth_field(v, 1, QLatin1Char(','));
    out.at = QPoint(field_int(v, 2, 0), field_int(v, 3, 0));
    out.size = field_int(v, 4, default_size);
    out.font = nth_field(v, 5, QLatin1Char(','));
    return true;
}

Decorations decorations(const IniFile& ini, const QString& section)
{
    Decorations d;
    const QString size = ini.read_string(section, QStringLiteral("Size"), QString());
    // There is no fallback size: a section without Size yields 0 by 0.
    d.size = QSize(field_int(size, 1, 0), field_int(size, 2, 0));
    const QString tab = ini.read_string(section, QStringLiteral("Tab"), QString());
    if (!tab.isEmpty()) {
        // The key's presence alone switches the tab on; unreadable numbers in it become 0.
        d.has_tab = true;
        d.tab_left = field_int(tab, 1, 0);
        d.tab_width = field_int(tab, 2, 0);
        d.tab_height = field_int(tab, 3, 0);
    }
    d.has_brand = text_item(ini, section, QStringLiteral("Brand"), 8, d.brand);
    // Gaps in the numbering are allowed: Caption1 and Caption3 give a list of two, so an index in
    // the list is not the caption's number.
    for (int i = 1; i <= 9; ++i) {
        TextItem t;
        if (text_item(ini, section, QStringLiteral("Caption%1").arg(i), 7, t))
            d.captions.append(t);
    }
    d.patches = rect_value(ini, section, QStringLiteral("Patches"));
    d.meter = rect_value(ini, section, QStringLiteral("Meter"));
    for (int i = 1; i <= 3; ++i) {
        const QString v = ini.read_string(section, QStringLiteral("Line%1").arg(i), QString());
        if (v.isEmpty())
            continue;
        TextItem t;
        // Lines are parsed here and not by text_item because they carry no x: the second field is
        // the height and the third the size, so "Hello,40,12" gives y 40 and 12 points.
        t.text = nth_field(v, 1, QLatin1Char(','));
        t.at = QPoint(0, field_int(v, 2, 0));
        t.size = field_int(v, 3, 10);
        t.font = nth_field(v, 4, QLatin1Char(','));
        d.lines.append(t);
    }
    const QString hint = ini.read_string(section, QStringLiteral("Hint"), QString());
    d.hint = nth_field(hint, 1, QLatin1Char(','));
    d.hint_y = field_int(hint, 2, 0);
    return d;
}

} // namespace

QColor ButtonLook::fabric_of(const QString& id) const
{
    // find is used since operator[] would insert an entry and cannot be called on a const map.
    const auto it = fabric_for.find(id);
    return it == fabric_for.end() ? fabric : it->second;
}

Recipe read_recipe(const QString& path)
{
    // A missing file would quietly produce a recipe made of defaults, which is why main checks
    // that it exists before calling.
    const IniFile ini = IniFile::load(path);
    Recipe r;
    // Each field's present value is passed as its own fallback below, so the defaults are kept in
    // the structs and a new field needs its default there.
    Look& k = r.look;
    const QString look = QStringLiteral("Look");
    // Any word other than "chamfered", in whatever case, means rounded, and so does a missing key.
    k.outline = ini.read_string(look, QStringLiteral("Outline"), QString())
                    .compare(QLatin1String("chamfered"), Qt::CaseInsensitive)
            == 0
        ? OutlineKind::chamfered
        : OutlineKind::rounded;
    k.corner = number(ini, look, QStringLiteral("Corner"), k.corner);
    k.rim = colour(ini, look, QStringLiteral("Rim"), k.rim);
    k.highlight = colour(ini, look, QStringLiteral("Highlight"), k.highlight);
    k.body_top = colour(ini, look, QStringLiteral("BodyTop"), k.body_top);
    k.body_bottom = colour(ini, look, QStringLiteral("BodyBottom"), k.body_bottom);
    const QString texture = ini.read_string(look, QStringLiteral("Texture"), QStringLiteral("weave")).toLower();
    // Lower-casing above lets "ScanLines" match. An unknown word falls through to weave, the same
    // as a missing key; the seam style below falls back to dashed in the same way.
    k.texture = texture == QLatin1String("scanlines") ? TextureKind::scanlines
        : texture == QLatin1String("none")            ? TextureKind::none
                                                      : TextureKind::weave;
    k.texture_strength = number(ini, look, QStringLiteral("TextureStrength"), k.texture_strength);
    k.seam = colour(ini, look, QStringLiteral("Seam"), k.seam);
    const QString seam = ini.read_string(look, QStringLiteral("SeamStyle"), QStringLiteral("dashed")).toLower();
    k.seam_style = seam == QLatin1String("solid") ? SeamStyle::solid
        : seam == QLatin1String("none")           ? SeamStyle::none
                                                  : SeamStyle::dashed;
    k.seam_inset = number(ini, look, QStringLiteral("SeamInset"), k.seam_inset);
    k.ink = colour(ini, look, QStringLiteral("Ink"), k.ink);
    k.ink_dim = colour(ini, look, QStringLiteral("InkDim"), k.ink_dim);
    k.glow = colour(ini, look, QStringLiteral("Glow"), k.glow);
    k.panel_fill = colour(ini, look, QStringLiteral("PanelFill"), k.panel_fill);
    k.panel_shadow = colour(ini, look, QStringLiteral("PanelShadow"), k.panel_shadow);
    k.panel_light = colour(ini, look, QStringLiteral("PanelLight"), k.panel_light);
    k.font = ini.read_string(look, QStringLiteral("Font"), k.font);
    k.title_font = ini.read_string(look, QStringLiteral("TitleFont"), k.title_font);
    // A negative seed wraps around to a large unsigned number (-1 becomes 4294967295 with 32
    // bits), which still gives the same grain on each run.
    k.seed = static_cast<unsigned>(number(ini, look, QStringLiteral("Seed"), 1));

    ButtonLook& b = r.buttons;
    const QString buttons = QStringLiteral("Buttons");
    b.style = ini.read_string(buttons, QStringLiteral("Style"), QString())
                  .compare(QLatin1String("frame"), Qt::CaseInsensitive)
            == 0
        ? ButtonStyle::frame
        : ButtonStyle::patch;
    b.corner = number(ini, buttons, QStringLiteral("Corner"), b.corner);
    b.fabric = colour(ini, buttons, QStringLiteral("Fabric"), b.fabric);
    // Only the ids listed here are looked up, so a colour for a further command is ignored until
    // its id is added.
    for (const char* id : {"BUTTON_QUIT", "BUTTON_MUSIC", "BUTTON_PREV", "BUTTON_NEXT", "BUTTON_NFO", "BUTTON_UP",
             "BUTTON_DOWN", "BUTTON_MIN", "BUTTON_EXIT"}) {
        // The invalid fallback marks "not given". Such ids stay out of the map, and fabric_of then
        // answers with the common fabric colour.
        const QColor c = colour(ini, buttons, QLatin1String(id), QColor());
        if (c.isValid())
            b.fabric_for[QLatin1String(id)] = c;
    }
    b.hover_light = number(ini, buttons, QStringLiteral("HoverLight"), b.hover_light);
    b.press_dark = number(ini, buttons, QStringLiteral("PressDark"), b.press_dark);
    b.hover_mix = number(ini, buttons, QStringLiteral("HoverMix"), b.hover_mix);

    // The sections share one reader, so a key such as Tab or Meter is accepted in each of them.
    r.main = decorations(ini, QStringLiteral("Main"));
    r.nfo = decorations(ini, QStringLiteral("Nfo"));
    r.exit = decorations(ini, QStringLiteral("Exit"));
    return r;
}

} // namespace quiltmark
