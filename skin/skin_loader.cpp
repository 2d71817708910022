#include "skin/skin_loader.h"

#include "platform/file_lookup.h"
#include "platform/ini_file.h"
#include "skin/bmp_reader.h"
#include "skin/hot_area_lines.h"
#include "skin/jpeg_reader.h"
#include "skin/picture_loader.h"
#include "skin/region_from_bitmap.h"

#include <QFileInfo>
#include <algorithm>

namespace quiltmark {

namespace {

const QString kBitmapInfo = QStringLiteral("BITMAPINFO");

} // namespace

SkinPictureName skin_picture_name(const IniFile& ini, const QString& folder, const QString& key)
{
    const QString value = ini.read_string(kBitmapInfo, key, QString());
    return {folder + value, resolve_nocase(folder, value)};
}

// The type rule looks at the name as joined; the file opened is the one found.
QImage load_named_skin_picture(const SkinPictureName& name)
{
    return is_jpeg_name(name.joined) ? load_jpeg_file(name.resolved) : load_bmp_file(name.resolved);
}

bool mask_in_use(const SkinPictureName& mask) { return QFileInfo(mask.resolved).isFile(); }

QImage load_named_mask(const SkinPictureName& mask)
{
    return is_jpeg_name(mask.joined) ? load_jpeg_file(mask.resolved)
                                     : load_picture_by_extension(mask.resolved, mask.joined);
}

QString skin_folder_of(const QString& path)
{
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return at >= 0 ? path.left(at + 1) : QString();
}

LoadedSkin load_skin_description(const QString& path, const HotAreaTable& previous)
{
    const IniFile ini = IniFile::load(path);
    const QString folder = skin_folder_of(path);

    LoadedSkin skin;
    skin.mouse_up = load_named_skin_picture(skin_picture_name(ini, folder, QStringLiteral("MouseUpBitmap")));
    skin.mouse_on = load_named_skin_picture(skin_picture_name(ini, folder, QStringLiteral("MouseOnBitmap")));
    skin.mouse_down = load_named_skin_picture(skin_picture_name(ini, folder, QStringLiteral("MouseDownBitmap")));

    HotAreaSet areas = read_hot_areas(ini, previous);
    skin.area_count = areas.area_count;
    skin.areas = std::move(areas.areas);

    const SkinPictureName mask = skin_picture_name(ini, folder, QStringLiteral("MaskBitmap"));
    skin.has_mask = mask_in_use(mask);
    QImage shape_picture;
    if (skin.has_mask) {
        shape_picture = load_named_mask(mask);
        skin.key = 0xFFFFFF;
    } else {
        shape_picture = skin.mouse_up;
        skin.key = colour_ref_from_rgb(skin.mouse_up.pixel(0, 0));
    }
    skin.size = shape_picture.size();
    skin.region = region_from_bitmap(shape_picture, skin.key, kSkinTolerance);
    // The shown picture starts as MouseUp. It shares MouseUp's pixels until the
    // first hot area is painted into it, which gives it its own (QImage copies on
    // write): a skin that is never hovered, or only being switched to, holds one
    // picture less.
    skin.shown = skin.mouse_up;
    return skin;
}

} // namespace quiltmark
