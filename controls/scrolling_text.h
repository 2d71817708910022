#pragma once
// ScrollingText: the scrolling text line (`scrl`). The text runs horizontally in an
// endless loop: it enters at one edge, crosses the control, leaves at the other edge
// and comes back after a gap one control width long. Colours are colour numbers
// (platform/colour.h); the font is the widget's own font (QWidget::setFont).
// The text is drawn once per text (and font, height, layout) and the edge fade once
// per size and colours; a move only blends the two in the columns whose pixels
// changed. Inside a window on an X server, where nothing else paints over it, the
// server blends them (platform/server_text_blend.h): a move costs two small
// requests instead of a repaint, 50 times a second.
#include "platform/colour.h"
#include "platform/server_text_blend.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace quiltmark {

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

    // Held, the text stands still where it is (while the music is paused).
    void setHeld(bool held);
    bool held() const { return held_; }

    // Stops the moves (false) or starts them again (true, as at creation). The
    // loop keeps its place meanwhile: the text takes up where it stopped.
    void setRunning(bool running);
    bool running() const;

    // Current horizontal offset of the loop, for tests: 0 when the text is about to
    // enter, growing by pixelJump() per move up to one loop (text width + width).
    int scrollOffset() const;
    // Puts the loop at `offset` (taken modulo one loop); for tests.
    void setScrollOffset(int offset);

signals:
    void mousePressed(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override; // font changes re-measure the text
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step();
    // Draws the `changed` columns of the frame on the X server's side, when it can
    // now (see server_frames_possible()); false when it cannot.
    bool draw_on_server(const QRect& changed);
    // Whether nothing but this control paints where it shows: in an exposed
    // window, wholly inside its parents, no widget over it, no graphics effect.
    bool server_frames_possible() const;
    // Draws `area` of the current frame (widget coordinates) with `painter`.
    void paint_area(QPainter& painter, const QRect& area);
    // The columns the text (with its overhang margin) covers at `offset`, in
    // control pixels, not yet clipped to the control.
    QRect text_span(int offset) const;
    void forget_text_image(); // after a change of what the text looks like
    void forget_fade_image(); // after a change of the size or the colours
    const QImage& text_image();
    const QImage& fade_image();
    QString text_;
    int speed_ = 50;
    int pixel_jump_ = 1;
    TextDirection direction_ = TextDirection::LeftToRight;
    TextLayout layout_ = TextLayout::Center;
    int edge_fade_width_ = 15;
    ColourNumber background_ = colours::button_face;
    ColourNumber font_colour_ = colours::window_text;
    int offset_ = 0;
    bool held_ = false;
    int text_width_ = 0;
    int text_margin_ = 0; // room beside the text for glyphs that reach past its advance
    QTimer timer_;
    QImage text_image_; // the text in white on transparent, control high, with a margin
    QImage fade_image_; // each column in its edge fade colour, control sized
    QImage layer_;      // scratch: the text tinted with the fade, control sized
    // Frames drawn on the server; its copies of the two images are stale when set.
    std::unique_ptr<ServerTextBlend> blend_;
    bool blend_text_stale_ = true;
    bool blend_fade_stale_ = true;
};

// The colour of the text column `x` of a control `width` wide with an edge fade of
// `fade` pixels: blends evenly per red, green and blue from `background` at the
// outermost column into `text` at the inner end of the fade zone.
// Columns 0 and width - 1 are the background colour; a column d columns in from its
// nearer edge (d < fade) is background + (text - background) * d / fade, rounded.
QColor edge_fade_colour(int x, int width, int fade, const QColor& background, const QColor& text);

// Left edge of the text (`text_width` wide) in a control `width` wide at loop offset
// `offset` (0 <= offset < text_width + width). One loop: the text enters at one edge,
// leaves at the other, and the next pass enters one control width after it left.
int scrolling_text_left(int offset, int text_width, int width, TextDirection direction);

} // namespace quiltmark
