#pragma once
// Blending a text into a window on the X server's side (the RENDER extension).
//
// A scroller that moves 50 times a second would otherwise send its changed pixels
// to the server every frame: the program blends them, Qt walks its widget tree,
// and the pixels travel through the socket. Here the text's coverage and the
// colour each pixel of the text takes are handed to the server once, and a frame
// is two small requests: fill the background, then blend those colours through
// the coverage placed where the text now is.
//
// Only on X11 (xcb) with RENDER, for a window of depth 24 or 32 on a little-endian
// server; elsewhere (Windows, Wayland) available() is false and the caller paints
// as usual.
// Thread rules: user-interface thread only. Errors: none; a failing request
// leaves a frame undrawn, which the next one or Qt's repaint replaces.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QtGui/qwindowdefs.h>

#include <memory>

class QWidget;

namespace quiltmark {

class ServerTextBlend {
public:
    // For the top-level widget `window`, whose native window it draws into.
    explicit ServerTextBlend(QWidget& window);
    ~ServerTextBlend();
    ServerTextBlend(const ServerTextBlend&) = delete;
    ServerTextBlend& operator=(const ServerTextBlend&) = delete;

    bool available() const;
    // Whether it was made for `window` as that is now: the same widget with the
    // same native window (a window whose native window was made again needs a
    // new blend).
    bool made_for(const QWidget& window) const;
    // The window it was made for; null once that is gone.
    QWidget* window() const;
    // The text: its coverage is the alpha of `coverage` (premultiplied ARGB32).
    // A picture wider or higher than the server takes (32767) is not handed
    // over: has_coverage() tells.
    void set_coverage(const QImage& coverage);
    bool has_coverage() const;
    // The colour each pixel of the text takes: `tint`, opaque (RGB32 or ARGB32).
    void set_tint(const QImage& tint);
    bool has_tint() const;
    // Fills `area` (window pixels) with `background`, then blends the tint through
    // the coverage within it, the tint's pixel (0, 0) at `tint_origin` and the
    // coverage's at `coverage_origin` (window pixels), and sends both requests.
    void draw(const QRect& area, const QColor& background, QPoint tint_origin, QPoint coverage_origin);

private:
    struct Server;
    QPointer<QWidget> window_;
    WId window_id_ = 0; // its native window when this was made
    std::unique_ptr<Server> server_;
};

} // namespace quiltmark
