#pragma once
// PictureBox: a picture control (`Image1`). Shows its picture from the top-left
// corner and reports pointer movement and presses in picture pixels. On a scaled
// screen each picture pixel is a square of its scale's factor of device pixels
// (platform/picture_scale.h), sharp; at 1 the picture is drawn as it is.
#include "platform/picture_scale.h"

#include <QImage>
#include <QWidget>

namespace quiltmark {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The shown picture. Callers may paint into picture() and then call
    // picture_changed with the part they painted.
    void setPicture(const QImage& picture);
    void picture_changed(const QRect& part);
    QImage& picture() { return picture_; }
    const QImage& picture() const { return picture_; }

    // How the picture's pixels land on the screen (one to one until set).
    void setScale(const PictureScale& scale);
    const PictureScale& scale() const { return scale_; }
    // The picture pixel under the pointer that an event of the control reports
    // at `position`: on a scaled screen from the pointer's device pixel where the
    // window system tells it (Qt rounds its positions to window pixels).
    QPoint pointer_picture_pixel(QPointF position);

    // The control's own hint and whether it is shown.
    void setHint(const QString& text);
    QString hint() const { return hint_; }
    void setShowHint(bool on);
    bool showHint() const { return show_hint_; }

signals:
    void mouseMoved(int x, int y);
    void mousePressed(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The end of a press reports the pointer again, as a mouse move, so a hot area
    // pressed without moving the pointer lights up again and takes the next click.
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void apply_hint();
    QImage picture_;
    PictureScale scale_;
    QImage scaled_; // the picture at scale_'s factor, drawn one to one on the device; null: to be made
    QString hint_;
    bool show_hint_ = false;
};

} // namespace quiltmark
