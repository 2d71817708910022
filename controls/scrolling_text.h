#pragma once
// ScrollingText: the scrolling text line (`scrl`). The text runs horizontally in an
// endless loop: it enters at one edge, crosses the control, leaves at the other edge
// and comes back after a gap one control width long. Colours are colour numbers
// (platform/colour.h); the font is the widget's own font (QWidget::setFont).
#include "platform/colour.h"

#include <QTimer>
#include <QWidget>

enum class TextDirection { LeftToRight, RightToLeft };
enum class TextLayout { Top, Center, Bottom };

class ScrollingText : public QWidget {
    Q_OBJECT
public:
    explicit ScrollingText(QWidget* parent = nullptr);

    // A new text takes effect at once, without restarting the loop.
    void setText(const QString& text);
    QString text() const;
    // Recomputes the text's layout (width) after a font change.
    void rebuild();

    void setSpeed(int milliseconds); // interval between two moves; default 50
    int speed() const;
    void setPixelJump(int pixels); // pixels per move; default 1
    int pixelJump() const;
    void setTextDirection(TextDirection direction); // default LeftToRight
    TextDirection textDirection() const;
    void setTextLayout(TextLayout layout); // vertical placement; default Center
    TextLayout textLayout() const;
    // Width in pixels of the zone at each edge in which the text colour blends from
    // the background colour (outermost column) into the font colour. Default 15.
    void setEdgeFadeWidth(int pixels);
    int edgeFadeWidth() const;
    void setBackgroundColor(ColourNumber colour); // default button face
    ColourNumber backgroundColor() const;
    void setFontColor(ColourNumber colour); // default window text
    ColourNumber fontColor() const;

    // Current horizontal offset of the loop, for tests.
    int scrollOffset() const;

signals:
    void mousePressed(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void step();
    struct Private;
    QString text_;
    int speed_ = 50;
    int pixel_jump_ = 1;
    TextDirection direction_ = TextDirection::LeftToRight;
    TextLayout layout_ = TextLayout::Center;
    int edge_fade_width_ = 15;
    ColourNumber background_ = colours::button_face;
    ColourNumber font_colour_ = colours::window_text;
    int offset_ = 0;
    int text_width_ = 0;
    QTimer timer_;
};

// The colour of the text column `x` of a control `width` wide with an edge fade of
// `fade` pixels: blends evenly per red, green and blue from `background` at the
// outermost column into `text` at the inner end of the fade zone.
QColor edge_fade_colour(int x, int width, int fade, const QColor& background, const QColor& text);
