#include "controls/bitmap_text_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace quiltmark {

namespace {

// The font the text is set in: its first character's, resolved against the
// document's own font.
QFont text_font(const QTextEdit& edit)
{
    QTextCursor at(edit.document());
    if (!edit.document()->isEmpty())
        at.movePosition(QTextCursor::NextCharacter);
    return at.charFormat().font().resolve(edit.document()->defaultFont());
}

bool in_bitmap_font(const QFont& font) { return !QFontDatabase::isSmoothlyScalable(QFontInfo(font).family()); }

// The text pixels that cover a widget of `window` pixels, with one to spare for
// the shift of draw_magnified.
QSize text_pixels_covering(QSize window, const PictureScale& scale)
{
    const QSize device = (QSizeF(window) * scale.ratio()).toSize();
    const int factor = scale.factor();
    return QSize((device.width() + factor - 1) / factor + 1, (device.height() + factor - 1) / factor + 1);
}

// Draws `layer` (text pixels) on `widget` from its top-left corner, each pixel a
// square of the scale's factor of device pixels. At a fractional ratio a widget
// begins inside a square of the window's own grid (the one its picture is drawn
// on): the squares then start on that grid, at the corner of that square.
void draw_magnified(QWidget& widget, const QImage& layer, const PictureScale& scale)
{
    QImage scaled = scale_picture(layer, scale.factor());
    scaled.setDevicePixelRatio(scale.ratio());
    const QPointF device = QPointF(widget.mapTo(widget.window(), QPoint(0, 0))) * scale.ratio();
    const double factor = scale.factor();
    const QPointF on_grid(
        std::floor(device.x() / factor + 1e-9) * factor, std::floor(device.y() / factor + 1e-9) * factor);
    QPainter painter(&widget);
    painter.drawImage((on_grid - device) / scale.ratio(), scaled);
}

// The edit's scroll bars: drawn as at 1 and magnified with its text, as wide as
// at 1 in text pixels.
class BitmapScrollBar : public QScrollBar {
public:
    BitmapScrollBar(Qt::Orientation orientation, const BitmapTextEdit& edit) : QScrollBar(orientation), edit_(edit) { }

    QSize sizeHint() const override
    {
        QSize hint = QScrollBar::sizeHint();
        const PictureScale& scale = edit_.scale();
        if (!scale.one_to_one() && edit_.magnified()) {
            const double per_text_pixel = scale.factor() / scale.ratio();
            if (orientation() == Qt::Vertical)
                hint.setWidth(static_cast<int>(std::ceil(hint.width() * per_text_pixel - 1e-9)));
            else
                hint.setHeight(static_cast<int>(std::ceil(hint.height() * per_text_pixel - 1e-9)));
        }
        return hint;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!edit_.magnified()) {
            QScrollBar::paintEvent(event);
            return;
        }
        const PictureScale& scale = edit_.scale();
        QImage layer(text_pixels_covering(size(), scale), QImage::Format_RGB32);
        if (layer.isNull())
            return;
        QStyleOptionSlider option;
        initStyleOption(&option);
        option.rect = layer.rect();
        option.subControls = QStyle::SC_All;
        if (isSliderDown()) {
            option.activeSubControls = QStyle::SC_ScrollBarSlider;
            option.state |= QStyle::State_Sunken;
        }
        {
            QPainter painter(&layer);
            painter.fillRect(layer.rect(), palette().brush(backgroundRole()));
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, nullptr);
        }
        draw_magnified(*this, layer, scale);
    }

private:
    const BitmapTextEdit& edit_;
};

} // namespace

BitmapTextEdit::BitmapTextEdit(QWidget* parent) : QTextEdit(parent)
{
    setHorizontalScrollBar(new BitmapScrollBar(Qt::Horizontal, *this));
    setVerticalScrollBar(new BitmapScrollBar(Qt::Vertical, *this));
    // After the edit's own reaction to a new document size (it connected first).
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this] { fit_scroll_bars(); });
}

void BitmapTextEdit::setScale(const PictureScale& scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    horizontalScrollBar()->updateGeometry();
    verticalScrollBar()->updateGeometry();
    fit_scroll_bars();
    viewport()->update();
}

bool BitmapTextEdit::magnified() const
{
    return !(scale_.one_to_one() && scale_.factor() == 1) && in_bitmap_font(text_font(*this));
}

bool BitmapTextEdit::zoomed() const { return !scale_.one_to_one() && magnified(); }

QSize BitmapTextEdit::text_viewport_size() const
{
    const QSize window = viewport()->size();
    const double per_text_pixel = scale_.factor() / scale_.ratio();
    return QSize(static_cast<int>(std::floor(window.width() / per_text_pixel + 1e-9)),
        static_cast<int>(std::floor(window.height() / per_text_pixel + 1e-9)));
}

void BitmapTextEdit::fit_scroll_bars()
{
    if (!zoomed())
        return;
    const QSize view = text_viewport_size();
    const QSize text = document()->documentLayout()->documentSize().toSize();
    horizontalScrollBar()->setRange(0, std::max(0, text.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, text.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void BitmapTextEdit::paintEvent(QPaintEvent* event)
{
    if (!magnified()) {
        QTextEdit::paintEvent(event);
        return;
    }
    const QSize size = text_pixels_covering(viewport()->size(), scale_);
    QImage layer(size, QImage::Format_RGB32);
    if (layer.isNull())
        return;
    {
        QPainter painter(&layer);
        painter.fillRect(layer.rect(), viewport()->palette().brush(viewport()->backgroundRole()));
        // As the edit draws itself at 1: its scroll offset, the selection in the
        // palette's highlight, no cursor (the text is read, not typed).
        const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
        painter.translate(-offset);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.clip = QRectF(offset, size);
        context.cursorPosition = -1;
        if (textCursor().hasSelection()) {
            const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
            QAbstractTextDocumentLayout::Selection selection;
            selection.cursor = textCursor();
            selection.format.setBackground(palette().brush(group, QPalette::Highlight));
            selection.format.setForeground(palette().brush(group, QPalette::HighlightedText));
            context.selections.append(selection);
        }
        document()->documentLayout()->draw(&painter, context);
    }
    draw_magnified(*viewport(), layer, scale_);
}

void BitmapTextEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    fit_scroll_bars();
}

void BitmapTextEdit::changeEvent(QEvent* event)
{
    QTextEdit::changeEvent(event);
    fit_scroll_bars();
}

void BitmapTextEdit::scrollContentsBy(int dx, int dy)
{
    // Moving the shown pixels by window pixels would not move them by text pixels.
    if (zoomed())
        viewport()->update();
    else
        QTextEdit::scrollContentsBy(dx, dy);
}

void BitmapTextEdit::in_text_pixels(QMouseEvent* event, const std::function<void(QMouseEvent*)>& handler)
{
    if (!zoomed()) {
        handler(event);
        return;
    }
    const double per_text_pixel = scale_.factor() / scale_.ratio();
    QMouseEvent in_text(event->type(), event->position() / per_text_pixel, event->scenePosition(),
        event->globalPosition(), event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    handler(&in_text);
    event->setAccepted(in_text.isAccepted());
}

void BitmapTextEdit::mousePressEvent(QMouseEvent* event)
{
    in_text_pixels(event, [this](QMouseEvent* e) { QTextEdit::mousePressEvent(e); });
}

void BitmapTextEdit::mouseMoveEvent(QMouseEvent* event)
{
    in_text_pixels(event, [this](QMouseEvent* e) { QTextEdit::mouseMoveEvent(e); });
}

void BitmapTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    in_text_pixels(event, [this](QMouseEvent* e) { QTextEdit::mouseReleaseEvent(e); });
}

void BitmapTextEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    in_text_pixels(event, [this](QMouseEvent* e) { QTextEdit::mouseDoubleClickEvent(e); });
}

} // namespace quiltmark
