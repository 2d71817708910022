#pragma once
// BitmapTextEdit: a text edit whose text, when it is set in a bitmap font, is drawn
// as pixel art on a scaled screen: each pixel of the font a square of the window's
// whole factor of device pixels (platform/picture_scale.h), as a picture pixel of
// the skin. The text is laid out as at 1, in "text pixels" (the font's own), and
// drawn at 1 into a picture that is then scaled by the factor; so the text shows
// pixel for pixel as at 1, only larger, and as many columns and lines fit as at 1.
// Where text pixels are not window pixels (a fractional ratio), the pointer, the
// scroll bars and scrolling count in text pixels too.
//
// Text in a scalable font, and every text at a scale of 1, is the plain QTextEdit's.
// Thread rules: user-interface thread only.
#include "platform/picture_scale.h"

#include <QTextEdit>
#include <functional>

namespace quiltmark {

class BitmapTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit BitmapTextEdit(QWidget* parent = nullptr);

    // How the window's picture pixels land on the screen; one to one until set.
    void setScale(const PictureScale& scale);
    const PictureScale& scale() const { return scale_; }

    // Whether the text is drawn scaled as above: a scale other than 1 and the
    // text (its first character, or the edit's format when it is empty) in a
    // bitmap font.
    bool magnified() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Text pixels are not window pixels: magnified at a fractional ratio.
    bool zoomed() const;
    // The viewport's size in text pixels (its device pixels over the factor).
    QSize text_viewport_size() const;
    // The scroll bars' ranges and pages in text pixels, after the edit's own.
    void fit_scroll_bars();
    // Runs the edit's own `handler` for `event`, its position in text pixels.
    void in_text_pixels(QMouseEvent* event, const std::function<void(QMouseEvent*)>& handler);

    PictureScale scale_;
};

} // namespace quiltmark
