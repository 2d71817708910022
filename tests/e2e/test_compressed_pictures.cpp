// A disk whose skin pictures were saved run-length encoded by ImageMagick (what it
// writes for a palette picture without being asked) looks on the X server, pixel
// for pixel, like the same disk with the pictures uncompressed: at rest, under
// the pointer, and in its outline.
#include "demo_fixture.h" // kBackground, differing_pixels
#include "harness.h"
#include "tests/support/module_writer.h"
#include "x11_probe.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Where the test disk's pictures have room for detail no control covers, and a
// button whose looks get the same.
const QRect kPatch(165, 40, 70, 75);
const QRect kNextButton(80, 120, 30, 20);
// The controls whose look changes while a song plays: the scroller and the position bar.
const QRect kMoving[] = {QRect(10, 145, 150, 12), QRect(10, 30, 150, 6)};

// Paints a pattern of `shade`'s neighbours into `rect`, changing at almost every
// pixel, so that the encoder must write literal runs as well as repeats.
void add_detail(const QString& bmp, const QRect& rect, int shade)
{
    QImage picture(bmp);
    ASSERT_FALSE(picture.isNull()) << bmp.toStdString();
    picture = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const int i = (x * 7 + y * 13 + x * y) % 40;
            picture.setPixel(x, y, qRgb(shade, i * 6, 255 - i * 5));
        }
    write_bmp(bmp, picture);
}

bool convert(const QStringList& args) { return run_command(QStringLiteral("convert"), args, 60000).has_value(); }

// What a running disk's main window showed.
struct Seen {
    QImage at_rest; // the scroller and position bar blanked out
    QImage hovered; // the next button under the pointer
    QRegion outline;
};

QImage without_moving_parts(QImage screen)
{
    QPainter p(&screen);
    for (const QRect& r : kMoving)
        p.fillRect(r, Qt::black);
    return screen;
}

Seen look_at(Disk& disk, const QImage& up, const QImage& on)
{
    Seen seen;
    disk.start();
    const auto window = disk.wait_for_window_sized(kTestMainSize);
    if (!window) {
        ADD_FAILURE() << describe_windows(disk.pid()) << disk.output().toStdString();
        return seen;
    }
    const QRect place = disk.geometry(*window);
    const auto shows = [&](const QImage& picture, const QRect& rect) {
        const QImage screen = grab_screen(rect.translated(place.topLeft()));
        return !screen.isNull() && differing_pixels(screen, picture.copy(rect)) == 0;
    };
    move_pointer(place.right() + 200, place.bottom() + 200);
    EXPECT_TRUE(wait_until([&] { return shows(up, kPatch) && shows(up, kNextButton); }, 10000))
        << "the detail of the normal picture does not show";
    seen.at_rest = without_moving_parts(grab_screen(place));
    if (const auto shape = window_shape(window->toULong(nullptr, 0)))
        seen.outline = *shape;

    const QPoint button = place.topLeft() + kNextButton.center();
    move_pointer(button.x(), button.y());
    EXPECT_TRUE(wait_until([&] { return shows(on, kNextButton); }, 5000)) << "the hover look does not show";
    seen.hovered = grab_screen(kNextButton.translated(place.topLeft()));

    disk.terminate(SIGTERM);
    disk.wait_for_exit();
    return seen;
}

std::unique_ptr<Disk> disk_of(const QString& resources)
{
    auto disk = std::make_unique<Disk>(resources);
    save_file((disk->files() + "/one.xm").toStdString(), write_xm(tone_module(64, 49, 100)));
    save_file((disk->files() + "/two.mod").toStdString(), write_mod(tone_module(64, 61, 100)));
    return disk;
}

} // namespace

TEST(CompressedSkinPictures, ImageMagicksRle8DiskLooksExactlyLikeTheUncompressedOne)
{
    if (!x_available())
        GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
        GTEST_SKIP() << "needs ImageMagick's convert";
    paint_root(kBackground);

    QTemporaryDir work;
    const QString plain = work.filePath("plain");
    const QString rle = work.filePath("rle");
    write_test_resources(plain, TestDiskSpec{});
    add_detail(plain + "/up.bmp", kPatch, 40);
    add_detail(plain + "/on.bmp", kPatch, 40);
    add_detail(plain + "/down.bmp", kPatch, 40);
    add_detail(plain + "/on.bmp", kNextButton.adjusted(4, 4, -4, -4), 200);

    // The same folder with every picture saved again by ImageMagick as a palette picture.
    ASSERT_TRUE(QDir().mkpath(rle));
    for (const QString& name : QDir(plain).entryList(QDir::Files)) {
        if (name.endsWith(".bmp"))
            ASSERT_TRUE(
                convert({plain + "/" + name, "-type", "Palette", "-compress", "RLE", "BMP3:" + rle + "/" + name}))
                << name.toStdString();
        else
            ASSERT_TRUE(QFile::copy(plain + "/" + name, rle + "/" + name)) << name.toStdString();
    }
    for (const char* name : {"up.bmp", "on.bmp", "down.bmp", "bye.bmp"}) {
        QFile f(rle + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray header = f.read(34);
        ASSERT_EQ(header.size(), 34);
        EXPECT_EQ(header[28], 8) << name << ": not 8 bits per pixel";
        EXPECT_EQ(header[30], 1) << name << ": not RLE8";
    }

    const QImage up = QImage(plain + "/up.bmp").convertToFormat(QImage::Format_RGB32);
    const QImage on = QImage(plain + "/on.bmp").convertToFormat(QImage::Format_RGB32);
    const auto plain_disk = disk_of(plain);
    const Seen expected = look_at(*plain_disk, up, on);
    const auto rle_disk = disk_of(rle);
    const Seen seen = look_at(*rle_disk, up, on);

    ASSERT_EQ(seen.at_rest.size(), kTestMainSize);
    ASSERT_EQ(expected.at_rest.size(), kTestMainSize);
    EXPECT_EQ(differing_pixels(seen.at_rest, expected.at_rest), 0);
    if (differing_pixels(seen.at_rest, expected.at_rest) != 0) {
        seen.at_rest.save("/tmp/e2e-rle-disk.png");
        expected.at_rest.save("/tmp/e2e-uncompressed-disk.png");
    }
    EXPECT_EQ(differing_pixels(seen.hovered, expected.hovered), 0);
    EXPECT_FALSE(expected.outline.isEmpty());
    EXPECT_TRUE((seen.outline ^ expected.outline).isEmpty());
}
