#include "platform/window_first_frame.h"

#include "platform/display_connection.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

// Xlib last: its macros (None, Bool, Status ...) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quiltmark {

namespace {

Display* x11_display()
{
    auto* x11 = x11_application();
    return x11 ? x11->display() : nullptr;
}

} // namespace

void set_window_first_frame(QWidget& window)
{
    Display* display = x11_display();
    if (!display || !window.isWindow() || ImageByteOrder(display) != LSBFirst)
        return;
    const auto id = static_cast<Window>(window.winId());
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, id, &attributes) || (attributes.depth != 24 && attributes.depth != 32))
        return;
    // The X pixel layouts of depth 24 and 32 on a little-endian server are Qt's
    // RGB32 and premultiplied ARGB32.
    const QImage frame = window.grab().toImage().convertToFormat(
        attributes.depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (frame.isNull() || frame.width() != attributes.width || frame.height() != attributes.height)
        return;
    XImage* image = XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
        reinterpret_cast<char*>(const_cast<uchar*>(frame.constBits())), static_cast<unsigned>(frame.width()),
        static_cast<unsigned>(frame.height()), 32, static_cast<int>(frame.bytesPerLine()));
    if (!image)
        return;
    const Pixmap pixmap = XCreatePixmap(display, id, static_cast<unsigned>(frame.width()),
        static_cast<unsigned>(frame.height()), static_cast<unsigned>(attributes.depth));
    GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(frame.width()),
        static_cast<unsigned>(frame.height()));
    XFreeGC(display, gc);
    image->data = nullptr; // the pixels belong to the QImage
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(display, id, pixmap);
    XFreePixmap(display, pixmap); // the window keeps its background
    XFlush(display);
}

} // namespace quiltmark
