#include "skin/skinned_window.h"

#include "controls/picture_box.h"
#include "platform/device_pointer.h"
#include "platform/display_connection.h"
#include "platform/window_pointer.h"
#include "platform/window_shape.h"
#include "skin/hot_areas.h"
#include "skin/window_drag.h"

#include <QEvent>
#include <QWidget>

namespace quiltmark {

namespace {

// Keeps a window's native shape in device pixels: Qt cuts the native window to
// its own mask when it creates it, so the exact shape is set again each time the
// window is about to show.
class DeviceShape : public QObject {
public:
    explicit DeviceShape(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

    static DeviceShape* find(QWidget& window)
    {
        for (QObject* child : window.children())
            if (auto* shape = dynamic_cast<DeviceShape*>(child))
                return shape;
        return nullptr;
    }
    static DeviceShape& of(QWidget& window)
    {
        DeviceShape* shape = find(window);
        return shape ? *shape : *new DeviceShape(window);
    }
    static void forget(QWidget& window) { delete find(window); }

    void set(const QRegion& device)
    {
        device_ = device;
        set_device_window_shape(window_, device_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange))
            set_device_window_shape(window_, device_);
        return false;
    }

private:
    QWidget& window_;
    QRegion device_;
};

} // namespace

SkinnedWindow::SkinnedWindow(QWidget& window, PictureBox& image1) : window_(window), image1_(image1)
{
    follow_pointer_over(window);
}

void SkinnedWindow::loadskin(const QString& path)
{
    // Everything is read first; the window changes only when all of it succeeded.
    apply(load_skin_description(path, skin.areas));
}

void SkinnedWindow::apply(LoadedSkin loaded)
{
    skin.mouse_up = std::move(loaded.mouse_up);
    skin.mouse_on = std::move(loaded.mouse_on);
    skin.mouse_down = std::move(loaded.mouse_down);
    skin.area_count = loaded.area_count;
    skin.areas = std::move(loaded.areas);

    // Drawn at the screen's scale: a whole number of device pixels a picture pixel.
    scale_ = PictureScale(window_.devicePixelRatioF(), loaded.size);
    const QSize size = scale_.window_size(loaded.size);
    image1_.setScale(scale_);
    image1_.setPicture(loaded.shown);
    image1_.setGeometry(0, 0, size.width(), size.height());
    window_.setFixedSize(size);
    apply_window_shape(window_, loaded.region, scale_);
    // The picture fills the window from now on. Where the window system ignores the
    // shape (a Wayland compositor, also under Xwayland), the cut-out pixels must stay
    // unpainted, and so transparent: the picture is clipped to the shape and no
    // background is filled. (A translucent window: set before the window is first
    // shown, as loadskin is.) An X server cuts the window itself, and there the window
    // stays opaque: a compositing manager gives a translucent top-level's frame a
    // shadow only now and then, and may leave it on the desktop when it closes
    // (xcompmgr with shadows).
    if (!display_honours_window_shapes())
        window_.setAttribute(Qt::WA_TranslucentBackground);
    image1_.setMask(window_.mask());
    window_.setAutoFillBackground(false);
    image1_.update();
}

void SkinnedWindow::paint(const HotArea& area, const QImage& from)
{
    paint_area(image1_.picture(), from, area);
    image1_.picture_changed(QRect(area.left, area.top, area.width, area.height));
}

void SkinnedWindow::Image1MouseMove(int x, int y)
{
    const int found = hit_test(skin, x, y);
    if (found > 0) {
        if (found != skin.hovered_area) {
            if (valid_area_number(skin.hovered_area)) {
                const HotArea& old = skin.area(skin.hovered_area);
                paint(old, restore_picture(skin, old));
            }
            paint(skin.area(found), skin.mouse_on);
            image1_.setCursor(Qt::PointingHandCursor);
            skin.hovered_area = found;
        }
        if (on_area_hovered)
            on_area_hovered(skin.area(found));
        return;
    }
    if (skin.hovered_area == -1) {
        image1_.unsetCursor();
        return;
    }
    if (valid_area_number(skin.hovered_area)) {
        const HotArea& old = skin.area(skin.hovered_area);
        paint(old, restore_picture(skin, old));
    }
    image1_.unsetCursor();
    skin.hovered_area = -1;
    if (on_areas_left)
        on_areas_left();
}

void SkinnedWindow::Image1MouseDown(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    if (on_left_press)
        on_left_press();
    const int number = skin.hovered_area;
    if (!valid_area_number(number)) {
        skin.hovered_area = -1;
        start_drag();
        return;
    }
    // A copy: the command may do anything, also load another skin.
    const HotArea area = skin.area(number);
    if (!area.toggleable) {
        paint(area, skin.mouse_down);
        if (do_button_command)
            do_button_command(area.id);
    } else {
        if (do_button_command)
            do_button_command(area.id);
        // A command that changed the area's state shows at once.
        const HotArea& now = skin.area(number);
        paint(now, now.toggled_on ? skin.mouse_down : skin.mouse_up);
    }
    skin.hovered_area = -1;
}

void SkinnedWindow::start_drag()
{
    if (!drag_follows_pointer) {
        start_window_drag(window_);
        return;
    }
    dragging_ = true;
    // The follower calls back only while the window, and with it this engine, exists.
    follow_pointer_drag(window_, Qt::LeftButton, [this] {
        dragging_ = false;
        if (on_drag_end)
            on_drag_end();
    });
}

void SkinnedWindow::hover_poll()
{
    // To the device pixel where the window system tells it.
    const std::optional<QPoint> device =
        scale_.one_to_one() && scale_.factor() == 1 ? std::nullopt : pointer_device_position(window_);
    const QPoint at =
        device ? scale_.picture_pixel_of_device(*device) : scale_.picture_pixel_at(QPointF(pointer_in_window(window_)));
    Image1MouseMove(at.x(), at.y());
}

bool SkinnedWindow::valid_area_number(int number)
{
    return number >= 1 && number <= static_cast<int>(HotAreaTable().size());
}

void apply_window_shape(QWidget& window, const QRegion& region, const PictureScale& scale)
{
    // An empty QRegion would take the mask away; a region of one pixel outside the
    // window keeps every pixel of the window hidden instead.
    const QRegion hidden(-1, -1, 1, 1);
    if (scale.one_to_one()) {
        DeviceShape::forget(window);
        window.setMask(region.isEmpty() ? hidden : region);
        return;
    }
    // Qt rounds each edge of a mask to the nearest device pixel: its mask covers
    // the shape, and the native window is cut to the shape's own device pixels.
    window.setMask(region.isEmpty() ? hidden : scale.covering_window_region(region));
    DeviceShape::of(window).set(scale.to_device(region));
}

} // namespace quiltmark
