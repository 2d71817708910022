#pragma once
// PositionBar: the position bar (`ProgressBar1`). Shows `position` within
// `min`..`max` as a part filled from the left, uncovering a colour gradient laid over
// the whole bar. The position may hold a fraction (setFinePosition), so the bar can
// move on within a unit of its range. Colours are colour numbers (platform/colour.h).
// Its hint may follow what changes (setHintSource).
#include "platform/colour.h"

#include <QBasicTimer>
#include <QWidget>
#include <functional>

namespace quiltmark {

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
    // The whole part of the position (the fine position rounded down).
    int position() const;
    // A position with a fraction (3.5: half-way from 3 to 4); outside min..max, or
    // not a number, it is ignored.
    void setFinePosition(double value);
    double finePosition() const;

    // The hint's text is asked of `source` when the pointer enters the bar, moves
    // over it, every kHintRefreshMs while it rests on it, and just before the hint
    // shows; an empty text shows no hint. An empty function leaves the hint as it
    // stands.
    void setHintSource(std::function<QString()> source);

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
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int min_ = 0;
    int max_ = 100;
    double position_ = 0;
    std::function<QString()> hint_source_;
    static constexpr int kHintRefreshMs = 250;
    QBasicTimer hint_refresh_; // runs while the pointer is on the bar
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
int position_bar_filled_width(int min, int max, double position, int inner_width);

// Colour of column `x` (0-based) of the gradient laid over a bar `width` columns wide
// (the whole bar, border columns included; the filled part uncovers it).
// ThreeColors: the first width / 2 columns run from c1 (first column) to c2 (last
// column of that half), the other columns from c2 to c3 (last column); TwoColors: c1
// to c2 over all columns; OneColor: c1. Evenly per red, green and blue, rounded.
QColor position_bar_gradient(
    BarColorStyle style, int x, int width, const QColor& c1, const QColor& c2, const QColor& c3);

} // namespace quiltmark
