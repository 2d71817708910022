#pragma once
// Reads what the X server shows, straight through Xlib: pixels of the screen, a
// window's bounding shape, its name, and the visible top-level windows of a
// process. The calls share one connection to $DISPLAY, opened at the first call
// and kept until the program ends (so the server never resets between tests).
//
// Coordinates are pixels: screen pixels for grab_screen and window geometry,
// window pixels (from its top-left corner) for shapes.
// Errors: a missing display or window gives an empty result (null image, empty
// list, nullopt); nothing throws. Thread rules: the test's main thread only.
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QString>
#include <optional>
#include <vector>

// The screen's pixels inside `rect` (RGB32); null when they cannot be read.
QImage grab_screen(const QRect& rect);

// The window's bounding shape in window pixels (an unshaped window gives its whole
// rectangle); nullopt when the window does not exist.
std::optional<QRegion> window_shape(unsigned long window);

// A top-level window on the screen.
struct ShownWindow {
    unsigned long id = 0;
    QRect geometry; // on the screen
    QString name;   // _NET_WM_NAME (UTF-8), else WM_NAME
};

// The viewable windows whose _NET_WM_PID is `pid`, in stacking order (bottom first).
std::vector<ShownWindow> shown_windows(qint64 pid);

// The window's name as above; empty when it has none or does not exist.
QString window_name(unsigned long window);

// The window's _NET_WM_WINDOW_OPACITY (0xFFFFFFFF is opaque); nullopt when it has
// none or does not exist.
std::optional<unsigned long> window_opacity(unsigned long window);

// The largest of the window's _NET_WM_ICON pictures (ARGB32); null when it has
// none or does not exist.
QImage window_icon(unsigned long window);

// Sets the root window's background to `colour` and repaints it, so that what a
// shaped window cuts away shows a colour no skin uses. False without a display.
bool paint_root(QRgb colour);

// Sets the root window's RESOURCE_MANAGER (the X resources a desktop sets, as
// xrdb does: "Xft.dpi:\t144\n"); an empty text takes the property away. False
// without a display.
bool set_x_resources(const QByteArray& resources);

// True when the shared connection to the X server is (or can now be) open.
bool x_connected();

// Where the pointer is on the screen; (-1, -1) without a display.
QPoint pointer_position();

// Whether a window manager runs on the display (its _NET_SUPPORTING_WM_CHECK
// window exists).
bool window_manager_present();

// Whether a compositing manager runs on the display (it owns _NET_WM_CM_Sn).
bool compositor_present();
