#include "controls/scrolling_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

int blend(int from, int to, int d, int fade)
{
    // Round to nearest; the channels stay within 0..255.
    const int num = (to - from) * d;
    const int q = num >= 0 ? (num + fade / 2) / fade : -((-num + fade / 2) / fade);
    return from + q;
}

} // namespace

QColor edge_fade_colour(int x, int width, int fade, const QColor& background, const QColor& text)
{
    const int d = std::min(x, width - 1 - x);
    if (fade <= 0 || d >= fade)
        return text;
    if (d <= 0)
        return background;
    return QColor(blend(background.red(), text.red(), d, fade), blend(background.green(), text.green(), d, fade),
                  blend(background.blue(), text.blue(), d, fade));
}

int scrolling_text_left(int offset, int text_width, int width, TextDirection direction)
{
    if (direction == TextDirection::RightToLeft)
        return width - offset;
    return offset - text_width;
}

ScrollingText::ScrollingText(QWidget* parent) : QWidget(parent)
{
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
    text_width_ = QFontMetrics(font(), this).horizontalAdvance(text_);
    // Keep the place in the loop: a new text takes over at once.
    const int loop = text_width_ + std::max(width(), 0);
    offset_ = loop > 0 ? offset_ % loop : 0;
    update();
}

void ScrollingText::setSpeed(int milliseconds)
{
    speed_ = std::max(milliseconds, 1);
    timer_.setInterval(speed_);
}

int ScrollingText::speed() const { return speed_; }

void ScrollingText::setPixelJump(int pixels) { pixel_jump_ = pixels; }
int ScrollingText::pixelJump() const { return pixel_jump_; }

void ScrollingText::setTextDirection(TextDirection direction)
{
    direction_ = direction;
    update();
}

TextDirection ScrollingText::textDirection() const { return direction_; }

void ScrollingText::setTextLayout(TextLayout layout)
{
    layout_ = layout;
    update();
}

TextLayout ScrollingText::textLayout() const { return layout_; }

void ScrollingText::setEdgeFadeWidth(int pixels)
{
    edge_fade_width_ = std::max(pixels, 0);
    update();
}

int ScrollingText::edgeFadeWidth() const { return edge_fade_width_; }

void ScrollingText::setBackgroundColor(ColourNumber colour)
{
    background_ = colour;
    update();
}

ColourNumber ScrollingText::backgroundColor() const { return background_; }

void ScrollingText::setFontColor(ColourNumber colour)
{
    font_colour_ = colour;
    update();
}

ColourNumber ScrollingText::fontColor() const { return font_colour_; }

int ScrollingText::scrollOffset() const { return offset_; }

void ScrollingText::setScrollOffset(int offset)
{
    const int loop = text_width_ + std::max(width(), 0);
    offset_ = loop > 0 ? ((offset % loop) + loop) % loop : 0;
    update();
}

void ScrollingText::step()
{
    const int loop = text_width_ + std::max(width(), 0);
    if (loop <= 0)
        return;
    // A negative jump runs the loop backwards; keep the offset within one loop.
    offset_ = ((offset_ + pixel_jump_) % loop + loop) % loop;
    if (isVisible())
        update();
}

void ScrollingText::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    const QColor background = colour_from_number(background_);
    const QColor text_colour = colour_from_number(font_colour_);

    QPainter painter(this);
    painter.fillRect(rect(), background);
    if (text_.isEmpty())
        return;

    // The text as a coverage mask, then every column tinted with its fade colour.
    QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setFont(font());
        p.setPen(Qt::white);
        const QFontMetrics metrics(font(), this);
        int top = 0;
        switch (layout_) {
        case TextLayout::Top: top = 0; break;
        case TextLayout::Center: top = (h - metrics.height()) / 2; break;
        case TextLayout::Bottom: top = h - metrics.height(); break;
        }
        const int left = scrolling_text_left(offset_, text_width_, w, direction_);
        p.drawText(left, top + metrics.ascent(), text_);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        for (int x = 0; x < w; ++x)
            p.fillRect(x, 0, 1, h, edge_fade_colour(x, w, edge_fade_width_, background, text_colour));
    }
    painter.drawImage(0, 0, layer);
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
