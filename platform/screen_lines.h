#pragma once
// ScreenLines: 1-pixel lines drawn straight onto the whole screen so that they invert
// what lies beneath (on X11 the root window, drawn through every window on it; on
// Windows the screen's device context with an inverting pen). Drawing the same
// lines twice restores the screen, which is how the show and hide animation erases
// its figures.
//
// Only available on X11 (the xcb platform of Qt) and Windows; elsewhere (offscreen,
// Wayland without XWayland, macOS) available() is false and every call does nothing.
//
// Coordinates are screen pixels (device pixels: the X11 root window's, the Windows
// virtual screen's). Segments beyond the screen are clipped by the system. Errors
// from the system are not reported.
// Thread rules: user-interface thread only (it may share Qt's X11 connection).
#include <QPolygon>
#include <QRect>
#include <vector>

namespace quiltmark {

class ScreenLines {
public:
    // Prepares an inverting drawing context on the screen: on X11 through the
    // connection Qt uses (or one to $DISPLAY when Qt does not expose its own).
    ScreenLines();
    ~ScreenLines();
    ScreenLines(const ScreenLines&) = delete;
    ScreenLines& operator=(const ScreenLines&) = delete;

    bool available() const;
    // Whether this platform can draw on the screen at all (Qt runs on xcb or
    // windows), without connecting to anything.
    static bool supported();

    // Inverts every pixel under each polyline (joined lines through its points; a
    // polyline whose last point equals its first is closed, corners drawn once).
    // Where two polylines cross, the crossing pixels are inverted twice.
    void invert(const std::vector<QPolygon>& polylines);

    // Sends the drawing to the server and waits until it has been carried out.
    void sync();

    // The screen's rectangle in pixels: the root window's size, or the Windows
    // virtual screen (empty when not available).
    QRect screen_rect() const;

private:
    struct Private;
    Private* d_ = nullptr;
};

} // namespace quiltmark
