/*
 * Runs a SkinnedWindow on a real widget and turns its state into plain values that tests can
 * compare. The description file names its pictures without a folder and they are written beside
 * it, so a test that loads them writes the pictures first. Snapshots taken around a load show what
 * it changed, and button commands are gathered in the log.
 */
#include "skinned_window_fixture.h"

#include "platform/error.h"

using namespace quiltmark;

// Declaration order matters: window exists before image1 becomes its child and before skinned
// takes both. On the way out skinned goes first, then window deletes image1.
SkinnedWindowTest::SkinnedWindowTest() : image1(new PictureBox(&window)), skinned(window, *image1)
{
    skinned.do_button_command = [this](const QString& id) { log.push_back("command " + id.toStdString()); };
}

void SkinnedWindowTest::write_pictures(QSize size)
{
    // The colour constants carry no alpha, so it is added to make the pixels opaque.
    QImage up = solid(size.width(), size.height(), kUp | 0xFF000000u);
    for (int y = 0; y < size.height(); ++y)
        up.setPixel(0, y, kKey | 0xFF000000u);
    write_file(file(QStringLiteral("up.bmp")), write_bmp(up));
    write_file(file(QStringLiteral("on.bmp")), write_bmp(solid(size.width(), size.height(), kOn | 0xFF000000u)));
    // This picture alone is stored with 8 bits and a colour table; the other two have 24.
    write_file(file(QStringLiteral("down.bmp")),
        write_bmp(solid(size.width(), size.height(), kDown | 0xFF000000u), {8, false, false, 40}));
}

QString SkinnedWindowTest::write_skin(const QString& areas, const QString& extra, const QString& name)
{
    const QString text = QStringLiteral(
                             "[BITMAPINFO]\r\nMouseUpBitmap=up.bmp\r\nMouseOnBitmap=on.bmp\r\n"
                             "MouseDownBitmap=down.bmp\r\n")
        + extra + QStringLiteral("\r\n[HOTAREAINFO]\r\n") + areas + QStringLiteral("\r\n");
    write_text(file(name), text);
    return file(name);
}

// Only a QuiltError becomes text; another exception passes through and fails the test.
std::string SkinnedWindowTest::load_error(const QString& path)
{
    try {
        skinned.loadskin(path);
    } catch (const QuiltError& e) {
        return e.message().toStdString();
    }
    return "(no error)";
}

QRgb SkinnedWindowTest::shown_rect(const QRect& rect) const
{
    const QRgb first = shown(rect.left(), rect.top());
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (shown(x, y) != first)
                return 0x1000000;
    return first;
}

SkinnedWindowTest::Snapshot SkinnedWindowTest::snapshot() const
{
    // copy() gives each snapshot its own pixels, so later painting cannot reach them.
    return {skinned.skin.mouse_up.copy(), skinned.skin.mouse_on.copy(), skinned.skin.mouse_down.copy(),
        image1->picture().copy(), skinned.skin.area_count, skinned.skin.areas, window.size(), image1->size(),
        window.mask()};
}

void SkinnedWindowTest::expect_same(const Snapshot& a, const Snapshot& b)
{
    EXPECT_EQ(a.up, b.up);
    EXPECT_EQ(a.on, b.on);
    EXPECT_EQ(a.down, b.down);
    EXPECT_EQ(a.picture, b.picture);
    EXPECT_EQ(a.area_count, b.area_count);
    // Compares the whole table, also entries beyond area_count.
    for (std::size_t i = 0; i < a.areas.size(); ++i) {
        EXPECT_EQ(a.areas[i].id, b.areas[i].id) << i;
        EXPECT_EQ(a.areas[i].left, b.areas[i].left) << i;
        EXPECT_EQ(a.areas[i].top, b.areas[i].top) << i;
        EXPECT_EQ(a.areas[i].width, b.areas[i].width) << i;
        EXPECT_EQ(a.areas[i].height, b.areas[i].height) << i;
        EXPECT_EQ(a.areas[i].toggleable, b.areas[i].toggleable) << i;
        EXPECT_EQ(a.areas[i].toggled_on, b.areas[i].toggled_on) << i;
    }
    EXPECT_EQ(a.window_size, b.window_size);
    EXPECT_EQ(a.image_size, b.image_size);
    EXPECT_TRUE((a.mask ^ b.mask).isEmpty());
}
