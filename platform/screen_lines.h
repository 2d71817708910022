#pragma once
// ScreenLines: 1-pixel lines drawn straight onto the whole screen so that they invert
// what lies beneath (the X11 root window, drawn through every window on it). Drawing
// the same lines twice restores the screen, which is how the show and hide animation
// erases its figures.
//
// Only available on X11 (the xcb platform of Qt); elsewhere (offscreen, Wayland
// without XWayland, Windows, macOS) available() is false and every call does nothing.
//
// Coordinates are X11 root-window pixels (device pixels). Segments beyond the screen
// are clipped by the server. Errors from the X server are not reported.
// Thread rules: user-interface thread only (it may share Qt's X11 connection).
#include <QPolygon>
#include <QRect>
#include <vector>

namespace quiltmark {

class ScreenLines {
public:
    // Connects to the X server Qt uses (or opens a connection to $DISPLAY when Qt
    // does not expose its own) and prepares an inverting drawing context.
    ScreenLines();
    ~ScreenLines();
    ScreenLines(const ScreenLines&) = delete;
    ScreenLines& operator=(const ScreenLines&) = delete;

    bool available() const;
    // Whether this platform can draw on the screen at all (Qt runs on xcb), without
    // connecting to anything.
    static bool supported();

    // Inverts every pixel under each polyline (joined lines through its points; a
    // polyline whose last point equals its first is closed, corners drawn once).
    // Where two polylines cross, the crossing pixels are inverted twice.
    void invert(const std::vector<QPolygon>& polylines);

    // Sends the drawing to the server and waits until it has been carried out.
    void sync();

    // The root window's size in pixels (empty when not available).
    QRect screen_rect() const;

private:
    struct Private;
    Private* d_ = nullptr;
};

} // namespace quiltmark
