/*
 * Answers questions about the X display with plain Xlib requests, and changes the root window's
 * background and resources for tests. The public functions get their connection from
 * open_display(), which also settles earlier requests, and return an empty result when there is
 * none. Errors from the server are swallowed by a handler, so a vanished window shows up as a
 * failed return value that the callers test. Memory that Xlib hands out is put into a unique_ptr
 * at once, so early returns release it. Properties of 32-bit items are read as longs throughout.
 */
#include "x11_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <memory>

namespace {

// Errors about windows that went away between two requests are expected here.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

// One connection for the whole test program, never closed: an X server resets
// itself (root background and all) when its last client leaves, and without a
// lasting client that would happen between every two tests.
Display* open_display()
{
    // Runs once, at the first call. A failed attempt is kept as well: if the display was not there
    // then, later calls go on returning null. The error handler is process-wide and is set before
    // connecting, because Xlib's default one ends the program.
    static Display* const display = [] {
        XSetErrorHandler(ignore_errors);
        return XOpenDisplay(nullptr);
    }();
    // Waits until the server has handled what was sent before, so the caller's questions see a
    // settled state. False keeps queued events.
    if (display)
        XSync(display, False);
    return display;
}

// Deleter for unique_ptr; taking void* lets it serve the different types Xlib allocates.
struct XFreeer {
    void operator()(void* p) const
    {
        if (p)
            XFree(p);
    }
};

// Reads the first 32-bit item of a CARDINAL property; nullopt when the property is absent, empty
// or of another type.
std::optional<unsigned long> cardinal_property(Display* d, Window w, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Success is also returned for a property that does not exist, with type None and no data,
    // hence the checks after it.
    if (XGetWindowProperty(d, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) != Success)
        return std::nullopt;
    std::unique_ptr<unsigned char, XFreeer> keep(data);
    if (type != XA_CARDINAL || format != 32 || count != 1 || !data)
        return std::nullopt;
    // Format 32 means an array of long in memory, 8 bytes each on 64-bit Linux, so reading a
    // 32-bit type here would be wrong.
    return *reinterpret_cast<unsigned long*>(data);
}

QString name_of(Display* d, Window w)
{
    const Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is in 32-bit units: 4096 of them allow 16384 bytes of name. A property of another
    // type falls through to WM_NAME, while an empty UTF-8 name is returned as it is.
    if (XGetWindowProperty(d, w, net_name, 0, 4096, False, utf8, &type, &format, &count, &after, &data) == Success
        && data) {
        std::unique_ptr<unsigned char, XFreeer> keep(data);
        if (type == utf8 && format == 8)
            return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
    }
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        std::unique_ptr<char, XFreeer> keep(name);
        return QString::fromLocal8Bit(name);
    }
    return {};
}

// Appends the viewable windows of `pid` below `w`, going `depth` levels further into windows that
// are not its own. A matching window is not searched for more.
void collect(Display* d, Window w, Atom pid_atom, qint64 pid, int depth, std::vector<ShownWindow>& out)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count))
        return;
    std::unique_ptr<Window, XFreeer> keep(children);
    // XQueryTree lists children bottom first, and this order carries over to `out`.
    for (unsigned int i = 0; i < count; ++i) {
        const Window c = children[i];
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, c, &a) || a.map_state != IsViewable)
            continue;
        const auto owner = cardinal_property(d, c, pid_atom);
        if (owner && static_cast<qint64>(*owner) == pid) {
            int x = 0, y = 0;
            Window child = 0;
            // The attributes' x and y are relative to the parent, which may be a frame, so the
            // corner is translated to the root. A borderless client at (4, 24) in a frame at (100,
            // 50) gives (104, 74).
            XTranslateCoordinates(d, c, root, 0, 0, &x, &y, &child);
            out.push_back({c, QRect(x, y, a.width, a.height), name_of(d, c)});
        } else if (depth > 0) {
            // A window manager's frame holds the client one level down.
            collect(d, c, pid_atom, pid, depth - 1, out);
        }
    }
}

} // namespace

QImage grab_screen(const QRect& rect)
{
    Display* const d = open_display();
    if (!d || rect.isEmpty())
        return {};
    const Window root = DefaultRootWindow(d);
    // A rectangle reaching beyond the screen is an error to the server; the handler ignores it and
    // the null result is caught below.
    XImage* raw = XGetImage(d, root, rect.x(), rect.y(), static_cast<unsigned>(rect.width()),
        static_cast<unsigned>(rect.height()), AllPlanes, ZPixmap);
    if (!raw)
        return {};
    struct ImageDestroyer {
        void operator()(XImage* i) const { XDestroyImage(i); }
    };
    const std::unique_ptr<XImage, ImageDestroyer> image(raw);
    // Counts the zero bits below a channel's mask: 0xFF0000 gives 16, 0xFF00 gives 8. The test of
    // `mask` keeps a zero mask from looping forever.
    const auto shift_of = [](unsigned long mask) {
        int s = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++s;
        }
        return s;
    };
    const int rs = shift_of(image->red_mask), gs = shift_of(image->green_mask), bs = shift_of(image->blue_mask);
    QImage out(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < rect.width(); ++x) {
            const unsigned long p = XGetPixel(image.get(), x, y);
            // Channel values are used unscaled, which relies on masks eight bits wide: with the
            // usual ones, 0x123456 gives 0x12, 0x34 and 0x56.
            line[x] = qRgb(static_cast<int>((p & image->red_mask) >> rs),
                static_cast<int>((p & image->green_mask) >> gs), static_cast<int>((p & image->blue_mask) >> bs));
        }
    }
    return out;
}

std::optional<QRegion> window_shape(unsigned long window)
{
    Display* const d = open_display();
    if (!d)
        return std::nullopt;
    XWindowAttributes a{};
    // Tells a missing window from one whose shape is empty; both would give no rectangles below.
    if (!XGetWindowAttributes(d, window, &a))
        return std::nullopt;
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(d, window, ShapeBounding, &count, &ordering);
    std::unique_ptr<XRectangle, XFreeer> keep(rects);
    QRegion region;
    for (int i = 0; i < count; ++i)
        region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
    return region;
}

std::vector<ShownWindow> shown_windows(qint64 pid)
{
    std::vector<ShownWindow> out;
    Display* const d = open_display();
    if (!d)
        return out;
    // Depth 1 covers the root's children and the windows directly inside them.
    collect(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WM_PID", False), pid, 1, out);
    return out;
}

QString window_name(unsigned long window)
{
    Display* const d = open_display();
    if (!d)
        return {};
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, window, &a))
        return {};
    return name_of(d, window);
}

std::optional<unsigned long> window_opacity(unsigned long window)
{
    Display* const d = open_display();
    if (!d)
        return std::nullopt;
    // A stored 0x80000000 can arrive as 0xFFFFFFFF80000000; the mask below brings it back to
    // 0x80000000.
    const auto value = cardinal_property(d, window, XInternAtom(d, "_NET_WM_WINDOW_OPACITY", False));
    // Xlib hands 32-bit items over in a long, sign-extended.
    return value ? std::optional<unsigned long>(*value & 0xFFFFFFFFul) : std::nullopt;
}

bool paint_root(QRgb colour)
{
    Display* const d = open_display();
    if (!d)
        return false;
    Display* dpy = d;
    const Visual* visual = DefaultVisual(dpy, DefaultScreen(dpy));
    // Scales 0..255 to the channel's width and moves it into place; `mask` has been shifted down
    // by then. For mask 0xF800, the shift is 11 and the mask becomes 31, so 255 gives 31 << 11 =
    // 0xF800.
    const auto place = [](unsigned long mask, int value) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return (static_cast<unsigned long>(value) * mask / 255) << shift;
    };
    const unsigned long pixel = place(visual->red_mask, qRed(colour)) | place(visual->green_mask, qGreen(colour))
        | place(visual->blue_mask, qBlue(colour));
    const Window root = DefaultRootWindow(dpy);
    // Setting the background changes no pixels by itself; the clear paints it, and the sync makes
    // sure that is done before returning.
    XSetWindowBackground(dpy, root, pixel);
    XClearWindow(dpy, root);
    XSync(dpy, False);
    return true;
}

bool set_x_resources(const QByteArray& resources)
{
    Display* const d = open_display();
    if (!d)
        return false;
    const Atom property = XInternAtom(d, "RESOURCE_MANAGER", False);
    if (resources.isEmpty())
        XDeleteProperty(d, DefaultRootWindow(d), property);
    else
        XChangeProperty(d, DefaultRootWindow(d), property, XA_STRING, 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(resources.constData()), static_cast<int>(resources.size()));
    // The property is in place on return, so a program started next finds it.
    XSync(d, False);
    return true;
}

bool x_connected() { return open_display() != nullptr; }

QPoint pointer_position()
{
    Display* const d = open_display();
    if (!d)
        return {-1, -1};
    Window root = 0, child = 0;
    int x = -1, y = -1, wx = 0, wy = 0;
    unsigned int mask = 0;
    // False means that the pointer is on another screen of the display; its coordinates would not
    // belong to this root.
    if (!XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &wx, &wy, &mask))
        return {-1, -1};
    return {x, y};
}

QImage window_icon(unsigned long window)
{
    Display* d = open_display();
    if (!d)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom icon_atom = XInternAtom(d, "_NET_WM_ICON", False);
    // Asks for up to 4194304 items; where a longer property is cut off, the bounds check below
    // drops the incomplete picture.
    if (XGetWindowProperty(d, window, icon_atom, 0, 1 << 22, False, XA_CARDINAL, &type, &format, &count, &after, &data)
        != Success)
        return {};
    std::unique_ptr<unsigned char, XFreeer> keep(data);
    if (type != XA_CARDINAL || format != 32 || !data)
        return {};
    // Icons one after the other: width, height, then width * height ARGB pixels;
    // Xlib hands 32-bit items over as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    QImage largest;
    for (unsigned long at = 0; at + 2 <= count;) {
        const unsigned long width = items[at], height = items[at + 1];
        // The 4096 limit keeps width * height at 16777216 or less, so the sum cannot overflow and
        // the casts to int hold. A bad entry ends the walk, since the next one cannot be located;
        // pictures already read still count.
        if (width == 0 || height == 0 || width > 4096 || height > 4096 || at + 2 + width * height > count)
            break;
        // Size is judged by width alone, and the first of equally wide pictures stays.
        if (static_cast<int>(width) > largest.width()) {
            largest = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
            for (unsigned long y = 0; y < height; ++y)
                for (unsigned long x = 0; x < width; ++x)
                    largest.setPixel(
                        static_cast<int>(x), static_cast<int>(y), static_cast<QRgb>(items[at + 2 + y * width + x]));
        }
        // A 16 x 16 picture takes 2 + 256 items, so one at 0 is followed by the next at 258.
        at += 2 + width * height;
    }
    return largest;
}

bool window_manager_present()
{
    Display* const d = open_display();
    if (!d)
        return false;
    // The manager names a window of its own on the root window, and on that window again.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(
            d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data)
            != Success
        || !data)
        return false;
    std::unique_ptr<unsigned char, XFreeer> keep(data);
    if (type != XA_WINDOW || format != 32 || count != 1)
        return false;
    // The property can outlive a manager that crashed, so the window it names must still exist.
    const Window own = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    XWindowAttributes a{};
    return XGetWindowAttributes(d, own, &a) != 0;
}

bool compositor_present()
{
    Display* const d = open_display();
    if (!d)
        return false;
    // The selection is per screen: screen 0 gives _NET_WM_CM_S0. The server drops an owner whose
    // window is gone, so no stale answer remains.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(d));
    return XGetSelectionOwner(d, XInternAtom(d, name.constData(), False)) != None;
}
