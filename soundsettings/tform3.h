#pragma once
// TForm3: the sound settings window "Sound Settings". Frameless with an inner border
// of 3, client size 322 x 280, centred over the main window at its first showing.
// Where an option's text is wider than its row (a wider font), the window grows so
// that every text shows whole, up to the screen's width; a text still cut then
// shows whole in a hint while the pointer rests on it.
//
// Keys: Space toggles the current option, Return (or Enter) presses OK, Escape
// closes the window with no change. A click on an option, on its box or on its
// text, toggles it; every press on the list drags the window once the pointer
// moves with the button held (skin/window_drag.h).
#include "ui/form_base.h"

#include <functional>

class QFrame;
class QListWidget;
class QPushButton;

namespace quiltmark {

class TForm3 : public SingleForm<TForm3> {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;                 // fills the window; lowered inner bevel, border width 2
    QListWidget* soundchecklistbox = nullptr; // fills Panel1; 12 checkable options, rows of 20 px
    QPushButton* Button1 = nullptr;           // "OK" at 128,248 65x22 (centred the same when wider)

    // soundchecklistboxClickCheck: the user toggled the check mark of option `index`
    // (0-based), by a click on its box or text or the space key. Setting check
    // marks in code does not call it.
    std::function<void(int index)> on_click_check;

    // Toggles the check mark of option `row` (0-based) as the user's press does,
    // so on_click_check runs too. Any other row: nothing.
    void click_check(int row);

    // Whether a check mark has been toggled since the window was last shown.
    bool options_changed = false;

    // Whether the text of option `row` is wider than the room its row has for it.
    bool text_cut(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Shown, the window takes the keyboard, so its keys work without a click first.
    void showEvent(QShowEvent* event) override;

private:
    // Sizes the window so that every option's text fits its row (never smaller
    // than designed, never wider than the screen).
    void fit_to_texts();
    // The hint of the list: the whole text of the option at `pos` when it is cut.
    void show_cut_text_at(const QPoint& pos);
};

// The twelve option texts of the sound settings list, in order.
extern const char* const kSoundOptionTexts[12];

} // namespace quiltmark
