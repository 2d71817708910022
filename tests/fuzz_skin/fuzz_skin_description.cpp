// Any bytes as a skin description file, in a folder with a few small pictures
// it may name (any letter case, also in a sub-folder): a loaded skin that fits
// together, or QuiltError, never a crash.
#include "platform/error.h"
#include "skin/skin_loader.h"
#include "tests/fuzz_inputs/scratch_folder.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace quiltmark;

namespace {

// Made once and kept for all inputs. It is not cleared between them, because the pictures saved at
// start-up must stay; only the description file is overwritten.
ScratchFolder* scratch = nullptr;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The white pixels go to the top-left and bottom-right corners, so the mask picture has two
// colours while the others are plain.
void save_picture(const QString& name, QSize size, QRgb colour, bool white_corners)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    if (white_corners) {
        picture.setPixel(0, 0, qRgb(255, 255, 255));
        picture.setPixel(size.width() - 1, size.height() - 1, qRgb(255, 255, 255));
    }
    if (!picture.save(scratch->file(name), "BMP"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv); // lives as long as the process
    scratch = new ScratchFolder;
    QDir(scratch->path()).mkdir(QStringLiteral("sub"));
    save_picture(QStringLiteral("up.bmp"), {24, 16}, qRgb(10, 20, 30), false);
    save_picture(QStringLiteral("on.bmp"), {24, 16}, qRgb(40, 50, 60), false);
    save_picture(QStringLiteral("down.bmp"), {24, 16}, qRgb(70, 80, 90), false);
    save_picture(QStringLiteral("mask.bmp"), {20, 18}, qRgb(0, 0, 0), true);
    save_picture(QStringLiteral("sub/Other.BMP"), {3, 2}, qRgb(255, 255, 255), false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Written in lower case but loaded below as "MainSkin.ini", so on a case-sensitive file system
    // the loader has to find it whatever its letter case.
    scratch->write(QStringLiteral("mainskin.ini"), reinterpret_cast<const char*>(data), size);
    // The marker shows whether unused entries are carried over: with an area_count of 3, entry 9
    // must still be "kept"; with 10 or more, it belongs to the new skin and is not compared.
    HotAreaTable previous;
    previous[9].id = QStringLiteral("kept");
    try {
        const LoadedSkin skin = load_skin_description(scratch->file(QStringLiteral("MainSkin.ini")), previous);
        check(skin.area_count >= 0 && skin.area_count <= static_cast<int>(skin.areas.size()));
        for (std::size_t i = static_cast<std::size_t>(skin.area_count); i < skin.areas.size(); ++i)
            check(skin.areas[i].id == previous[i].id);
        // Covers the carried-over entries as well: an area may be switched on only if it is
        // toggleable.
        for (const HotArea& area : skin.areas)
            check(area.id.size() <= 255 && (area.toggleable || !area.toggled_on));
        check(!skin.shown.isNull() && skin.shown.size() == skin.size && !skin.mouse_up.isNull());
        // An empty region needs its own clause, since QRect::contains returns false for a null
        // rectangle.
        check(QRect(QPoint(0, 0), skin.size).contains(skin.region.boundingRect()) || skin.region.isEmpty());
    } catch (const QuiltError&) {
    }
    scratch->assert_only_inside();
    return 0;
}
