/*
 * Wraps a hint's text, derives the window's size and parts from it, and paints frame, arrow
 * column, arrow and text. The text goes through the same layout helper twice, once to measure in
 * setHint and once to draw in paintEvent. Both passes must use the same font and line width, or
 * the painted line breaks would no longer fit the measured rectangle. setHint stores all that
 * paintEvent reads, so it has to run before the window is shown.
 */
#include "controls/flat_hint_window.h"

#include <QPainter>
#include <QPolygon>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quiltmark {

namespace {

bool pointer_on_left(HintPointer p) { return p == HintPointer::UpLeft || p == HintPointer::DownLeft; }
bool pointer_above(HintPointer p) { return p == HintPointer::UpLeft || p == HintPointer::UpRight; }

// Lays the text out in lines at most `line_width` wide; returns the used size.
QSize lay_out(QTextLayout& layout, const QString& text, const QFont& font, int line_width)
{
    QString t = text;
    // The pair has to go first: were the single characters replaced before it, each "\r\n" would
    // become two separators and leave an empty line.
    t.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    t.replace(QLatin1Char('\r'), QChar::LineSeparator);
    layout.setText(t);
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    qreal widest = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(line_width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        // The natural width is what the text really uses, so a short hint shrinks instead of
        // filling the line width.
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    // Fractions round up so that no part of a glyph is lost: 40.2 becomes 41.
    return QSize(std::min(static_cast<int>(std::ceil(widest)), line_width), static_cast<int>(std::ceil(y)));
}

int line_width_for(const FlatHintLook& look)
{
    // Frame, arrow column and padding come off first: 200 - 2 - 12 - 6 leaves 180. The floor of 1
    // keeps the line width positive for a tiny max_width, and then the hint may come out wider
    // than max_width.
    return std::max(look.max_width - 2 - kHintArrowColumnWidth - 2 * kHintTextPadding, 1);
}

} // namespace

FlatHintLayout flat_hint_layout(const QString& text, const FlatHintLook& look, HintPointer pointer)
{
    QTextLayout layout;
    const QSize text_size = lay_out(layout, text, look.font, line_width_for(look));
    // The inside is never lower than the arrow column is wide, so the arrow has a square of 12 by
    // 12 to sit in.
    const int inner_h = std::max(text_size.height() + 2 * kHintTextPadding, kHintArrowColumnWidth);
    const int w = 2 + kHintArrowColumnWidth + 2 * kHintTextPadding + text_size.width();
    FlatHintLayout result;
    result.size = QSize(w, inner_h + 2);
    const bool left = pointer_on_left(pointer);
    // On the right, a hint 100 wide has its column at x 87 to 98, just inside the frame at 99.
    result.arrow_column = QRect(left ? 1 : w - 1 - kHintArrowColumnWidth, 1, kHintArrowColumnWidth, inner_h);
    const int text_left = (left ? 1 + kHintArrowColumnWidth : 1) + kHintTextPadding;
    result.text_rect = QRect(text_left, 1 + kHintTextPadding, text_size.width(), text_size.height());
    return result;
}

FlatHintWindow::FlatHintWindow()
    : QWidget(
        nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt does not clear the window before painting, so paintEvent must cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FlatHintWindow::setHint(const QString& text, const FlatHintLook& look, HintPointer pointer)
{
    text_ = text;
    // The window's name is its text too, for whatever reads windows out loud (and
    // for the tests, which read it from outside the program).
    setWindowTitle(text);
    look_ = look;
    pointer_ = pointer;
    layout_ = flat_hint_layout(text, look, pointer);
    resize(layout_.size);
    // A resize to an unchanged size repaints nothing, so new text or colours need this call.
    update();
}

void FlatHintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(rect(), look_.background);
    painter.fillRect(layout_.arrow_column, look_.arrow_background);
    painter.setPen(look_.border);
    painter.drawRect(0, 0, w - 1, h - 1);

    // The arrow: a small corner triangle with a short shaft, pointing at the pointer.
    const QRect col = layout_.arrow_column;
    const bool left = pointer_on_left(pointer_);
    const bool up = pointer_above(pointer_);
    // The two signs mirror one drawing into all four corners. For UpLeft the tip is (3, 3) and the
    // shaft runs down and right to (11, 11); for DownRight both directions are reversed.
    const int sx = left ? 1 : -1; // direction away from the tip
    const int sy = up ? 1 : -1;
    const QPoint tip(left ? col.left() + 2 : col.right() - 2, up ? col.top() + 2 : col.bottom() - 2);
    QPolygon head;
    head << tip << tip + QPoint(6 * sx, 0) << tip + QPoint(0, 6 * sy);
    painter.setPen(look_.arrow);
    painter.setBrush(look_.arrow);
    painter.drawPolygon(head);
    painter.drawLine(tip + QPoint(2 * sx, 2 * sy), tip + QPoint(8 * sx, 8 * sy));
    // A second line, one pixel beside the first, thickens the shaft.
    painter.drawLine(tip + QPoint(3 * sx, 2 * sy), tip + QPoint(8 * sx, 7 * sy));

    QTextLayout layout;
    lay_out(layout, text_, look_.font, line_width_for(look_));
    painter.setPen(look_.text);
    painter.setBrush(Qt::NoBrush);
    painter.setClipRect(layout_.text_rect.adjusted(0, 0, 1, 1));
    layout.draw(&painter, layout_.text_rect.topLeft());
}

} // namespace quiltmark
