// quiltmark-make-skins: draws the pictures of one skin.
//
//   quiltmark-make-skins <recipe.ini> <skin folder> <output folder>
//                        [<preview folder> [<generell.ini with the songs>]]
//
// <skin folder> holds the skin's committed "mainskin.ini", "nfoskin.ini",
// "exitskin.ini" and "generell.ini"; the pictures they name are written into
// <output folder> (names ending in .jpg or .jpeg as JPEG, all others as 24-bit
// BMP). With a preview folder, each window is also written there as a PNG
// showing the three looks side by side, masked, for looking at; the main
// window's sheet adds a fourth view with the player's controls roughly painted
// in, lettered from the skin's generell.ini and the songs of the given one.
// Runs without a display (Qt's offscreen platform). Exit status 0 on success,
// 1 with a message on standard error otherwise.
#include "platform/qt_notes.h"
#include "tools/make_skins/mock_controls.h"
#include "tools/make_skins/recipe.h"
#include "tools/make_skins/skin_sources.h"
#include "tools/make_skins/windows.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace quiltmark {

namespace {

void save_picture(const QImage& picture, const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString upper = path.toUpper();
    const bool jpeg = upper.endsWith(QLatin1String(".JPG")) || upper.endsWith(QLatin1String(".JPEG"));
    QImageWriter writer(path, jpeg ? "jpeg" : "bmp");
    if (jpeg)
        writer.setQuality(92);
    const QImage image = picture.convertToFormat(QImage::Format_RGB888);
    if (!writer.write(image))
        throw std::runtime_error(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()).toStdString());
}

// The three looks next to each other, with the cut-away parts shown as a checker board.
QImage preview(const SkinPictures& pictures, const QImage& mock)
{
    const QSize s = pictures.up.size();
    const int looks_count = mock.isNull() ? 3 : 4;
    QImage sheet(s.width() * looks_count + 10 * (looks_count - 1), s.height(), QImage::Format_RGB32);
    sheet.fill(QColor(96, 96, 96));
    QPainter p(&sheet);
    const QImage* looks[] = {&pictures.up, &pictures.on, &pictures.down, &mock};
    for (int i = 0; i < looks_count; ++i) {
        QImage shown = looks[i]->copy();
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                if (qRed(pictures.mask.pixel(x, y)) == 255)
                    shown.setPixel(x, y, ((x / 6 + y / 6) % 2) ? qRgb(200, 200, 200) : qRgb(235, 235, 235));
        p.drawImage(i * (s.width() + 10), 0, shown);
    }
    return sheet;
}

void draw_skin_window(WindowKind kind, const QString& file, const Recipe& recipe, const QString& skin_folder,
    const GeneralPlaces& places, const QString& output, const QString& preview_folder, const QString& catalogue)
{
    const SkinFileSpec spec = read_skin_file(skin_folder, file);
    const SkinPictures pictures = draw_window(kind, recipe, spec, places);
    const QDir out(output);
    save_picture(pictures.up, out.filePath(spec.mouse_up));
    save_picture(pictures.on, out.filePath(spec.mouse_on));
    save_picture(pictures.down, out.filePath(spec.mouse_down));
    if (!spec.mask.isEmpty())
        save_picture(pictures.mask, out.filePath(spec.mask));
    if (!preview_folder.isEmpty()) {
        QDir().mkpath(preview_folder);
        QImage mock;
        if (kind == WindowKind::main) {
            mock = pictures.up.copy();
            paint_mock_controls(mock, QDir(skin_folder).filePath(QStringLiteral("generell.ini")), catalogue);
        }
        preview(pictures, mock)
            .save(QDir(preview_folder).filePath(QFileInfo(spec.mouse_up).completeBaseName() + ".png"));
    }
}

} // namespace

} // namespace quiltmark

using namespace quiltmark;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    hide_session_notes(); // a build machine has no session
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || args.size() > 6) {
        std::fprintf(stderr,
            "usage: quiltmark-make-skins <recipe.ini> <skin folder> <output folder> [<preview folder> [<catalogue "
            "generell.ini>]]\n");
        return 1;
    }
    try {
        if (!QFileInfo(args[1]).isFile())
            throw std::runtime_error(("no recipe " + args[1]).toStdString());
        const Recipe recipe = read_recipe(args[1]);
        const QString skin_folder = args[2];
        const GeneralPlaces places = read_general_places(skin_folder);
        const QString preview_folder = args.size() >= 5 ? args[4] : QString();
        const QString catalogue =
            args.size() >= 6 ? args[5] : QDir(skin_folder).filePath(QStringLiteral("generell.ini"));
        draw_skin_window(WindowKind::main, QStringLiteral("mainskin.ini"), recipe, skin_folder, places, args[3],
            preview_folder, catalogue);
        draw_skin_window(WindowKind::nfo, QStringLiteral("nfoskin.ini"), recipe, skin_folder, places, args[3],
            preview_folder, catalogue);
        draw_skin_window(WindowKind::exit, QStringLiteral("exitskin.ini"), recipe, skin_folder, places, args[3],
            preview_folder, catalogue);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quiltmark-make-skins: %s\n", e.what());
        return 1;
    }
}
