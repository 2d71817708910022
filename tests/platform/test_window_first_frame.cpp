// A window's first frame is there the moment the X server maps the window, before
// the program has painted anything: the test maps the window itself while it holds
// the server, so the program cannot paint in between, and reads the pixels back.
#include "platform/window_first_frame.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace quiltmark;

namespace {

// What the server shows in `window` right after mapping it, read while no other
// client can draw; the window is unmapped again afterwards. Null without a display.
QImage shown_at_map(unsigned long window, QSize size)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    XGrabServer(display);
    XMapWindow(display, window);
    XSync(display, False);
    QImage shown;
    if (XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(size.width()),
            static_cast<unsigned>(size.height()), AllPlanes, ZPixmap)) {
        shown = QImage(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                shown.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u);
        XDestroyImage(image);
    }
    XUngrabServer(display);
    XUnmapWindow(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return shown;
}

QWidget* filled(QWidget* parent, const QRect& rect, Qt::GlobalColor colour)
{
    auto* w = new QWidget(parent);
    w->setGeometry(rect);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    return w;
}

} // namespace

TEST(WindowFirstFrame, TheServerShowsItAtTheMapBeforeTheProgramPaints)
{
    if (!QCoreApplication::instance())
        GTEST_SKIP() << "no X server (DISPLAY is unset)";
    for (const bool translucent : {false, true}) {
        QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
        if (translucent)
            window.setAttribute(Qt::WA_TranslucentBackground);
        window.setGeometry(120, 100, 120, 80);
        filled(&window, QRect(0, 0, 120, 80), Qt::red);
        filled(&window, QRect(20, 10, 40, 30), Qt::green);
        set_window_first_frame(window);

        const QImage shown = shown_at_map(window.winId(), window.size());
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(Qt::red)) << "translucent: " << translucent;
        EXPECT_EQ(QColor(shown.pixel(30, 20)), QColor(Qt::green)) << "translucent: " << translucent;
        EXPECT_EQ(QColor(shown.pixel(110, 70)), QColor(Qt::red)) << "translucent: " << translucent;
    }
}
