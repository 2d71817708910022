/*
 * Moves a line of text through the control on a timer and draws it from two cached images: the
 * text as a white mask and the fade colour of each column. step() advances offset_ and has the
 * affected columns drawn, first by way of the X server and, when that is not possible, through
 * repaint() and paint_area(). Setters that alter what an image shows drop it, and its next use
 * builds it again. Dropping an image also marks the server's copy stale, so both ways of drawing
 * work from the same pictures.
 */
#include "controls/scrolling_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>

namespace quiltmark {

namespace {

int blend(int from, int to, int d, int fade)
{
    // Round to nearest; the channels stay within 0..255.
    const int num = (to - from) * d;
    // Integer division cuts towards zero, so a falling channel is negated first and rounds by the
    // same amount as a rising one. With d = 1 and fade = 15, going from 0 to 100 gives (100 + 7) /
    // 15 = 7, and from 100 to 0 gives 100 - 7 = 93. The caller passes 0 < d < fade, so the divisor
    // is not 0.
    const int q = num >= 0 ? (num + fade / 2) / fade : -((-num + fade / 2) / fade);
    return from + q;
}

} // namespace

QColor edge_fade_colour(int x, int width, int fade, const QColor& background, const QColor& text)
{
    const int d = std::min(x, width - 1 - x);
    // Tested before d <= 0, so that a fade of 0 gives the outermost columns the text colour too
    // and does not reach the division in blend().
    if (fade <= 0 || d >= fade)
        return text;
    if (d <= 0)
        return background;
    return QColor(blend(background.red(), text.red(), d, fade), blend(background.green(), text.green(), d, fade),
        blend(background.blue(), text.blue(), d, fade));
}

// A text of 200 in a width of 100 makes a loop of 300. Left to right, offset 0 puts the left edge
// at -200, just out of sight, and offset 299 puts it at 99, the last column; right to left the
// same offsets give 100 and -199.
int scrolling_text_left(int offset, int text_width, int width, TextDirection direction)
{
    if (direction == TextDirection::RightToLeft)
        return width - offset;
    return offset - text_width;
}

ScrollingText::ScrollingText(QWidget* parent) : QWidget(parent)
{
    // Every paint fills the whole area it repaints: nothing beneath needs drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setInterval(speed_);
    connect(&timer_, &QTimer::timeout, this, &ScrollingText::step);
    timer_.start();
    rebuild();
}

void ScrollingText::setText(const QString& text)
{
    text_ = text;
    rebuild();
}

QString ScrollingText::text() const { return text_; }

void ScrollingText::rebuild()
{
    const QFontMetrics metrics(font(), this);
    text_width_ = metrics.horizontalAdvance(text_);
    text_margin_ = std::max(metrics.height(), metrics.maxWidth());
    forget_text_image();
    // Keep the place in the loop: a new text takes over at once.
    const int loop = text_width_ + std::max(width(), 0);
    // A shorter text can leave the old offset beyond the new loop: 250 in a loop of 180 becomes
    // 70. An empty text in a control without width has no loop, hence the test before the modulo.
    offset_ = loop > 0 ? offset_ % loop : 0;
    update();
}

void ScrollingText::setSpeed(int milliseconds)
{
    // An interval of 0 would make the timer fire on every pass of the event loop.
    speed_ = std::max(milliseconds, 1);
    timer_.setInterval(speed_);
}

int ScrollingText::speed() const { return speed_; }

void ScrollingText::setRunning(bool running)
{
    if (running)
        timer_.start();
    else
        timer_.stop();
}

bool ScrollingText::running() const { return timer_.isActive(); }

void ScrollingText::setPixelJump(int pixels) { pixel_jump_ = pixels; }
int ScrollingText::pixelJump() const { return pixel_jump_; }

void ScrollingText::setTextDirection(TextDirection direction)
{
    // Neither cached image depends on the direction, so both are kept.
    direction_ = direction;
    update();
}

TextDirection ScrollingText::textDirection() const { return direction_; }

void ScrollingText::setTextLayout(TextLayout layout)
{
    // The vertical place is drawn into the text image, so a new layout needs a new image.
    layout_ = layout;
    forget_text_image();
    update();
}

TextLayout ScrollingText::textLayout() const { return layout_; }

void ScrollingText::setEdgeFadeWidth(int pixels)
{
    edge_fade_width_ = std::max(pixels, 0);
    forget_fade_image();
    update();
}

int ScrollingText::edgeFadeWidth() const { return edge_fade_width_; }

void ScrollingText::setBackgroundColor(ColourNumber colour)
{
    background_ = colour;
    forget_fade_image();
    update();
}

ColourNumber ScrollingText::backgroundColor() const { return background_; }

void ScrollingText::setFontColor(ColourNumber colour)
{
    font_colour_ = colour;
    forget_fade_image();
    update();
}

ColourNumber ScrollingText::fontColor() const { return font_colour_; }

int ScrollingText::scrollOffset() const { return offset_; }

void ScrollingText::setScrollOffset(int offset)
{
    const int loop = text_width_ + std::max(width(), 0);
    // The remainder of a negative offset is negative in C++; adding one loop brings it back into
    // range. In a loop of 300, -10 becomes 290.
    offset_ = loop > 0 ? ((offset % loop) + loop) % loop : 0;
    update();
}

// The timer keeps ticking while held, and step() returns early; running() therefore still says
// true.
void ScrollingText::setHeld(bool held) { held_ = held; }

void ScrollingText::step()
{
    if (held_)
        return;
    const int loop = text_width_ + std::max(width(), 0);
    if (loop <= 0)
        return;
    const int before = offset_;
    // A negative jump runs the loop backwards; keep the offset within one loop.
    offset_ = ((offset_ + pixel_jump_) % loop + loop) % loop;
    // The offset has moved by now, so a hidden control keeps its place in the loop without
    // drawing.
    if (!isVisible() || text_.isEmpty() || offset_ == before)
        return;
    // Only the columns the text covered or covers now change; they are painted and
    // sent at once, in this timer's wake-up, not in one more pass of the event loop.
    const QRect changed = (text_span(before) | text_span(offset_)) & rect();
    if (!changed.isEmpty() && !draw_on_server(changed))
        repaint(changed);
}

bool ScrollingText::server_frames_possible() const
{
    const QWidget* top = window();
    const QWindow* handle = top->windowHandle();
    // Widget pixels must be window pixels: no scaling.
    if (top == this || !handle || !handle->isExposed() || handle->devicePixelRatio() != 1.0)
        return false;
    for (const QWidget* w = this; w != top; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        // Checked for the control and each parent below the window: a part cut off by a parent, or
        // drawn through an effect or a native window of its own, would come out wrong if painted
        // straight into the top window.
        if (!w->updatesEnabled() || w->graphicsEffect() || w->internalWinId()
            || !parent->rect().contains(w->geometry()))
            return false;
        // Siblings later in the list are stacked above.
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size(); ++i) {
            const auto* sibling = qobject_cast<const QWidget*>(siblings[i]);
            // An overlap with a parent of the control counts even where it misses the control
            // itself; the answer then errs towards an ordinary repaint.
            if (sibling && !sibling->isWindow() && sibling->isVisible()
                && sibling->geometry().intersects(w->geometry()))
                return false;
        }
    }
    // The loop stops below the top window, so its own state is tested here.
    return top->updatesEnabled() && !top->graphicsEffect();
}

bool ScrollingText::draw_on_server(const QRect& changed)
{
    if (!server_frames_possible())
        return false;
    QWidget* top = window();
    // Made again for another window or native window, not when it cannot draw.
    if (!blend_ || !blend_->made_for(*top)) {
        // The filter must leave the former window, if that still exists, before blend_ is replaced
        // and the way to reach it is lost.
        if (blend_ && blend_->window() && blend_->window()->windowHandle())
            blend_->window()->windowHandle()->removeEventFilter(this);
        blend_ = std::make_unique<ServerTextBlend>(*top);
        blend_text_stale_ = blend_fade_stale_ = true;
        // An exposure shows what Qt last painted here: have it paint the frame now.
        top->windowHandle()->installEventFilter(this);
    }
    if (!blend_->available())
        return false;
    if (blend_text_stale_) {
        blend_->set_coverage(text_image());
        // Cleared whether or not the server took the image, so a text it cannot hold is not sent
        // again at every move; the next change of the text tries anew.
        blend_text_stale_ = false;
    }
    if (blend_fade_stale_) {
        blend_->set_tint(fade_image());
        blend_fade_stale_ = false;
    }
    if (!blend_->has_coverage() || !blend_->has_tint())
        return false; // a text too long for the server: repainted as ever
    // The server draws in the window's coordinates, so the area and the places of both images are
    // shifted by the control's origin there.
    const QPoint origin = mapTo(top, QPoint(0, 0));
    blend_->draw(
        changed.translated(origin), colour_from_number(background_), origin, origin + text_span(offset_).topLeft());
    return true;
}

bool ScrollingText::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && blend_ && blend_->window() && watched == blend_->window()->windowHandle())
        update();
    return QWidget::eventFilter(watched, event);
}

QRect ScrollingText::text_span(int offset) const
{
    const int left = scrolling_text_left(offset, text_width_, width(), direction_);
    // Must have the width of the image made in text_image(): paint_area() and draw_on_server()
    // take the span's left edge as the image's column 0.
    return QRect(left - text_margin_, 0, text_width_ + 2 * text_margin_, height());
}

void ScrollingText::forget_text_image()
{
    // A null image means "not built yet" to text_image().
    text_image_ = QImage();
    blend_text_stale_ = true;
}

void ScrollingText::forget_fade_image()
{
    fade_image_ = QImage();
    blend_fade_stale_ = true;
}

const QImage& ScrollingText::text_image()
{
    if (!text_image_.isNull() || text_.isEmpty() || height() <= 0)
        return text_image_;
    // The text as a coverage mask, at its place between the top and the bottom.
    text_image_ = QImage(text_width_ + 2 * text_margin_, height(), QImage::Format_ARGB32_Premultiplied);
    text_image_.fill(Qt::transparent);
    QPainter p(&text_image_);
    p.setFont(font());
    p.setPen(Qt::white);
    const QFontMetrics metrics(font(), this);
    int top = 0;
    switch (layout_) {
    case TextLayout::Top:
        top = 0;
        break;
    case TextLayout::Center:
        // Negative when the font is taller than the control, which then cuts the text at the top
        // and the bottom alike.
        top = (height() - metrics.height()) / 2;
        break;
    case TextLayout::Bottom:
        top = height() - metrics.height();
        break;
    }
    // drawText() takes the baseline, hence the ascent; the left margin leaves room for glyphs that
    // reach out before their origin.
    p.drawText(text_margin_, top + metrics.ascent(), text_);
    return text_image_;
}

const QImage& ScrollingText::fade_image()
{
    if (!fade_image_.isNull() || width() <= 0 || height() <= 0)
        return fade_image_;
    const QColor background = colour_from_number(background_);
    const QColor text_colour = colour_from_number(font_colour_);
    fade_image_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&fade_image_);
    for (int x = 0; x < width(); ++x)
        p.fillRect(x, 0, 1, height(), edge_fade_colour(x, width(), edge_fade_width_, background, text_colour));
    return fade_image_;
}

void ScrollingText::resizeEvent(QResizeEvent* event)
{
    forget_fade_image();
    // The text image depends on the height and not on the width, so a change of width alone keeps
    // it. An offset beyond the new loop is brought back by the next step().
    if (event->oldSize().height() != height())
        forget_text_image();
    QWidget::resizeEvent(event);
}

void ScrollingText::paintEvent(QPaintEvent* event)
{
    if (width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    paint_area(painter, event->rect() & rect());
}

void ScrollingText::paint_area(QPainter& painter, const QRect& area)
{
    painter.fillRect(area, colour_from_number(background_));
    if (text_.isEmpty())
        return;

    // The text's columns within the area, each tinted with its fade colour.
    const QRect span = text_span(offset_);
    const QRect part = span & area;
    if (part.isEmpty())
        return;
    if (layer_.size() != size())
        layer_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&layer_);
        // Source replaces the scratch pixels, alpha included, so what an earlier frame left in
        // this part needs no clearing. Moving by -span.left() turns control columns into image
        // columns: with the span at -50, control column 0 reads image column 50.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(part.topLeft(), text_image(), part.translated(-span.left(), 0));
        // SourceIn keeps the fade colour in proportion to the alpha already there, which turns the
        // white mask into tinted letters with smooth edges.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.drawImage(part.topLeft(), fade_image(), part);
    }
    painter.drawImage(part.topLeft(), layer_, part);
}

void ScrollingText::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mousePressed(event->button(), p.x(), p.y());
}

void ScrollingText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        rebuild();
    QWidget::changeEvent(event);
}

} // namespace quiltmark
