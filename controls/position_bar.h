#pragma once
// PositionBar: the position bar (`ProgressBar1`). Shows `position` within
// `min`..`max` as a part filled from the left, uncovering a colour gradient laid over
// the whole bar. Colours are colour numbers (platform/colour.h).
#include "platform/colour.h"

#include <QWidget>

enum class BarColorStyle { OneColor, TwoColors, ThreeColors };

class PositionBar : public QWidget {
    Q_OBJECT
public:
    explicit PositionBar(QWidget* parent = nullptr);

    void setMin(int value);
    int min() const;
    void setMax(int value);
    int max() const;
    // A position outside min..max is ignored (the bar stays unchanged).
    void setPosition(int value);
    int position() const;

    void setBarColor1(ColourNumber c); // default green
    ColourNumber barColor1() const;
    void setBarColor2(ColourNumber c); // default yellow
    ColourNumber barColor2() const;
    void setBarColor3(ColourNumber c); // default red
    ColourNumber barColor3() const;
    void setBackgroundColor(ColourNumber c);
    ColourNumber backgroundColor() const;
    void setBorderColor1(ColourNumber c); // top and left border
    ColourNumber borderColor1() const;
    void setBorderColor2(ColourNumber c); // bottom and right border
    ColourNumber borderColor2() const;
    void setBarColorStyle(BarColorStyle style); // default ThreeColors
    BarColorStyle barColorStyle() const;
    void setShowBorder(bool on); // default true; 1-pixel border, inner width = width - 2
    bool showBorder() const;
    void setShowPosText(bool on); // default false here: no number on the bar
    bool showPosText() const;

signals:
    // A press anywhere on the bar, in the bar's own pixels.
    void mousePressed(Qt::MouseButton button, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    ColourNumber bar1_ = colours::green;
    ColourNumber bar2_ = colours::yellow;
    ColourNumber bar3_ = colours::red;
    ColourNumber background_ = colours::black;
    ColourNumber border1_ = colours::button_shadow;
    ColourNumber border2_ = colours::button_highlight;
    BarColorStyle style_ = BarColorStyle::ThreeColors;
    bool show_border_ = true;
    bool show_pos_text_ = false;
};

// Filled length: (position - min) / (max - min) * inner_width, rounded to nearest
// with halves to even; 0 when position <= min or max <= min.
int position_bar_filled_width(int min, int max, int position, int inner_width);

// Colour of column `x` (0-based) of the gradient laid over a bar `width` columns wide
// (the whole bar, border columns included; the filled part uncovers it).
// ThreeColors: the first width / 2 columns run from c1 (first column) to c2 (last
// column of that half), the other columns from c2 to c3 (last column); TwoColors: c1
// to c2 over all columns; OneColor: c1. Evenly per red, green and blue, rounded.
QColor position_bar_gradient(BarColorStyle style, int x, int width, const QColor& c1,
                             const QColor& c2, const QColor& c3);
