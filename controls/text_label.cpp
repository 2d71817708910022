/*
 * Keeps a label exactly as large as its caption in the current font and passes presses on as a
 * signal in the label's own pixels.
 */
#include "controls/text_label.h"

#include <QFontMetrics>
#include <QMouseEvent>

namespace quiltmark {

TextLabel::TextLabel(QWidget* parent) : QLabel(parent)
{
    // Transparent: the window's picture shows around the letters.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    // Puts the default colour into the palette, so that the drawn colour and fontColor() agree
    // from the start.
    setFontColor(font_colour_);
}

void TextLabel::setCaption(const QString& caption)
{
    setText(caption);
    fitToCaption();
}

void TextLabel::setFontColor(ColourNumber colour)
{
    font_colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour_from_number(colour));
    setPalette(p);
}

int TextLabel::captionWidth() const { return QFontMetrics(font(), this).horizontalAdvance(text()); }

// Runs from setCaption() but not on a font change: whoever sets another font must call it, or the
// label keeps its old size.
void TextLabel::fitToCaption() { resize(captionWidth(), QFontMetrics(font(), this).height()); }

void TextLabel::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mousePressed(event->button(), p.x(), p.y());
}

} // namespace quiltmark
