/*
 * Sends a region's rectangles to the X server as a window's bounding shape, dropping those that
 * 16-bit coordinates cannot hold.
 */
#include "platform/window_shape.h"

#include "platform/display_connection.h"

#include <QGuiApplication>
#include <QWidget>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <limits>
#include <vector>

namespace quiltmark {

namespace {

// The symmetric bound keeps the size in range too: -32767 to 32767 inclusive is 65535 pixels, the
// largest unsigned short.
bool fits_x_rectangle(const QRect& rect)
{
    constexpr int most = std::numeric_limits<short>::max();
    return rect.left() >= -most && rect.top() >= -most && rect.right() <= most && rect.bottom() <= most;
}

} // namespace

bool set_device_window_shape(QWidget& window, const QRegion& device)
{
    auto* x11 = x11_application();
    // The created state is tested first because winId() below would otherwise create the native
    // window.
    if (!x11 || !x11->display() || !window.isWindow() || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    std::vector<XRectangle> rectangles;
    rectangles.reserve(static_cast<std::size_t>(device.rectCount()));
    // QRegion yields its rectangles in bands, by y and then x, as YXBanded promises the server;
    // skipping some keeps that order.
    for (const QRect& rect : device) {
        if (!fits_x_rectangle(rect))
            continue; // beyond any window the server makes
        rectangles.push_back(XRectangle{static_cast<short>(rect.x()), static_cast<short>(rect.y()),
            static_cast<unsigned short>(rect.width()), static_cast<unsigned short>(rect.height())});
    }
    // An empty shape hides the whole window, as an empty region does.
    XShapeCombineRectangles(x11->display(), static_cast<Window>(window.winId()), ShapeBounding, 0, 0, rectangles.data(),
        static_cast<int>(rectangles.size()), ShapeSet, YXBanded);
    XFlush(x11->display());
    return true;
}

} // namespace quiltmark
