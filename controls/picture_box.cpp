#include "controls/picture_box.h"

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
    update();
}

void PictureBox::setHint(const QString& text)
{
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

void PictureBox::paintEvent(QPaintEvent* event)
{
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, picture_);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mouseMoved(p.x(), p.y());
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mousePressed(event->button(), p.x(), p.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mouseMoved(p.x(), p.y());
}

} // namespace quiltmark
