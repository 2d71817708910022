/*
 * Paints a progress bar from a position between min_ and max_, and keeps its tool tip up to date
 * from a callback. The position is held as a double, so the bar can grow smoothly while position()
 * reports whole values. Setters store a value and ask for a repaint; paintEvent then turns the
 * position into a number of filled columns and colours each one by the gradient. Positions outside
 * the range are ignored, so the range has to be set before the position.
 */
#include "controls/position_bar.h"

#include "controls/flat_hint.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <cmath>
#include <cstdint>

namespace quiltmark {

int position_bar_filled_width(int min, int max, double position, int inner_width)
{
    // Written as a negated comparison so that a NaN position also gives 0.
    if (!(position > min) || max <= min || inner_width <= 0)
        return 0;
    // Exact for whole positions: a product and a quotient of integers below 2^53,
    // rounded once; the default rounding takes halves to the even neighbour.
    const double filled = std::nearbyint((position - min) * inner_width / (static_cast<double>(max) - min));
    return static_cast<int>(std::min<double>(filled, inner_width));
}

namespace {

int mix(int a, int b, int i, int n)
{
    // a at i = 0, b at i = n, rounded to nearest.
    const int num = a * (n - i) + b * i;
    // Adding half of n before dividing rounds to nearest: from 0 to 255 at step 3 of 10 is (765 +
    // 5) / 10 = 77. n must be above 0, which run() ensures by handling a single column itself.
    return (num + n / 2) / n;
}

QColor run(const QColor& from, const QColor& to, int i, int columns)
{
    if (columns <= 1)
        return from;
    const int n = columns - 1;
    return QColor(
        mix(from.red(), to.red(), i, n), mix(from.green(), to.green(), i, n), mix(from.blue(), to.blue(), i, n));
}

} // namespace

QColor position_bar_gradient(
    BarColorStyle style, int x, int width, const QColor& c1, const QColor& c2, const QColor& c3)
{
    switch (style) {
    case BarColorStyle::OneColor:
        return c1;
    case BarColorStyle::TwoColors:
        return run(c1, c2, x, width);
    case BarColorStyle::ThreeColors: {
        // At width 100, columns 0 to 49 run from c1 to c2 and 50 to 99 from c2 to c3, so c2
        // appears on both sides of the middle. With an odd width the second half gets the extra
        // column.
        const int half = width / 2;
        if (x < half)
            return run(c1, c2, x, half);
        return run(c2, c3, x - half, width - half);
    }
    }
    return c1;
}

// Qt skips clearing the background, so paintEvent has to cover the whole widget: the inner area,
// plus the border when it is on.
PositionBar::PositionBar(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void PositionBar::setMin(int value)
{
    min_ = value;
    // The position is pulled along when the new minimum passes it; setMax does the same from
    // above.
    if (position_ < min_)
        position_ = min_;
    update();
}

int PositionBar::min() const { return min_; }

void PositionBar::setMax(int value)
{
    max_ = value;
    if (position_ > max_)
        position_ = max_;
    update();
}

int PositionBar::max() const { return max_; }

void PositionBar::setPosition(int value) { setFinePosition(value); }

// Floor rounds downwards for negative positions as well: -0.5 reads as -1, where a plain cast
// would give 0.
int PositionBar::position() const { return static_cast<int>(std::floor(position_)); }

void PositionBar::setFinePosition(double value)
{
    // A value out of range leaves the old position instead of being clamped, and NaN is refused
    // too because it fails both comparisons.
    if (!(value >= min_ && value <= max_))
        return;
    if (value == position_)
        return;
    position_ = value;
    update();
}

double PositionBar::finePosition() const { return position_; }

void PositionBar::setHintSource(std::function<QString()> source)
{
    hint_source_ = std::move(source);
    // Without tracking, Qt reports moves only while a button is held, and the hint would not
    // refresh on hover. Removing the source stops the timer, since event() no longer looks at it
    // then.
    if (hint_source_)
        setMouseTracking(true); // moves over the bar refresh the hint
    else
        hint_refresh_.stop();
}

bool PositionBar::event(QEvent* event)
{
    if (hint_source_) {
        const QEvent::Type type = event->type();
        // The tool tip is set before the event reaches QWidget, so whatever shows the hint next
        // finds the current text.
        if (type == QEvent::Enter || type == QEvent::MouseMove || type == FlatHint::hint_about_to_show_event())
            setToolTip(hint_source_());
        // While the pointer rests on the bar the text follows the song: a hint on
        // screen shows the time as it goes on.
        if (type == QEvent::Enter) {
            hint_refresh_.start(kHintRefreshMs, this);
        } else if (type == QEvent::Leave || type == QEvent::Hide) {
            // Hide counts as well as Leave, so a hidden bar does not go on calling the source.
            hint_refresh_.stop();
        } else if (type == QEvent::Timer && static_cast<QTimerEvent*>(event)->timerId() == hint_refresh_.timerId()) {
            // The tick belongs to this refresh and ends here; timers with other ids pass on to
            // QWidget.
            setToolTip(hint_source_());
            return true;
        }
    }
    return QWidget::event(event);
}

void PositionBar::setBarColor1(ColourNumber c)
{
    bar1_ = c;
    update();
}
ColourNumber PositionBar::barColor1() const { return bar1_; }
void PositionBar::setBarColor2(ColourNumber c)
{
    bar2_ = c;
    update();
}
ColourNumber PositionBar::barColor2() const { return bar2_; }
void PositionBar::setBarColor3(ColourNumber c)
{
    bar3_ = c;
    update();
}
ColourNumber PositionBar::barColor3() const { return bar3_; }
void PositionBar::setBackgroundColor(ColourNumber c)
{
    background_ = c;
    update();
}
ColourNumber PositionBar::backgroundColor() const { return background_; }
void PositionBar::setBorderColor1(ColourNumber c)
{
    border1_ = c;
    update();
}
ColourNumber PositionBar::borderColor1() const { return border1_; }
void PositionBar::setBorderColor2(ColourNumber c)
{
    border2_ = c;
    update();
}
ColourNumber PositionBar::borderColor2() const { return border2_; }
void PositionBar::setBarColorStyle(BarColorStyle style)
{
    style_ = style;
    update();
}
BarColorStyle PositionBar::barColorStyle() const { return style_; }
void PositionBar::setShowBorder(bool on)
{
    show_border_ = on;
    update();
}
bool PositionBar::showBorder() const { return show_border_; }
void PositionBar::setShowPosText(bool on)
{
    show_pos_text_ = on;
    update();
}
bool PositionBar::showPosText() const { return show_pos_text_; }

void PositionBar::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    QPainter painter(this);
    const QRect inner = show_border_ ? QRect(1, 1, w - 2, h - 2) : rect();
    painter.fillRect(inner, colour_from_number(background_));

    const int filled = position_bar_filled_width(min_, max_, position_, inner.width());
    const QColor c1 = colour_from_number(bar1_);
    const QColor c2 = colour_from_number(bar2_);
    const QColor c3 = colour_from_number(bar3_);
    for (int i = 0; i < filled; ++i) {
        const int x = inner.left() + i;
        // The gradient spans the full widget width, not the filled part, so a column keeps its
        // colour while the bar grows.
        painter.fillRect(x, inner.top(), 1, inner.height(), position_bar_gradient(style_, x, w, c1, c2, c3));
    }

    if (show_pos_text_ && max_ > min_) {
        // The 64-bit product cannot overflow for large ranges. The division drops the fraction, so
        // 299 of 300 shows 99% and 100% appears only at the maximum.
        const qint64 percent = (static_cast<qint64>(position()) - min_) * 100 / (static_cast<qint64>(max_) - min_);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(inner, Qt::AlignCenter, QString::number(percent) + QLatin1Char('%'));
    }

    if (show_border_) {
        painter.fillRect(0, 0, w, 1, colour_from_number(border1_));
        painter.fillRect(0, 0, 1, h, colour_from_number(border1_));
        // Drawn after the first colour, so the second one owns the top right and bottom left
        // corners.
        painter.fillRect(0, h - 1, w, 1, colour_from_number(border2_));
        painter.fillRect(w - 1, 0, 1, h, colour_from_number(border2_));
    }
}

void PositionBar::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A press only reports its place in widget coordinates, border included; moving the position
    // is left to the receiver.
    emit mousePressed(event->button(), p.x(), p.y());
}

} // namespace quiltmark
