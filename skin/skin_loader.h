#pragma once
// Reading one skin description file ("mainskin.ini", "nfoskin.ini",
// "exitskin.ini") and everything it names, without touching any window:
// SkinnedWindow::loadskin applies the result only when all of it has been read.
//
// Section BITMAPINFO: MouseUpBitmap, MouseOnBitmap, MouseDownBitmap (read in
// this order, each by the skin picture rule), MaskBitmap (optional). Names are
// relative to the description file's folder ('\' and '/' both separate folders)
// and are found without regard to letter case. Section HOTAREAINFO: see
// hot_area_lines.h.
//
// Without a mask (MaskBitmap missing or naming no existing file) the window shows
// MouseUp and is keyed on its top-left pixel. With a mask the window takes the
// mask picture's size and shape (white cut away) and shows a copy of MouseUp
// drawn from the top-left corner. Either way the tolerance is 0x101010.
//
// Errors (QuiltError, the first one met stops the reading): "Cannot open file
// <path>" (a missing description file reads as empty, so its first picture is
// the folder itself), "Bitmap image is not valid", "JPEG error #<n>", "Unknown
// picture file extension (.<ext>)" (mask only), "'<text>' is not a valid integer
// value", "Out of memory" (a picture beyond kMaxPicturePixels).
// Thread rules: reentrant (uses no widget).
#include "platform/ini_file.h"
#include "skin/window_skin.h"

#include <QImage>
#include <QRegion>
#include <QSize>
#include <QString>
#include <cstdint>

namespace quiltmark {

// The main window's skin description in the resource folder.
inline constexpr char kMainSkinFileName[] = "mainskin.ini";

struct LoadedSkin {
    QImage mouse_up;
    QImage mouse_on;
    QImage mouse_down;
    std::int32_t area_count = 0;
    HotAreaTable areas;
    bool has_mask = false;
    std::uint32_t key = 0; // colour reference 0x00BBGGRR the region was cut with
    QSize size;            // the window's and the picture control's size
    QRegion region;        // the window's shape, in window pixels
    QImage shown;          // the picture the window shows (mouse_up, copied on its first change)
};

// Folder part of `path`, ending in its separator ('/' or '\'); empty when `path`
// has no folder part.
QString skin_folder_of(const QString& path);

// A picture named in section BITMAPINFO of a description file.
struct SkinPictureName {
    QString joined;   // folder + the name as written: the picture type rule looks at this
    QString resolved; // the file as found on disk (letter case ignored)
};

// The picture that `key` of BITMAPINFO names (default empty), under `folder`
// (as skin_folder_of gives it).
SkinPictureName skin_picture_name(const IniFile& ini, const QString& folder, const QString& key);
// MouseUp, MouseOn and MouseDown: by the skin picture rule. Throws as above.
QImage load_named_skin_picture(const SkinPictureName& name);
// Whether a named mask is used: it names an existing file.
bool mask_in_use(const SkinPictureName& mask);
// The mask: JPEG by the skin picture rule, else by the general picture reader.
QImage load_named_mask(const SkinPictureName& mask);

// `previous` supplies the table entries above the new Count.
LoadedSkin load_skin_description(const QString& path, const HotAreaTable& previous);

} // namespace quiltmark
