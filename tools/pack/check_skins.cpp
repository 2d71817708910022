// The skins: "mainskin.ini", "nfoskin.ini" and "exitskin.ini" of every skin
// folder, read with the skin engine's own readers.
#include "kit_checks.h"
#include "outline_faults.h"

#include "platform/error.h"
#include "platform/file_lookup.h"
#include "platform/ini_file.h"
#include "platform/text.h"
#include "skin/commands.h"
#include "skin/hot_area_lines.h"
#include "skin/picture_loader.h"
#include "skin/skin_loader.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cstdint>
#include <optional>

namespace quiltmark {

namespace {

enum class Window { Main, Nfo, Exit };

struct SkinFile {
    const char* name;
    Window window;
};
// Ties each file name to the window it describes. The order is also the order in which one
// folder's files are reported.
constexpr SkinFile kSkinFiles[] = {
    {"mainskin.ini", Window::Main}, {"nfoskin.ini", Window::Nfo}, {"exitskin.ini", Window::Exit}};

const QString kBitmapInfo = QStringLiteral("BITMAPINFO");
const QString kHotAreaInfo = QStringLiteral("HOTAREAINFO");

QString size_text(const QSize& size) { return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()); }

// Each window has its own set of commands, so an id that works in one can be unknown in another.
// The lookups are the skin engine's, not a second list kept here.
bool is_command(Window window, const QString& id)
{
    switch (window) {
    case Window::Main:
        return main_command_for(id) != MainCommand::None;
    case Window::Nfo:
        return nfo_command_for(id) != NfoCommand::None;
    case Window::Exit:
        return exit_command_for(id) != ExitCommand::None;
    }
    return false;
}

// Text for messages only; is_command() decides what is accepted. A new command has to be added
// here as well, or the advice will leave it out. The NFO and goodbye windows share one answer.
QString commands_of(Window window)
{
    return window == Window::Main ? QStringLiteral(
               "BUTTON_QUIT, BUTTON_MUSIC, BUTTON_PREV, BUTTON_NEXT, BUTTON_NFO, "
               "BUTTON_UP, BUTTON_DOWN and BUTTON_MIN")
                                  : QStringLiteral("BUTTON_EXIT");
}

QString window_name(Window window)
{
    switch (window) {
    case Window::Main:
        return QStringLiteral("main window");
    case Window::Nfo:
        return QStringLiteral("NFO window");
    case Window::Exit:
        return QStringLiteral("goodbye window");
    }
    return QString();
}

// One skin description file.
class SkinFileCheck {
public:
    // The file is parsed once, here, and all checks read that one copy. The report is held by
    // reference and must outlive this object. The members ini_ and folder_ are built from the
    // parameter, not from path_.
    SkinFileCheck(const QString& path, const QString& shown, Window window, KitReport& report)
        : path_(path), shown_(shown), window_(window), report_(report), ini_(IniFile::load(path)),
          folder_(skin_folder_of(path))
    {
    }

    // The pictures come before the hot areas because they set window_size_, which the areas are
    // measured against.
    void run()
    {
        if (!check_ini_text(ini_, shown_, report_))
            return;
        // The report is shared by all files, so its total says nothing about this one; the
        // difference does. Warnings do not count.
        const int errors_before = report_.errors();
        pictures();
        hot_areas();
        // Whatever the parts above let through, the skin engine itself must load.
        if (report_.errors() == errors_before) {
            // Only an exception matters here, so the loaded description is dropped. If an error
            // has been reported already, this step is skipped, since the engine would most likely
            // stumble over the same fault again.
            try {
                load_skin_description(path_, HotAreaTable{});
            } catch (const QuiltError& e) {
                report_.error(shown_, QString(), e.message());
            }
        }
    }

private:
    std::optional<QImage> picture(const QString& key, const QString& look);
    void pictures();
    void mask(const QImage& up);
    void key_colour(const QImage& up);
    void jpeg_mask(const QImage& mask, const QString& written);
    void hot_areas();
    void hot_area(int number);

    void error(const QString& place, const QString& text) { report_.error(shown_, place, text); }
    void warning(const QString& place, const QString& text) { report_.warning(shown_, place, text); }

    QString path_;
    QString shown_;
    Window window_;
    KitReport& report_;
    IniFile ini_;
    QString folder_;
    QSize window_size_; // the picture the window takes its size from, once known
};

// Loads one look, or reports exactly one error and returns nothing. The tests go from the key to
// its value, the file and its contents, so the message names the first thing to correct.
std::optional<QImage> SkinFileCheck::picture(const QString& key, const QString& look)
{
    const QString place = ini_place(kBitmapInfo, key);
    const QString advice = QStringLiteral(
        "Name the picture of the %1 look: a BMP file, or a JPEG file whose "
        "name ends in .jpg or .jpeg, in the folder of this file.")
                               .arg(look);
    if (!ini_.has_key(kBitmapInfo, key)) {
        error(place, QStringLiteral("missing. ") + advice);
        return std::nullopt;
    }
    const SkinPictureName name = skin_picture_name(ini_, folder_, key);
    // The joined name starts with the folder, so cutting that off leaves the name as the author
    // wrote it: "/kit/blue/up.bmp" without the 10 characters of "/kit/blue/" is "up.bmp".
    const QString written = name.joined.mid(folder_.size());
    if (written.isEmpty()) {
        error(place, QStringLiteral("empty. ") + advice);
        return std::nullopt;
    }
    if (!QFileInfo(name.resolved).isFile()) {
        error(place, QStringLiteral("\"%1\" not found (letter case does not matter). ").arg(written) + advice);
        return std::nullopt;
    }
    try {
        return load_named_skin_picture(name);
    } catch (const QuiltError& e) {
        // The reader's own message is kept as the reason, and the check goes on with the next
        // picture.
        error(place, QStringLiteral("\"%1\" cannot be read: %2. ").arg(written, e.message()) + advice);
        return std::nullopt;
    }
}

void SkinFileCheck::pictures()
{
    // All three are loaded before any is judged, so one run reports every broken picture.
    const std::optional<QImage> up = picture(QStringLiteral("MouseUpBitmap"), QStringLiteral("normal"));
    const std::optional<QImage> on = picture(QStringLiteral("MouseOnBitmap"), QStringLiteral("hover"));
    const std::optional<QImage> down = picture(QStringLiteral("MouseDownBitmap"), QStringLiteral("pressed"));
    // Without the normal picture there is no size to compare with. window_size_ then stays empty,
    // and hot_area() leaves out its bounds test.
    if (!up)
        return;
    window_size_ = up->size();
    // Pointers, so the optionals are looked at in place. A picture that failed to load is empty
    // here and is passed over, having been reported.
    const std::pair<const char*, const std::optional<QImage>*> others[] = {
        {"MouseOnBitmap", &on}, {"MouseDownBitmap", &down}};
    for (const auto& [key, other] : others) {
        if (*other && (*other)->size() != up->size())
            warning(ini_place(kBitmapInfo, QLatin1String(key)),
                QStringLiteral("the picture is %1, MouseUpBitmap is %2: a button's looks are copied from the "
                               "same place of each picture. Draw the three pictures at the same size.")
                    .arg(size_text((*other)->size()), size_text(up->size())));
    }
    // Comes last, as a mask may replace the window size set above.
    mask(*up);
}

// Finds out what cuts the window's shape: a mask that loads, or else the key colour when none is
// named or the named file is absent. A mask that exists but cannot be read is an error, with no
// fallback to the key colour.
void SkinFileCheck::mask(const QImage& up)
{
    const QString key = QStringLiteral("MaskBitmap");
    const QString place = ini_place(kBitmapInfo, key);
    const SkinPictureName name = skin_picture_name(ini_, folder_, key);
    const QString written = name.joined.mid(folder_.size());
    if (written.isEmpty()) {
        key_colour(up); // no mask: the window is cut by the colour of the picture's top-left pixel
        return;
    }
    // A name that leads nowhere ends in the same key colour check as no name at all, but with a
    // warning, since the author evidently wanted a mask.
    if (!mask_in_use(name)) {
        warning(place,
            QStringLiteral("\"%1\" not found: the window is cut by the colour of MouseUpBitmap's "
                           "top-left pixel instead. Correct the name, or remove the key.")
                .arg(written));
        key_colour(up);
        return;
    }
    try {
        const QImage mask = load_named_mask(name);
        // From here on the mask decides the window size. With pictures 400 wide and a mask 380
        // wide, a button that ends at x 390 is reported as reaching outside. If loading throws,
        // the pictures' size stays in force.
        window_size_ = mask.size();
        if (mask.size() != up.size())
            warning(place,
                QStringLiteral("the mask is %1, the pictures are %2: the window takes the mask's size, "
                               "so part of the picture and its buttons is lost or the window has an "
                               "empty edge. Draw the mask at the pictures' size.")
                    .arg(size_text(mask.size()), size_text(up.size())));
        // Only JPEG is examined for specks: its lossy compression can shift pure white a little,
        // while a BMP keeps each pixel as saved.
        if (is_jpeg_name(name.joined))
            jpeg_mask(mask, written);
    } catch (const QuiltError& e) {
        error(place,
            QStringLiteral("\"%1\" cannot be read: %2. The mask is a BMP or JPEG picture whose pure "
                           "white pixels are cut out of the window.")
                .arg(written, e.message()));
    }
}

// Looks for places inside the picture that share the colour of the background and would be cut out
// with it. Reached only when no mask is in use.
void SkinFileCheck::key_colour(const QImage& up)
{
    const KeyColourHoles holes = key_colour_holes(up);
    if (holes.count == 0)
        return;
    const QRgb key = up.pixel(0, 0);
    // Cut in the same way as in picture(), to show the name as written in the file.
    const QString written =
        skin_picture_name(ini_, folder_, QStringLiteral("MouseUpBitmap")).joined.mid(folder_.size());
    // Each arg() fills the lowest marker left. The file name has the highest number, %7, and so
    // goes in last; otherwise a name containing something like "%3" would swallow one of the
    // numbers.
    warning(ini_place(kBitmapInfo, QStringLiteral("MouseUpBitmap")),
        QStringLiteral("\"%7\" has %1 pixel(s) of its top-left pixel's colour (red %2, green %3, blue %4, or "
                       "up to 16 steps above) that do not touch its edge, the first at x %5, y %6: without a "
                       "mask they are holes cut through the window. Paint them in another colour, or draw a "
                       "mask.")
            .arg(holes.count)
            .arg(qRed(key))
            .arg(qGreen(key))
            .arg(qBlue(key))
            .arg(holes.first.x())
            .arg(holes.first.y())
            .arg(written));
}

// Counts pixels that were probably meant to be white: 250 in all three colours counts, 255 in all
// three does not, because that one is cut out properly.
void SkinFileCheck::jpeg_mask(const QImage& mask, const QString& written)
{
    const int specks = near_white_pixels(mask);
    if (specks > 0)
        warning(ini_place(kBitmapInfo, QStringLiteral("MaskBitmap")),
            QStringLiteral("\"%2\" has %1 near-white pixel(s) (240 or more in red, green and blue, but not "
                           "pure white) that stay in the window: JPEG noise will leave specks; save the mask "
                           "as BMP.")
                .arg(specks)
                .arg(written));
}

// Lines are numbered from 1, as in the file. A Count of 0 or less checks nothing, and one above
// the limit is reported once and then cut to the limit, so the surplus lines get no messages of
// their own.
void SkinFileCheck::hot_areas()
{
    const std::int32_t count = hot_area_count(ini_);
    if (count > kMaxHotAreas)
        warning(ini_place(kHotAreaInfo, QStringLiteral("Count")),
            QStringLiteral("%1 areas, but a window has at most %2: the lines after %2 are ignored.")
                .arg(count)
                .arg(kMaxHotAreas));
    for (int number = 1; number <= std::min(count, kMaxHotAreas); ++number)
        hot_area(number);
}

// One line can earn several warnings, such as an unknown command and a bad place. The check
// returns early only where the rest would have nothing to work on: no line, no readable numbers or
// no surface.
void SkinFileCheck::hot_area(int number)
{
    const QString place = ini_place(kHotAreaInfo, QString::number(number));
    if (!ini_.has_key(kHotAreaInfo, QString::number(number))) {
        warning(place,
            QStringLiteral("missing, though Count is %1: area %2 is empty and can never be clicked. "
                           "Add the line, or lower Count.")
                .arg(hot_area_count(ini_))
                .arg(number));
        return;
    }
    const QString line = hot_area_line(ini_, number);
    // Declared outside the try block because all later tests use it.
    HotArea area;
    try {
        area = parse_hot_area(line);
    } catch (const QuiltError& e) {
        error(place,
            e.message()
                + QStringLiteral(". Write: command, left, top, width, height (whole numbers), and "
                                 "optionally an empty field and the toggle mode TRUE or FALSE."));
        return;
    }
    // Does not return: the place of the area can be wrong as well.
    if (!is_command(window_, area.id))
        warning(place,
            QStringLiteral("\"%1\" is no command of the %2: clicking it does nothing. The commands "
                           "are %3 (letter case counts).")
                .arg(area.id, window_name(window_), commands_of(window_)));
    // The toggle mode is the seventh field, after an empty sixth, as in
    // "BUTTON_MUSIC,10,10,40,20,,YES". Text there while the parsed area is not toggleable means
    // that the word was not recognised.
    const QString toggle = nth_field(line, 7, QLatin1Char(','));
    if (!toggle.isEmpty() && !area.toggleable)
        warning(place,
            QStringLiteral("toggle mode \"%1\" is neither TRUE nor FALSE: the area is a plain button.").arg(toggle));
    // An area without surface has no part that could lie outside, so the bounds test is left out.
    if (area.width <= 0 || area.height <= 0) {
        warning(place,
            QStringLiteral("the area is %1 x %2 pixels: it can never be clicked. Give it a width and a "
                           "height.")
                .arg(area.width)
                .arg(area.height));
        return;
    }
    // The sums are made in 64 bits, because a left of 2147483647 plus any width would overflow an
    // int. The right edge may touch the border: in a window 400 wide, left 380 with width 20 is
    // inside, with width 21 it is not.
    const bool inside = area.left >= 0 && area.top >= 0 && std::int64_t{area.left} + area.width <= window_size_.width()
        && std::int64_t{area.top} + area.height <= window_size_.height();
    // An empty size means that the normal picture could not be loaded. Every area would then count
    // as outside, so the test is dropped.
    if (!window_size_.isEmpty() && !inside)
        warning(place,
            QStringLiteral("the area (left %1, top %2, %3 x %4) reaches outside the %5 window: the "
                           "part outside can never be clicked.")
                .arg(area.left)
                .arg(area.top)
                .arg(area.width)
                .arg(area.height)
                .arg(size_text(window_size_)));
}

// Why a missing description file matters, and how much.
void report_missing(const QString& shown, const SkinFile& file, bool is_root, bool has_other_skins, KitReport& report)
{
    const QString write = QStringLiteral("Write it (quiltmark-pack --init makes a complete skin to start from).");
    // The branches depend on each other's order. The main window's file is needed in every folder,
    // so it is settled first; for the other two it matters whether the folder is a skin to choose
    // or the root.
    if (file.window == Window::Main) {
        report.error(shown, QString(),
            (is_root ? QStringLiteral("missing: the disk shows no window. ")
                     : QStringLiteral("missing: choosing this skin fails at once. "))
                + write);
    } else if (!is_root) {
        report.error(shown, QString(),
            QStringLiteral("missing: choosing this skin stops at the %1. ").arg(window_name(file.window)) + write);
    } else if (has_other_skins) {
        report.error(shown, QString(),
            QStringLiteral("missing: choosing the skin \"Default\" stops at the %1. ").arg(window_name(file.window))
                + write);
    } else {
        // The one case that is just a warning: a disk with a single skin still works, with a
        // plainer window.
        report.warning(shown, QString(),
            QStringLiteral("missing: the %1 shows its plain designed look, without a skin. ")
                    .arg(window_name(file.window))
                + write);
    }
}

} // namespace

// The first entry is the empty string for the resource folder itself, the others end in a slash: a
// single subfolder "blue" gives "" and "blue/". Both forms can be passed to filePath(). Every
// subfolder counts as a skin, hidden ones too, whether or not it holds skin files.
QStringList skin_folders(const QString& resources)
{
    QStringList folders{QString()};
    // Sorted by name, so that reports come in the same order on each run.
    const QStringList subfolders =
        QDir(resources).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : subfolders)
        folders << name + QLatin1Char('/');
    return folders;
}

// Shortens a path for messages: with resources in "/kit", the file "/kit/blue/mainskin.ini" is
// shown as "blue/mainskin.ini". QDir works with forward slashes, hence the conversion first.
QString shown_name(const QString& resources, const QString& path)
{
    return QDir(resources).relativeFilePath(QDir::fromNativeSeparators(path));
}

// Tries every folder with each of the three files, so one missing or faulty file does not hide the
// state of the others.
void check_skins(const QString& resources, KitReport& report)
{
    const QStringList folders = skin_folders(resources);
    for (const QString& folder : folders) {
        const QString base = QDir(resources).filePath(folder);
        for (const SkinFile& file : kSkinFiles) {
            // Letter case is ignored in the search. The path is also used when no file is found,
            // to name the missing one in the report.
            const QString path = resolve_nocase(base, QLatin1String(file.name));
            const QString shown = shown_name(resources, path);
            // The checker lives for this one file, so no size or setting carries over to the next.
            // The list of folders always contains the root, so more than one entry means that
            // there are other skins.
            if (QFileInfo(path).isFile())
                SkinFileCheck(path, shown, file.window, report).run();
            else
                report_missing(shown, file, folder.isEmpty(), folders.size() > 1, report);
        }
    }
}

} // namespace quiltmark
