/*
 * Draws polylines straight onto the X root window by inverting the pixels beneath them, so drawing
 * the same lines a second time restores what was there. The constructor gathers the display, root
 * window, screen size and one graphics context into a private block, and leaves the pointer to it
 * null when it cannot. The drawing and query members test that pointer first, so an unavailable
 * object draws nothing and reports an empty screen. invert() does not wait for the server; a
 * caller that needs the lines carried out calls sync() afterwards.
 */
#include "platform/screen_lines.h"

#include "platform/display_connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstdlib>

// Xlib last: its macros (None, Bool, Status ...) clash with Qt's names.
#include <X11/Xlib.h>

namespace quiltmark {

struct ScreenLines::Private {
    Display* display = nullptr;
    bool own_display = false; // opened here, closed here
    Window root = 0;
    GC gc = nullptr;
    int width = 0;
    int height = 0;
};

namespace {

// XPoint holds 16-bit coordinates: a plain cast would wrap 40000 to -25536, on the opposite side,
// while clamping stops it at 32767.
short clamp_short(int v) { return static_cast<short>(std::clamp(v, -32768, 32767)); }

Display* qt_display()
{
    auto* x11 = x11_application();
    return x11 ? x11->display() : nullptr;
}

} // namespace

ScreenLines::ScreenLines()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* p = new Private;
    p->display = qt_display();
    if (!p->display) {
        p->display = XOpenDisplay(nullptr);
        p->own_display = p->display != nullptr;
    }
    if (!p->display) {
        delete p;
        return;
    }
    const int screen = DefaultScreen(p->display);
    p->root = RootWindow(p->display, screen);
    p->width = DisplayWidth(p->display, screen);
    p->height = DisplayHeight(p->display, screen);
    XGCValues values{};
    values.function = GXinvert;
    // Lets the lines run across the windows lying on the root; by default those windows would clip
    // them away.
    values.subwindow_mode = IncludeInferiors;
    values.line_width = 0;
    values.plane_mask = AllPlanes;
    p->gc = XCreateGC(p->display, p->root, GCFunction | GCSubwindowMode | GCLineWidth | GCPlaneMask, &values);
    if (!p->gc) {
        if (p->own_display)
            XCloseDisplay(p->display);
        delete p;
        return;
    }
    d_ = p;
}

ScreenLines::~ScreenLines()
{
    if (!d_)
        return;
    XFreeGC(d_->display, d_->gc);
    if (d_->own_display)
        XCloseDisplay(d_->display);
    else
        XFlush(d_->display);
    delete d_;
}

bool ScreenLines::available() const { return d_ != nullptr; }

bool ScreenLines::supported()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QGuiApplication::platformName() == QLatin1String("xcb");
}

void ScreenLines::invert(const std::vector<QPolygon>& polylines)
{
    if (!d_)
        return;
    std::vector<XPoint> points;
    for (const QPolygon& line : polylines) {
        if (line.size() < 2)
            continue;
        points.clear();
        points.reserve(static_cast<std::size_t>(line.size()));
        for (const QPoint& p : line)
            points.push_back(XPoint{clamp_short(p.x()), clamp_short(p.y())});
        // One call per polyline joins its corners properly; separate segments could invert a
        // shared corner twice and so leave it unchanged.
        XDrawLines(d_->display, d_->root, d_->gc, points.data(), static_cast<int>(points.size()), CoordModeOrigin);
    }
}

void ScreenLines::sync()
{
    // False keeps the events already queued, which Qt still has to read from a shared connection.
    if (d_)
        XSync(d_->display, False);
}

QRect ScreenLines::screen_rect() const { return d_ ? QRect(0, 0, d_->width, d_->height) : QRect(); }

} // namespace quiltmark
