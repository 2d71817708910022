/*
 * Checks lines inverted directly on the X screen, and the window animations drawn with them, by
 * comparing pixels before, during and after drawing. RootPixels reads the root window over an X
 * connection of its own, so the comparison rests on what the server holds and not on what Qt
 * believes it painted. Drawing the same line twice must bring the old pixels back, and the tests
 * take a snapshot first and compare with it at the end. The animation tests hook on_frame, which
 * runs while a figure is on the screen, to count frames and to read the screen in the middle of an
 * effect. They also rely on play(), show() and hide() returning only after their last frame.
 */
#include "controls/animation_effect.h"
#include "platform/screen_lines.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace quiltmark;

namespace {

// The root window's pixels in `area`, read back from the server.
class RootPixels {
public:
    // A null name makes Xlib take the display from DISPLAY. The result is null when no connection
    // can be made, so ok() has to hold before anything is read.
    RootPixels() : display_(XOpenDisplay(nullptr)) { }
    ~RootPixels()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }

    // Where the native window `id` lies on the screen.
    QRect geometry_of(unsigned long id) const
    {
        Window root = 0, child = 0;
        int x = 0, y = 0, on_root_x = 0, on_root_y = 0;
        unsigned width = 0, height = 0, border = 0, depth = 0;
        // The x and y given here are relative to the parent window, which need not be the root;
        // only the size is used from this call. A failed request gives an empty rectangle.
        if (!XGetGeometry(display_, id, &root, &x, &y, &width, &height, &border, &depth))
            return {};
        // The window's own origin (0, 0) is translated to the root, which gives its place on the
        // screen whatever its parent is.
        XTranslateCoordinates(display_, id, root, 0, 0, &on_root_x, &on_root_y, &child);
        return QRect(on_root_x, on_root_y, static_cast<int>(width), static_cast<int>(height));
    }

    // Pixels come row by row, so the one at (x, y) on the screen has the index (y - area.y()) *
    // area.width() + (x - area.x()). The result is empty when the server gives no image.
    std::vector<unsigned long> read(const QRect& area) const
    {
        // This waits only for requests of this connection. Lines drawn by ScreenLines are
        // therefore synced by the tests themselves before they read.
        XSync(display_, False);
        std::vector<unsigned long> pixels;
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x(), area.y(),
            static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()), AllPlanes, ZPixmap);
        if (!image)
            return pixels;
        pixels.reserve(static_cast<std::size_t>(area.width() * area.height()));
        // The mask keeps the low 24 bits, so bits above the colour cannot make two equal pixels
        // differ.
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFFu);
        XDestroyImage(image);
        return pixels;
    }

private:
    Display* display_;
};

// Counts the positions that differ, up to the end of the shorter list. Pixels beyond it are not
// counted, and an empty list gives 0.
int differing(const std::vector<unsigned long>& a, const std::vector<unsigned long>& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

// A macro because GTEST_SKIP returns from the function it stands in: inside a helper function it
// would leave the helper and the test would go on.
#define NEED_X11()                                                                                                     \
    do {                                                                                                               \
        if (!QCoreApplication::instance())                                                                             \
            GTEST_SKIP() << "no X server (DISPLAY is unset)";                                                          \
    } while (0)

const QRect kArea(100, 100, 400, 300);

} // namespace

TEST(ScreenLines, InvertingTwiceRestoresTheScreen)
{
    NEED_X11();
    RootPixels root;
    ASSERT_TRUE(root.ok());
    ScreenLines lines;
    ASSERT_TRUE(lines.available());
    EXPECT_GE(lines.screen_rect().width(), kArea.right());

    const std::vector<unsigned long> before = root.read(kArea);
    QPolygon box;
    // The first point is repeated to close the box. Its corners must still be inverted once each,
    // as a second inversion would undo the first and lower the count below.
    box << QPoint(150, 150) << QPoint(300, 150) << QPoint(300, 250) << QPoint(150, 250) << QPoint(150, 150);
    lines.invert({box});
    lines.sync();
    const std::vector<unsigned long> drawn = root.read(kArea);
    // Every pixel of the outline is inverted, nothing else changed.
    EXPECT_EQ(differing(before, drawn), 2 * 151 + 2 * 99);
    // Row 50 and column 50 of an area 400 wide: 50 * 400 + 50 = 20050.
    const std::size_t corner = static_cast<std::size_t>((150 - kArea.y()) * kArea.width() + (150 - kArea.x()));
    EXPECT_EQ(drawn[corner], (~before[corner]) & 0xFFFFFFu);
    lines.invert({box});
    lines.sync();
    EXPECT_EQ(root.read(kArea), before);
}

TEST(ScreenLines, DrawsThroughWindowsOnTheScreen)
{
    NEED_X11();
    RootPixels root;
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    QPalette p = window.palette();
    p.setColor(QPalette::Window, QColor(10, 20, 30));
    window.setPalette(p);
    window.setAutoFillBackground(true);
    window.setGeometry(kArea);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Exposure alone does not mean that the painted background has reached the server; the pause
    // gives it time to.
    QTest::qWait(100);
    const QRect inside(200, 200, 50, 50);
    const std::vector<unsigned long> before = root.read(inside);
    ASSERT_EQ(before.front(), 0x0A141Eu); // the window is what the screen shows there

    ScreenLines lines;
    QPolygon line;
    // The line runs past both sides of the area read, whose columns are 200 to 249, so its ends
    // play no part.
    line << QPoint(190, 220) << QPoint(260, 220);
    lines.invert({line});
    lines.sync();
    const std::vector<unsigned long> drawn = root.read(inside);
    // Index 1010 is the screen pixel (210, 220), on the line. The background 0x0A141E inverted in
    // each channel is 0xF5EBE1.
    EXPECT_EQ(drawn[static_cast<std::size_t>(20 * 50 + 10)], 0xF5EBE1u); // inverted on top of the window
    lines.invert({line});
    lines.sync();
    EXPECT_EQ(root.read(inside), before);
}

TEST(AnimationEffect, EveryKindDrawsFramesAndLeavesTheScreenAsItWas)
{
    NEED_X11();
    RootPixels root;
    const QRect window_rect(200, 180, 186, 181);
    const QRect watched(0, 0, 700, 600); // the figures and their surroundings
    for (EffectType kind : {EffectType::Spin, EffectType::Vortex, EffectType::ScatterGather, EffectType::Spike,
             EffectType::Fireworks, EffectType::Random}) {
        for (bool growing : {true, false}) {
            AnimationEffect effect(nullptr);
            effect.effectType = kind;
            effect.steps = 20;
            effect.frames = 6;
            effect.delay = 1;
            const std::vector<unsigned long> before = root.read(watched);
            int frames = 0;
            int changed_at_frame_10 = 0;
            // The tenth of 20 frames is halfway, whether the figure grows or shrinks.
            effect.on_frame = [&] {
                if (++frames == 10)
                    changed_at_frame_10 = differing(before, root.read(watched));
            };
            effect.play(window_rect, growing);
            // The number of callbacks follows steps (20), not frames (6).
            EXPECT_EQ(frames, 20) << static_cast<int>(kind);
            EXPECT_GT(changed_at_frame_10, 50) << "a frame is on screen, kind " << static_cast<int>(kind);
            EXPECT_EQ(differing(before, root.read(watched)), 0) << "restored, kind " << static_cast<int>(kind);
            // Random stands for a choice among the kinds, and lastEffect() must name the kind that
            // was drawn.
            if (kind == EffectType::Random)
                EXPECT_NE(effect.lastEffect(), EffectType::Random);
            else
                EXPECT_EQ(effect.lastEffect(), kind);
        }
    }
}

// At the end of its growth the figure is the window's outline on the screen (in
// device pixels, at whatever scale the run has): each pixel of the native
// window's border is inverted, none just outside it.
TEST(AnimationEffect, TheWholeFigureIsTheWindowsOutlineOnTheScreen)
{
    NEED_X11();
    RootPixels root;
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(250, 200, 186, 181);
    window.winId(); // the native window, with its size on the screen
    const QRect native = root.geometry_of(window.winId());
    ASSERT_FALSE(native.isEmpty());
    // Two pixels more on each side keep the neighbours just outside the border, looked up below,
    // within the pixels read.
    const QRect around = native.adjusted(-2, -2, 2, 2);
    const std::vector<unsigned long> before = root.read(around);
    AnimationEffect effect(&window);
    effect.steps = 10;
    effect.frames = 1;
    effect.delay = 1;
    effect.effectType = EffectType::Spin;
    int frames = 0;
    std::vector<unsigned long> full;
    effect.on_frame = [&] {
        // The last step is the full-sized figure. The window is not yet on the screen then, so
        // only the figure can differ from the earlier snapshot.
        if (++frames == effect.steps)
            full = root.read(around);
    };
    window.show();
    ASSERT_EQ(frames, 10);
    // The lookup below indexes both lists alike, so they must have the same length.
    ASSERT_EQ(full.size(), before.size());
    const auto inverted = [&](QPoint at) {
        const std::size_t i = static_cast<std::size_t>((at.y() - around.y()) * around.width() + at.x() - around.x());
        return full[i] != before[i];
    };
    int border_left_alone = 0, outside_inverted = 0;
    // QRect's right() and bottom() are the last pixels inside, hence the inclusive loops. A corner
    // is looked at by both loops, which does no harm as the expected counts are 0.
    for (int x = native.left(); x <= native.right(); ++x) {
        border_left_alone += !inverted(QPoint(x, native.top())) + !inverted(QPoint(x, native.bottom()));
        outside_inverted += inverted(QPoint(x, native.top() - 1)) + inverted(QPoint(x, native.bottom() + 1));
    }
    for (int y = native.top(); y <= native.bottom(); ++y) {
        border_left_alone += !inverted(QPoint(native.left(), y)) + !inverted(QPoint(native.right(), y));
        outside_inverted += inverted(QPoint(native.left() - 1, y)) + inverted(QPoint(native.right() + 1, y));
    }
    EXPECT_EQ(border_left_alone, 0) << "native window at " << native.x() << "," << native.y() << " " << native.width()
                                    << "x" << native.height();
    EXPECT_EQ(outside_inverted, 0);
}

TEST(AnimationEffect, GrowsBeforeTheWindowShowsAndShrinksAfterItHid)
{
    NEED_X11();
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.setGeometry(250, 200, 186, 181);
    AnimationEffect effect(&window);
    effect.steps = 10;
    effect.frames = 3;
    effect.delay = 1;
    effect.effectType = EffectType::Spin;
    int frames = 0;
    bool mapped_during_growth = false;
    effect.on_frame = [&] {
        ++frames;
        // The handle is null until the native window has been made.
        if (window.windowHandle() && window.windowHandle()->isExposed())
            mapped_during_growth = true;
    };
    window.show();
    EXPECT_EQ(frames, 10); // all before show() returned
    EXPECT_FALSE(mapped_during_growth);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The shrink runs inside hide(), after a pause in which no timer of the program runs.
    frames = 0;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    // Any tick before stop() would mean that hide() let the event loop run during its pause or its
    // frames.
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    window.hide();
    timer.stop();
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(ticks, 0);

    // Switched off: nothing is drawn.
    effect.animateOnShow = false;
    effect.animateOnHide = false;
    frames = 0;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.hide();
    // Waits longer than the pause before a shrink, so that a late frame would still be counted.
    QTest::qWait(AnimationEffect::kHidePauseMs + 100);
    EXPECT_EQ(frames, 0);
}
