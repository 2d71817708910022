#pragma once
// TForm3: the sound settings window. Frameless with an inner border of 3, client
// size 322 x 280, caption "Form3", centred over the main window at its first showing.
#include "ui/form_base.h"

#include <functional>

class QFrame;
class QListWidget;
class QPushButton;

class TForm3 : public SingleForm<TForm3> {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QFrame* Panel1;                  // fills the window; lowered inner bevel, border width 2
    QListWidget* soundchecklistbox;  // fills Panel1; 12 checkable options, rows of 20 px
    QPushButton* Button1;            // "OK" at 128,248 65x22

    // soundchecklistboxClickCheck: the user toggled the check mark of option `index`
    // (0-based), by a press on its check box or the space key. Setting check marks
    // in code does not call it.
    std::function<void(int index)> on_click_check;

    // Toggles the check mark of option `row` (0-based) as the user's press does,
    // so on_click_check runs too. Any other row: nothing.
    void click_check(int row);

    // Whether a check mark has been toggled since the window was last shown.
    bool options_changed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The twelve option texts of the sound settings list, in order.
extern const char* const kSoundOptionTexts[12];
