#pragma once
// PictureBox: a picture control (`Image1`). Shows its picture from the top-left
// corner, unscaled, and reports pointer movement and presses in picture pixels.
#include <QImage>
#include <QWidget>

namespace quiltmark {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The shown picture. Callers may paint into picture() and then call update().
    void setPicture(const QImage& picture);
    QImage& picture() { return picture_; }
    const QImage& picture() const { return picture_; }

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
    QString hint_;
    bool show_hint_ = false;
};

} // namespace quiltmark
