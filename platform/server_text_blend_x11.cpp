/*
 * Holds the blend's X resources in one Server object: a RENDER picture of the window and one each
 * for coverage and tint, which share an upload routine. The constructor creates that object only
 * when the display, byte order, extension and window depth all fit; without it the setters and
 * draw() do nothing. Setting a coverage or tint replaces the earlier picture, and draw() only
 * fills the background until both are there. On destruction the outer class first rules out
 * handles that are no longer valid, then Server frees the rest.
 */
#include "platform/server_text_blend.h"

#include "platform/display_connection.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

// Xlib last: its macros (None, Bool, Status ...) clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

namespace quiltmark {

namespace {

Display* qt_display()
{
    auto* x11 = x11_application();
    return x11 ? x11->display() : nullptr;
}

// Repeats the byte to widen 8 bits to 16: 0x80 becomes 0x8080 and 255 becomes 0xFFFF, where a
// shift by 8 would stop at 0xFF00.
unsigned short colour_channel(int value) { return static_cast<unsigned short>(value * 0x101); }

// The X protocol's limit on a pixmap's width and height.
constexpr int kLargestPixmapSide = 32767;

} // namespace

// A server-side picture with its pixmap.
struct ServerPicture {
    Pixmap pixmap = 0;
    Picture picture = 0;
    void release(Display* display)
    {
        if (picture)
            XRenderFreePicture(display, picture);
        if (pixmap)
            XFreePixmap(display, pixmap);
        *this = {};
    }
};

struct ServerTextBlend::Server {
    Display* display = nullptr;
    Window window = 0;
    Picture target = 0; // the window itself
    ServerPicture coverage;
    ServerPicture tint;

    // The outer destructor steers this one: a null display skips every free, a zero target skips
    // only the window's picture.
    ~Server()
    {
        if (!display)
            return; // the connection went with the application object
        if (target)
            XRenderFreePicture(display, target);
        coverage.release(display);
        tint.release(display);
    }

    // Uploads `image` (already in the picture's pixel layout) as a new picture of
    // `depth` bits and `format`.
    ServerPicture upload(const QImage& image, int depth, XRenderPictFormat* format) const
    {
        ServerPicture made;
        // The empty result has zero handles, which has_coverage() and has_tint() report as false.
        if (image.isNull() || !format || image.width() > kLargestPixmapSide || image.height() > kLargestPixmapSide)
            return made;
        const auto w = static_cast<unsigned>(image.width());
        const auto h = static_cast<unsigned>(image.height());
        made.pixmap = XCreatePixmap(display, window, w, h, static_cast<unsigned>(depth));
        // The XImage only describes the QImage's memory. Qt pads rows to 32 bits, hence the pad of
        // 32 and the explicit row length: a 5-pixel alpha row takes 8 bytes.
        XImage* ximage = XCreateImage(display, nullptr, static_cast<unsigned>(depth), ZPixmap, 0,
            reinterpret_cast<char*>(const_cast<uchar*>(image.constBits())), w, h, 32,
            static_cast<int>(image.bytesPerLine()));
        if (ximage) {
            // A graphics context works only with drawables of its own depth, so it is made from
            // the pixmap, not from the window.
            GC gc = XCreateGC(display, made.pixmap, 0, nullptr);
            XPutImage(display, made.pixmap, gc, ximage, 0, 0, 0, 0, w, h);
            XFreeGC(display, gc);
            ximage->data = nullptr; // the pixels belong to the QImage
            XDestroyImage(ximage);
        }
        made.picture = XRenderCreatePicture(display, made.pixmap, format, 0, nullptr);
        return made;
    }
};

ServerTextBlend::ServerTextBlend(QWidget& window) : window_(&window), window_id_(window.internalWinId())
{
    Display* display = qt_display();
    if (!display || !window.isWindow() || ImageByteOrder(display) != LSBFirst)
        return;
    int event_base = 0, error_base = 0;
    if (!XRenderQueryExtension(display, &event_base, &error_base))
        return;
    // The widget needs its native window before the blend is made: winId() would create one here,
    // but window_id_ was read earlier and would stay 0, leaving available() false.
    const auto id = static_cast<Window>(window.winId());
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, id, &attributes) || (attributes.depth != 24 && attributes.depth != 32))
        return;
    XRenderPictFormat* format = XRenderFindVisualFormat(display, attributes.visual);
    if (!format)
        return;
    auto server = std::make_unique<Server>();
    server->display = display;
    server->window = id;
    server->target = XRenderCreatePicture(display, id, format, 0, nullptr);
    if (server->target)
        server_ = std::move(server);
}

ServerTextBlend::~ServerTextBlend()
{
    if (!server_)
        return;
    // Only the two addresses are compared; the old display is not touched, as it may no longer
    // exist.
    if (qt_display() != server_->display) {
        server_->display = nullptr; // the connection went with the application object
        return;
    }
    // A destroyed window took its picture along: freeing it again would be an error.
    if (!window_ || !made_for(*window_))
        server_->target = 0;
}

// Tested anew on each call, because the widget can be destroyed or get another native window
// during the blend's life.
bool ServerTextBlend::available() const { return server_ && server_->display && window_ && made_for(*window_); }

void ServerTextBlend::set_coverage(const QImage& coverage)
{
    if (!available())
        return;
    // Released before the upload, so an image that upload() refuses leaves no coverage rather than
    // the earlier one.
    server_->coverage.release(server_->display);
    // The alpha channel alone, one byte a pixel, rows padded to four bytes.
    const QImage alpha = coverage.convertToFormat(QImage::Format_Alpha8);
    server_->coverage = server_->upload(alpha, 8, XRenderFindStandardFormat(server_->display, PictStandardA8));
}

bool ServerTextBlend::has_coverage() const { return server_ && server_->coverage.picture; }

void ServerTextBlend::set_tint(const QImage& tint)
{
    if (!available())
        return;
    server_->tint.release(server_->display);
    server_->tint = server_->upload(
        tint.convertToFormat(QImage::Format_RGB32), 24, XRenderFindStandardFormat(server_->display, PictStandardRGB24));
}

bool ServerTextBlend::has_tint() const { return server_ && server_->tint.picture; }

void ServerTextBlend::draw(const QRect& area, const QColor& background, QPoint tint_origin, QPoint coverage_origin)
{
    if (!available() || area.isEmpty())
        return;
    Display* display = server_->display;
    const XRenderColor fill{colour_channel(background.red()), colour_channel(background.green()),
        colour_channel(background.blue()), 0xFFFF};
    const auto w = static_cast<unsigned>(area.width());
    const auto h = static_cast<unsigned>(area.height());
    // PictOpSrc overwrites the area, which also wipes the text drawn there by the previous frame.
    XRenderFillRectangle(display, PictOpSrc, server_->target, &fill, area.x(), area.y(), w, h);
    // Source offsets count from each picture's own corner. With area x 100 and coverage_origin x
    // 130 the mask starts at -30: its first 30 columns lie outside the picture, count as
    // transparent and keep the background.
    if (server_->coverage.picture && server_->tint.picture)
        XRenderComposite(display, PictOpOver, server_->tint.picture, server_->coverage.picture, server_->target,
            area.x() - tint_origin.x(), area.y() - tint_origin.y(), area.x() - coverage_origin.x(),
            area.y() - coverage_origin.y(), area.x(), area.y(), w, h);
    XFlush(display);
}

} // namespace quiltmark
