#include "mainwindow/general_settings.h"

#include "controls/flat_hint.h"
#include "controls/flat_list_box.h"
#include "controls/position_bar.h"
#include "controls/scrolling_text.h"
#include "controls/text_label.h"
#include "mainwindow/song_list.h"
#include "mainwindow/tform1.h"
#include "platform/file_lookup.h"
#include "platform/fonts.h"
#include "platform/ini_file.h"
#include "player/process_state.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace quiltmark {

namespace {

// Places and sizes are kept inside what Qt's geometry arithmetic handles safely.
constexpr std::int64_t kMaxCoordinate = 16777215; // QWIDGETSIZE_MAX
// Applied before the conversion to pixels, so a huge size in the file cannot ask for a huge font.
constexpr int kMaxFontPoints = 10000;

// Takes 64 bits so that a caller can do its arithmetic first and clamp the result; what comes back
// fits an int.
int clamp_coordinate(std::int64_t value)
{
    return static_cast<int>(std::clamp(value, -kMaxCoordinate, kMaxCoordinate));
}

// The font `font` with the face `name` at `points` (pixels at 96 dpi, as make_font).
// A negative size counts by its magnitude, 0 keeps the font's size.
QFont with_face_and_size(QFont font, const QString& name, int points)
{
    font.setFamily(name);
    // Widened before the sign is turned, because the magnitude of INT_MIN does not fit an int. -12
    // counts as 12, and INT_MIN becomes 2147483648, which the next step cuts to 10000.
    const std::int64_t magnitude = points < 0 ? -std::int64_t{points} : points; // also for INT_MIN
    const int pixels = font_points_to_pixels(static_cast<int>(std::min<std::int64_t>(magnitude, kMaxFontPoints)));
    // QFont refuses a pixel size of zero or less, so the call is left out and the copied size
    // stands.
    if (pixels > 0)
        font.setPixelSize(pixels);
    return font;
}

// Reads the settings in the order of the file's keys: colours, fonts, the disk's
// title, places and sizes, then the songs. `ini` is the whole file.
class SettingsReader {
public:
    SettingsReader(TForm1& form, const IniFile& ini) : form_(form), ini_(ini) { }

    void colours();
    void fonts();
    void disk_title();
    void places();
    void songs(bool full_load);

private:
    std::int32_t integer(const char* section, const QString& key, std::int64_t fallback) const
    {
        return ini_.read_integer(QLatin1String(section), key,
            static_cast<std::int32_t>(std::clamp<std::int64_t>(fallback, INT32_MIN, INT32_MAX)));
    }
    QString text(const char* section, const QString& key, const QString& fallback) const
    {
        return ini_.read_string(QLatin1String(section), key, fallback);
    }
    // Whether `key` holds a number (both fallbacks lose against a present value).
    bool has_number(const char* section, const QString& key) const
    {
        return ini_.read_integer(QLatin1String(section), key, 0) == ini_.read_integer(QLatin1String(section), key, 1);
    }
    // Places and sizes are picture pixels of the main skin; the window lays its
    // parts out in its own pixels (skinned_window.h, scale). A key left out keeps
    // the part where it is.
    const PictureScale& scale() const { return form_.skinned.scale(); }
    std::int32_t place(const QString& key, int now) const
    {
        return scale().window_start(integer("Posi", key, scale().picture_start(now)));
    }
    // A size of a part that begins at `start` (window pixels), its far edge placed.
    std::int64_t extent(const QString& key, int start, int now) const
    {
        if (scale().one_to_one())
            return integer("Posi", key, now);
        const int first = scale().picture_start(start);
        const std::int64_t size = integer("Posi", key, scale().picture_end(start + now) - first);
        return std::int64_t{scale().window_end(clamp_coordinate(first + size))} - start;
    }
    void place_left(QWidget& w, const QString& key) { w.move(clamp_coordinate(place(key, w.x())), w.y()); }
    void place_top(QWidget& w, const QString& key) { w.move(w.x(), clamp_coordinate(place(key, w.y()))); }
    void size_height(QWidget& w, const QString& key)
    {
        w.resize(w.width(), clamp_coordinate(std::max<std::int64_t>(extent(key, w.y(), w.height()), 0)));
    }
    void size_width(QWidget& w, const QString& key)
    {
        w.resize(clamp_coordinate(std::max<std::int64_t>(extent(key, w.x(), w.width()), 0)), w.height());
    }

    TForm1& form_;
    // Held by reference, so the file object must outlive the reader.
    const IniFile& ini_;
    // The list's top and height as the file gives them, before any clamping. places() sets both
    // and songs() uses them to fit the list, so songs() must run after places().
    int list_placed_top_ = 0;
    int list_target_height_ = 0;
};

void SettingsReader::colours()
{
    FlatListBox& list = *form_.ListBox1;
    TextLabel& title = *form_.title;
    ScrollingText& scrl = *form_.scrl;
    PositionBar& bar = *form_.ProgressBar1;
    NfoSettings& nfo = process_state().nfo_settings;

    // "modlist" keys are the song list's, "scroller" the scrolling text's, "posbar"
    // the three colours of the position bar's gradient, from left to right.
    title.setFontColor(integer("Color", QStringLiteral("title"), title.fontColor()));
    // One key colours both the item area and the control itself.
    const ColourNumber background = integer("Color", QStringLiteral("modlist background"), list.color());
    list.setPartColour(FlatListBox::ColorItemsRect, background);
    list.setColor(background);
    list.setPartColour(FlatListBox::ColorItemsSelect, integer("Color", QStringLiteral("modlist select"), 16777215));
    // Read after the item background has been set: without a border key the border takes the
    // background's colour from this same file, not the former border colour.
    list.setPartColour(
        FlatListBox::ColorBorder, integer("Color", QStringLiteral("modlist border"), list.colorItemsRect()));
    const ColourNumber list_text = integer("Color", QStringLiteral("modlist"), list.fontColor());
    list.setFontColor(list_text);
    list.setPartColour(FlatListBox::ColorArrow, list_text);

    // The hint windows follow the list's colours.
    FlatHint& hint = *form_.FlatHint1;
    // These are read back from the list, so they must follow its colour settings above. The
    // selection colour serves three parts of the hint, and only the border follows the list's
    // border.
    hint.setPartColour(FlatHint::ColorArrow, list.colorItemsSelect());
    hint.setPartColour(FlatHint::ColorArrowBackground, list.colorItemsSelect());
    hint.setPartColour(FlatHint::ColorBackground, list.colorItemsSelect());
    hint.setPartColour(FlatHint::ColorBorder, list.colorBorder());

    scrl.setBackgroundColor(integer("Color", QStringLiteral("scroller background"), scrl.backgroundColor()));
    scrl.setFontColor(integer("Color", QStringLiteral("scroller"), scrl.fontColor()));
    nfo.colour = integer("Color", QStringLiteral("NFO"), 16777215);
    nfo.background = integer("Color", QStringLiteral("NFO Background"), 0);
    // The number is written in decimal: without an "NFO" key the colour is 16777215 and the text
    // becomes "Quilt;16777215".
    process_state().highlight_list = QStringLiteral("Quilt;") + QString::number(nfo.colour);

    bar.setBarColor1(integer("Color", QStringLiteral("posbar1"), bar.barColor1()));
    bar.setBarColor2(integer("Color", QStringLiteral("posbar2"), bar.barColor2()));
    bar.setBarColor3(integer("Color", QStringLiteral("posbar3"), bar.barColor3()));
    // The bar has no background key of its own. It takes the scroller's, which therefore has to be
    // set first.
    bar.setBackgroundColor(scrl.backgroundColor());
}

void SettingsReader::fonts()
{
    TextLabel& title = *form_.title;
    FlatListBox& list = *form_.ListBox1;
    ScrollingText& scrl = *form_.scrl;
    NfoSettings& nfo = process_state().nfo_settings;

    // Face and size are separate keys, each falling back to the title's present font, so a file
    // may change one and keep the other.
    const QString title_face = text("Font", QStringLiteral("title"), title.font().family());
    const int title_size = integer("Font", QStringLiteral("title size"), font_points(title.font()));
    title.setFont(with_face_and_size(title.font(), title_face, title_size));
    title.fitToCaption();

    const QString list_face = text("Font", QStringLiteral("modlist"), list.font().family());
    const int list_size = integer("Font", QStringLiteral("modlist size"), font_points(list.font()));
    list.setFont(with_face_and_size(list.font(), list_face, list_size));

    nfo.font_name = text("Font", QStringLiteral("NFO"), QStringLiteral("Dos_font"));
    nfo.font_size = integer("Font", QStringLiteral("NFO size"), 9);

    const QString scroller_face = text("Font", QStringLiteral("scroller"), scrl.font().family());
    const int scroller_size = integer("Font", QStringLiteral("scroller size"), font_points(scrl.font()));
    scrl.setFont(with_face_and_size(scrl.font(), scroller_face, scroller_size));
    scrl.rebuild();
}

// Besides the caption, this pass gives the hint window the list's font and text colour and
// switches the list's scroll bars off. It must run after colours() and fonts(), or the hint would
// keep the look of the previous skin.
void SettingsReader::disk_title()
{
    TextLabel& title = *form_.title;
    FlatListBox& list = *form_.ListBox1;
    title.setCaption(text("NFO", QStringLiteral("title"), title.caption()));

    form_.FlatHint1->setFont(list.font());
    form_.FlatHint1->setFontColor(list.fontColor());
    list.setScrollBars(false);
}

void SettingsReader::places()
{
    FlatListBox& list = *form_.ListBox1;
    TextLabel& title = *form_.title;
    ScrollingText& scrl = *form_.scrl;
    PositionBar& bar = *form_.ProgressBar1;
    NfoSettings& nfo = process_state().nfo_settings;

    // "listbox1" is the song list, "ProgressBar" the position bar, "Memo1" the NFO
    // window's text area.
    place_left(list, QStringLiteral("listbox1.left"));
    list_placed_top_ = place(QStringLiteral("listbox1.top"), list.y());
    list.move(list.x(), clamp_coordinate(list_placed_top_));
    list_target_height_ = static_cast<int>(std::clamp<std::int64_t>(
        extent(QStringLiteral("listbox1.height"), list.y(), list.height()), INT32_MIN, INT32_MAX));
    list.resize(list.width(), clamp_coordinate(std::max(list_target_height_, 0)));
    size_width(list, QStringLiteral("listbox1.width"));

    // title.left holds the title's horizontal centre. Without it the title stays put.
    if (has_number("Posi", QStringLiteral("title.left"))) {
        const std::int64_t centre = scale().to_window(integer("Posi", QStringLiteral("title.left"), 0));
        title.move(clamp_coordinate(centre - title.captionWidth() / 2), title.y());
    }
    place_top(title, QStringLiteral("title.top"));

    place_left(scrl, QStringLiteral("scroller.left"));
    place_top(scrl, QStringLiteral("scroller.top"));
    size_height(scrl, QStringLiteral("scroller.height"));
    size_width(scrl, QStringLiteral("scroller.width"));
    if (scrl.width() / 2 < scrl.edgeFadeWidth())
        scrl.setEdgeFadeWidth(scrl.width() / 2);

    place_left(bar, QStringLiteral("ProgressBar.left"));
    place_top(bar, QStringLiteral("ProgressBar.top"));
    size_height(bar, QStringLiteral("ProgressBar.height"));
    size_width(bar, QStringLiteral("ProgressBar.width"));

    nfo.left = integer("Posi", QStringLiteral("Memo1.left"), 0);
    nfo.top = integer("Posi", QStringLiteral("Memo1.top"), 0);
    nfo.height = integer("Posi", QStringLiteral("Memo1.height"), 10);
    nfo.width = integer("Posi", QStringLiteral("Memo1.width"), 10);
}

void SettingsReader::songs(bool full_load)
{
    FlatListBox& list = *form_.ListBox1;

    std::optional<SongCatalogue> read; // the songs' list, read on a full load only
    if (full_load)
        read = read_song_catalogue(ini_);
    // On a skin reload nothing was read, and the entries already in the list give the count.
    const int count = read ? read->count() : list.count();

    list.setTransparentMode(
        ini_.read_bool(QStringLiteral("Misc"), QStringLiteral("trans"), true) // list drawn over the skin unless trans=0
            ? TransparentMode::Always
            : TransparentMode::None);
    // The list is fitted to the expected number of songs before its entries are filled in, which
    // is why the count is worked out beforehand.
    fit_song_list(list, count, list_placed_top_, list_target_height_); // list placed and sized for its songs

    ProcessState& state = process_state();
    if (read) { // a full load replaces the catalogue; a skin switch keeps the selection
        list.clearItems();
        state.catalogue = std::move(*read);
    } else {
        // The tag is the index of the song started last. It is checked against the entries the
        // list holds now: a tag of 7 in a list of 5 selects nothing.
        const int tag = list.tag();
        list.setItemIndex(tag >= 0 && tag < list.count() ? tag : -1);
    }

    // Stands in when no full load has created a catalogue yet, so the filling gets a valid
    // reference. It is static and stays empty.
    static const SongCatalogue no_songs;
    fill_song_list(list, state.catalogue ? *state.catalogue : no_songs); // the list's entries from the catalogue
    shrink_song_list(list, list_target_height_);                         // list shortened to its target height
}

} // namespace

void read_general_settings(TForm1& form, const QString& path, bool full_load)
{
    const IniFile ini = IniFile::load(resolve_path_nocase(path));
    // The reader refers to the file object above, so both stay in this scope until the last pass
    // has run.
    SettingsReader reader(form, ini);
    reader.colours();
    reader.fonts();
    reader.disk_title();
    reader.places();
    reader.songs(full_load);
}

void read_general_settings(const QString& path, bool full_load)
{
    if (TForm1* form = TForm1::instance())
        read_general_settings(*form, path, full_load);
}

} // namespace quiltmark
