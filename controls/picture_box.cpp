/*
 * Keeps a picture together with a scaled copy of it, paints one of the two, and reports the
 * pointer in picture pixels through signals. A new picture or scale drops the copy, and the next
 * paint that needs it makes it again. Painting into the picture in place needs picture_changed
 * afterwards, which refreshes the copy and the screen for that part.
 */
#include "controls/picture_box.h"

#include "platform/device_pointer.h"

#include <QMouseEvent>
#include <QPainter>

namespace quiltmark {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // Movement is reported without a pressed button too (hover look of the skins).
    setMouseTracking(true);
}

void PictureBox::setPicture(const QImage& picture)
{
    picture_ = picture;
    scaled_ = QImage();
    update();
}

void PictureBox::picture_changed(const QRect& part)
{
    // paintEvent remakes the copy only when it is null, so without this step it would go on
    // drawing the old pixels.
    rescale_picture_part(scaled_, picture_, scale_.factor(), part);
    update(scale_.covering_window_rect(part));
}

void PictureBox::setScale(const PictureScale& scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    scaled_ = QImage();
    update();
}

void PictureBox::setHint(const QString& text)
{
    // The text is kept while the hint is switched off, so setHint and setShowHint work in either
    // order.
    hint_ = text;
    apply_hint();
}

void PictureBox::setShowHint(bool on)
{
    show_hint_ = on;
    apply_hint();
}

void PictureBox::apply_hint()
{
    // The application's hint window shows a widget's tool tip text.
    setToolTip(show_hint_ ? hint_ : QString());
}

QPoint PictureBox::pointer_picture_pixel(QPointF position)
{
    if (scale_.one_to_one() && scale_.factor() == 1)
        return position.toPoint();
    if (const std::optional<QPoint> device = pointer_device_position(*window())) {
        // The control's corner in device pixels: at ratio 1.5 a control 10 window pixels in starts
        // at 15, so a pointer at device x 40 is 25 into it.
        const QPoint origin = (QPointF(mapTo(window(), QPoint(0, 0))) * scale_.ratio()).toPoint();
        return scale_.picture_pixel_of_device(*device - origin);
    }
    return scale_.picture_pixel_at(position);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (scale_.one_to_one() && scale_.factor() == 1) {
        painter.drawImage(0, 0, picture_);
        return;
    }
    // The picture scaled once, then copied pixel for pixel: an image of the
    // device's own ratio is drawn without scaling.
    if (scaled_.isNull()) {
        scaled_ = scale_picture(picture_, scale_.factor());
        // At ratio 1.5 a copy 300 pixels wide then covers 200 window pixels, which are 300 device
        // pixels again.
        scaled_.setDevicePixelRatio(scale_.ratio());
    }
    painter.drawImage(QPointF(0, 0), scaled_);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = pointer_picture_pixel(event->position());
    emit mouseMoved(p.x(), p.y());
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = pointer_picture_pixel(event->position());
    emit mousePressed(event->button(), p.x(), p.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = pointer_picture_pixel(event->position());
    emit mouseMoved(p.x(), p.y());
}

} // namespace quiltmark
