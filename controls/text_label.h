#pragma once
// TextLabel: a transparent text label (`title`) that sizes itself to its caption
// (auto size) and reports presses. Its colour is a colour number; its font the
// widget's own font.
#include "platform/colour.h"

#include <QLabel>

namespace quiltmark {

class TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(QWidget* parent = nullptr);

    void setCaption(const QString& caption); // resizes the label to the caption
    QString caption() const { return text(); }
    void setFontColor(ColourNumber colour);
    ColourNumber fontColor() const { return font_colour_; }
    // Width of the caption drawn in the label's current font.
    int captionWidth() const;
    // Re-fits the size after a font change.
    void fitToCaption();

signals:
    void mousePressed(Qt::MouseButton button, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    ColourNumber font_colour_ = colours::window_text;
};

} // namespace quiltmark
