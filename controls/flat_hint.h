#pragma once
// FlatHint: the look of every hint window. Creating one makes our flat hint window
// the application's hint window (in place of Qt's tool tips: it shows the hovered
// widget's toolTip()) and sets the timing: 500 ms before a hint shows, 25 ms when
// the pointer moves on to another widget with a hint, 5000 ms before it hides. The
// hint windows take the font and colours of the first FlatHint created.
#include "platform/colour.h"

#include <QEvent>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace quiltmark {

class FlatHint : public QObject {
    Q_OBJECT
public:
    // The parts that setPartColour colours (partColour reads them back), in this order.
    enum ColourIndex { ColorBackground = 0, ColorBorder = 1, ColorArrowBackground = 2, ColorArrow = 3 };

    // Hint timing of the application (milliseconds).
    static constexpr int kHintPauseMs = 500;      // pointer resting on a widget with a hint
    static constexpr int kHintShortPauseMs = 25;  // moving on while a hint is shown
    static constexpr int kHintHidePauseMs = 5000; // a shown hint closes after this

    // Needs a QApplication (it filters the application's events). The first FlatHint
    // created gives every hint window its look; later ones only hold values.
    explicit FlatHint(QObject* parent = nullptr);
    ~FlatHint() override;

    void setPartColour(int part, ColourNumber colour);
    ColourNumber partColour(int part) const;
    // Assigning a font copies it; fontColor is the text colour.
    void setFont(const QFont& font);
    QFont font() const;
    void setFontColor(ColourNumber colour);
    ColourNumber fontColor() const;
    void setMaxHintWidth(int pixels); // default 200
    int maxHintWidth() const;

    // The type of the event sent to the hovered widget just before its hint shows,
    // so that a widget whose hint follows what changes (a time, say) can bring
    // its toolTip() up to date first.
    static QEvent::Type hint_about_to_show_event();

    // Closes the hint on screen, if any (hints stay enabled).
    static void hide_active_hint();
    // Closes the hint of `widget` (on screen, or waiting for its pause) and keeps it
    // away until the widget's hint text is set again, also where the pointer goes
    // on over the widget; the hints of other widgets are left alone. For a widget
    // whose hint belongs to a part of it (the main window's picture and its volume
    // areas) when the pointer leaves that part.
    static void close_hint_of(QWidget* widget);
    // Switches the application's hints off or on (off also closes the one on screen).
    static void set_hints_enabled(bool on);
    // The hint window on screen, or nullptr; for tests.
    static QWidget* active_hint_window();
    // The text of the hint on screen (empty when none); for tests.
    static QString active_hint_text();

private:
    ColourNumber colours_[4] = {colours::button_face, 5493503, colours::button_face, 5493503};
    QFont font_;
    ColourNumber font_colour_ = colours::window_text;
    int max_hint_width_ = 200;
};

// Top-left corner of a hint of `size` for the pointer at `cursor` on `screen`:
// upper-left quarter: 12 px below and right of the pointer; upper-right: 5 px below,
// to the left; lower-left: 5 px above, to the right; lower-right: 5 px above, to the left.
QPoint flat_hint_position(const QPoint& cursor, const QRect& screen, const QSize& size);

} // namespace quiltmark
