/*
 * Draws a list of text rows and handles selecting, scrolling and snapping the height to whole
 * rows. Texts can be made lazily: a null string in items_ marks one not made yet, and item() fills
 * it from source_ and keeps it. The view is described by top_index_ and the row count that
 * visibleRows() derives from the height, and painting, hit testing and scrolling all rely on these
 * two. Changes of height, row height or arrow strips therefore go through the snapping helpers.
 */
#include "controls/flat_list_box.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace quiltmark {

// With item_height 17 a row takes 19 pixels, so height 100 without scroll bars holds (100 - 4) /
// 19 = 5 rows and snaps to 99. With scroll bars it holds 4 rows and stays 100.
int flat_list_box_snapped_height(int height, int item_height, bool scroll_bars)
{
    const int margin = scroll_bars ? 24 : 4;
    const int row = std::max(item_height + 2, 1);
    const int rows = std::max((height - margin) / row, 0);
    return rows * row + margin;
}

FlatListBox::FlatListBox(QWidget* parent) : QWidget(parent)
{
    repeat_timer_.setSingleShot(false);
    connect(&repeat_timer_, &QTimer::timeout, this, &FlatListBox::repeat_tick);
}

void FlatListBox::clearItems()
{
    items_.clear();
    source_ = {};
    item_index_ = -1;
    top_index_ = 0;
    update();
}

void FlatListBox::addItem(const QString& text)
{
    // Null is reserved for "not made yet", so a null text is stored as an empty one; otherwise
    // item() would ask source_ for it.
    items_.append(text.isNull() ? QString(QLatin1String("")) : text);
    update();
}

void FlatListBox::setItems(int count, std::function<QString(int)> source)
{
    items_.clear();
    // The new strings are all null, which makes item() fetch each one on first use. A negative
    // count gives an empty list.
    items_.resize(std::max(count, 0));
    source_ = std::move(source);
    update();
}

QStringList FlatListBox::items() const
{
    for (int i = 0; i < count(); ++i)
        item(i);
    return items_;
}

QString FlatListBox::item(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    // This refers into items_ itself, so the result is kept for the next call. The source must not
    // add or remove entries while it runs, since that could invalidate the reference.
    QString& text = items_[index];
    if (text.isNull()) {
        text = source_ ? source_(index) : QString();
        // A null answer is stored as empty, so the source is asked just once per entry.
        if (text.isNull())
            text = QLatin1String("");
    }
    return text;
}

int FlatListBox::count() const { return static_cast<int>(items_.size()); }

void FlatListBox::setItemIndex(int index)
{
    if (index < -1 || index >= count())
        index = -1;
    item_index_ = index;
    if (index >= 0) {
        // Scrolls no further than needed: with 5 rows, top 0 and index 7, the top becomes 3 and
        // entry 7 is the last row. Counting at least one row keeps the top from passing the index
        // when the list is too low for any.
        const int rows = std::max(visibleRows(), 1);
        if (index < top_index_)
            top_index_ = index;
        else if (index >= top_index_ + rows)
            top_index_ = index - rows + 1;
    }
    update();
}

int FlatListBox::itemIndex() const { return item_index_; }
int FlatListBox::topIndex() const { return top_index_; }

void FlatListBox::setItemHeight(int pixels)
{
    item_height_ = std::max(pixels, 1);
    snap_height();
    update();
}

int FlatListBox::itemHeight() const { return item_height_; }

void FlatListBox::setScrollBars(bool on)
{
    if (on == scroll_bars_)
        return;
    // The flag must change before the resize, which snaps with the margin of the new state. At the
    // default row height 99 becomes 119 and both hold 5 rows, so switching keeps the number of
    // visible rows.
    scroll_bars_ = on;
    // The arrow strips take 20 more pixels of height, or give them back.
    resize(width(), height() + (on ? 20 : -20));
    top_index_ = std::min(top_index_, max_top_index());
    update();
}

bool FlatListBox::scrollBars() const { return scroll_bars_; }

void FlatListBox::setTransparentMode(TransparentMode mode)
{
    transparent_ = mode;
    update();
}

TransparentMode FlatListBox::transparentMode() const { return transparent_; }

void FlatListBox::setPartColour(int part, ColourNumber colour)
{
    if (part < 0 || part > 3)
        return;
    colours_[part] = colour;
    update();
}

ColourNumber FlatListBox::partColour(int part) const
{
    return part >= 0 && part <= 3 ? colours_[part] : colours::black;
}

void FlatListBox::setColor(ColourNumber colour)
{
    color_ = colour;
    update();
}

ColourNumber FlatListBox::color() const { return color_; }

void FlatListBox::setFontColor(ColourNumber colour)
{
    font_colour_ = colour;
    update();
}

ColourNumber FlatListBox::fontColor() const { return font_colour_; }

void FlatListBox::setHint(const QString& text) { setToolTip(text); }
QString FlatListBox::hint() const { return toolTip(); }

int FlatListBox::visibleRows() const
{
    const int margin = scroll_bars_ ? 24 : 4;
    return std::max((height() - margin) / (item_height_ + 2), 0);
}

void FlatListBox::resize(int width, int height)
{
    QWidget::resize(width, flat_list_box_snapped_height(height, item_height_, scroll_bars_));
}

void FlatListBox::setGeometry(int x, int y, int width, int height)
{
    QWidget::setGeometry(x, y, width, flat_list_box_snapped_height(height, item_height_, scroll_bars_));
}

void FlatListBox::snap_height()
{
    const int snapped = flat_list_box_snapped_height(height(), item_height_, scroll_bars_);
    if (snapped != height())
        QWidget::resize(width(), snapped);
}

// Twice this offset is the margin used for snapping: 2 * 12 = 24 with strips, 2 * 2 = 4 without.
// The three places that hold these numbers have to change together.
int FlatListBox::rows_top() const { return scroll_bars_ ? 1 + kArrowStripHeight : 2; }

int FlatListBox::row_at(int y) const
{
    const int rel = y - rows_top();
    // Tested before dividing, because integer division rounds towards zero and a y just above the
    // rows would otherwise count as row 0.
    if (rel < 0)
        return -1;
    const int row = rel / (item_height_ + 2);
    if (row >= visibleRows())
        return -1;
    const int index = top_index_ + row;
    return index < count() ? index : -1;
}

// With 10 entries and 4 rows the last top is 6. It is 0 when everything fits, so the bounds in
// scroll_by are never reversed.
int FlatListBox::max_top_index() const { return std::max(count() - std::max(visibleRows(), 1), 0); }

void FlatListBox::scroll_by(int rows)
{
    const int top = std::clamp(top_index_ + rows, 0, max_top_index());
    if (top != top_index_) {
        top_index_ = top;
        update();
    }
}

void FlatListBox::repeat_tick()
{
    scroll_by(repeat_step_);
    // The timer starts with the long delay of the first repeat; from the first tick on it runs at
    // the short interval.
    repeat_timer_.setInterval(kRepeatIntervalMs);
}

void FlatListBox::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    QPainter painter(this);
    const bool see_through =
        transparent_ == TransparentMode::Always || (transparent_ == TransparentMode::NotFocused && !hasFocus());
    const QRect inside(1, 1, w - 2, h - 2);
    // When see-through, no background is filled and what the parent painted stays visible between
    // the texts.
    if (!see_through) {
        painter.fillRect(rect(), colour_from_number(color_));
        painter.fillRect(inside, colour_from_number(colorItemsRect()));
    }
    const QColor border = colour_from_number(colorBorder());
    painter.setPen(border);
    painter.drawRect(0, 0, w - 1, h - 1);

    // Rows.
    const int row_h = item_height_ + 2;
    const int rows = visibleRows();
    const QFontMetrics metrics(font(), this);
    painter.setFont(font());
    for (int r = 0; r < rows; ++r) {
        const int index = top_index_ + r;
        if (index >= count())
            break;
        const QRect row(1, rows_top() + r * row_h, w - 2, row_h);
        if (index == item_index_) {
            painter.fillRect(row, colour_from_number(colorItemsSelect()));
            painter.setPen(border);
            painter.drawRect(row.adjusted(0, 0, -1, -1));
        }
        painter.setPen(colour_from_number(font_colour_));
        // Save and restore limit the clip to this row; without them it would cut off the next
        // row's fill and frame.
        painter.save();
        painter.setClipRect(row.adjusted(1, 1, -1, -1));
        const int baseline = row.top() + (row_h - metrics.height()) / 2 + metrics.ascent();
        // Only rows on screen are asked for, which is what keeps a long lazy list cheap.
        painter.drawText(row.left() + 2, baseline, item(index));
        painter.restore();
    }

    // Arrow strips.
    if (scroll_bars_) {
        const QColor arrow = colour_from_number(colorArrow());
        const int strip = kArrowStripHeight;
        painter.setPen(border);
        painter.drawLine(1, strip, w - 2, strip);
        painter.drawLine(1, h - 1 - strip, w - 2, h - 1 - strip);
        const int cx = w / 2;
        // Each step draws a bar 2 * i + 1 wide, so widths run 1, 3, 5, 7. The up arrow widens
        // downwards from y 4 to 7; at height 119 the down arrow widens upwards from 114 to 111.
        for (int i = 0; i < 4; ++i) {
            // Up arrow in the top strip, down arrow in the bottom one, 7 px wide.
            const int up_y = 1 + (strip - 4) / 2 + i;
            painter.fillRect(cx - i, up_y, 2 * i + 1, 1, arrow);
            const int down_y = h - 1 - strip + (strip - 4) / 2 + (3 - i) + 1;
            painter.fillRect(cx - i, down_y, 2 * i + 1, 1, arrow);
        }
    }
}

void FlatListBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    // The strips are tested before the rows. A left press there scrolls one row at once and then
    // repeats until a button is released; other buttons fall through to the plain mouseDown
    // report.
    if (scroll_bars_ && button == Qt::LeftButton) {
        int direction = 0;
        if (p.y() < 1 + kArrowStripHeight)
            direction = -1;
        else if (p.y() >= height() - 1 - kArrowStripHeight)
            direction = 1;
        if (direction != 0) {
            repeat_step_ = direction;
            scroll_by(direction);
            repeat_timer_.start(kRepeatDelayMs);
            emit mouseDown(button, p.x(), p.y());
            return;
        }
    }
    if (button == Qt::LeftButton) {
        const int index = row_at(p.y());
        if (index >= 0 && p.x() >= 1 && p.x() < width() - 1) {
            // Selecting is all a left press on an entry does.
            setItemIndex(index);
            return;
        }
    }
    emit mouseDown(button, p.x(), p.y());
}

void FlatListBox::mouseReleaseEvent(QMouseEvent* event)
{
    repeat_timer_.stop();
    const QPoint p = event->position().toPoint();
    emit mouseUp(event->button(), p.x(), p.y());
}

void FlatListBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // snap_height() may resize the widget and so bring a nested resize event, which returns here.
    // The outer call then corrects the top once the height is final.
    if (snapping_)
        return;
    snapping_ = true;
    snap_height();
    snapping_ = false;
    // A taller list shows more rows, so the top may have to move back: 10 entries going from 4 to
    // 6 rows lower the largest top from 6 to 4.
    top_index_ = std::min(top_index_, max_top_index());
}

void FlatListBox::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120 units and scrolls one row. Turning away from the user gives a
    // positive delta, which has to lower the top, hence the minus sign below.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        scroll_by(-steps);
    // Accepted even when nothing moved, so the wheel at the end of the list does not go on to
    // scroll a parent.
    event->accept();
}

} // namespace quiltmark
