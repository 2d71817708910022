#pragma once
// SkinnedWindow: the skin engine of one skinned window (main, NFO or exit). It owns
// the window's WindowSkin and drives the window's picture control `Image1`:
// loading a skin description file, the hover look, presses, hot-area commands and
// dragging the borderless window. The window classes (TForm1, TForm2, TForm4) hold one each and
// forward Image1's events to it.
// Thread rules: user-interface thread only. Errors: only loadskin throws.
#include "platform/picture_scale.h"
#include "skin/skin_loader.h"
#include "skin/window_skin.h"

#include <QImage>
#include <QRegion>
#include <QString>
#include <functional>

class QWidget;

namespace quiltmark {

class PictureBox;

class SkinnedWindow {
public:
    SkinnedWindow(QWidget& window, PictureBox& image1);

    WindowSkin skin;

    // Reads the skin description file at `path` and applies it: pictures, hot areas,
    // shown picture, window and picture size, window shape. Throws QuiltError with
    // the reader's message ("Cannot open file %s", "Bitmap image is not valid",
    // "JPEG error #%d", "Unknown picture file extension (.%s)",
    // "'%s' is not a valid integer value", "Out of memory"); a failed load leaves
    // the window as it was. The window keeps its position; hovered_area is kept.
    // Details of the file: skin_loader.h.
    void loadskin(const QString& path);
    // Applies a skin read by load_skin_description (skin_loader.h), as loadskin does
    // after reading. Never throws.
    void apply(LoadedSkin loaded);

    // How the skin's picture pixels land on the window's screen (one to one
    // before the first skin): the window's size, its shape, the picture and the
    // pointer's picture pixels all follow it, and the window's parts placed in
    // picture pixels (the general settings) are placed through it.
    const PictureScale& scale() const { return scale_; }

    // Hover update with the pointer at (x, y) in picture pixels.
    void Image1MouseMove(int x, int y);
    // Press of `button` (the position is not used: the press acts on hovered_area).
    void Image1MouseDown(Qt::MouseButton button);
    // Lets the user drag the window with the pointer until the button is released
    // (window_drag.h: once the pointer has moved a few pixels with the button held,
    // the window system's move, or a follower where it has none; a tap moves
    // nothing). With drag_follows_pointer set, the follower at once.
    void start_drag();
    // True from a drag by the follower until its end.
    bool dragging() const { return dragging_; }
    // The main window's Timer1 poll: hover update with the pointer's position
    // relative to the window's top-left corner (platform/window_pointer.h: the
    // screen position where the window system gives one, else the last position
    // the window saw).
    void hover_poll();

    // The window's command routine: runs the command named by a hot area's id.
    std::function<void(const QString& id)> do_button_command;
    // Main window only: called on every hover update that finds an area (volume hint).
    std::function<void(const HotArea& area)> on_area_hovered;
    // Main window only: called when the pointer leaves the last hovered area.
    std::function<void()> on_areas_left;
    // Exit window only: a left press asks the window to close before anything else.
    std::function<void()> on_left_press;
    // Exit window only: drags use the program's own pointer follower, so that the
    // button's release comes back to the program, and on_drag_end runs at the end.
    bool drag_follows_pointer = false;
    std::function<void()> on_drag_end;

private:
    // Paints `area` of the shown picture from `from` and repaints Image1.
    void paint(const HotArea& area, const QImage& from);
    static bool valid_area_number(int number);

    QWidget& window_;
    PictureBox& image1_;
    PictureScale scale_;
    bool dragging_ = false;
};

// Sets `region` (picture pixels) as the window's shape, at `scale`. An empty
// region hides the whole window (a plain QWidget::setMask would take the shape
// away instead). Where picture pixels are not window pixels, the window's mask
// covers the region's device pixels and, where the window system allows it
// (platform/window_shape.h), the native window is cut to exactly those, also
// each time it is shown.
void apply_window_shape(QWidget& window, const QRegion& region, const PictureScale& scale = PictureScale());

} // namespace quiltmark
