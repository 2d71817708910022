#pragma once
// TForm3: the sound settings window. Frameless with an inner border of 3, client
// size 322 x 280, caption "Form3", centred over the main window at its first showing.
#include <QWidget>
#include <functional>

class QFrame;
class QListWidget;
class QPushButton;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;
    static TForm3* instance();

    QFrame* Panel1;                  // fills the window; lowered inner bevel, border width 2
    QListWidget* soundchecklistbox;  // fills Panel1; 12 checkable options, rows of 20 px
    QPushButton* Button1;            // "OK" at 128,248 65x22

    std::function<void()> on_show; // FormShow
    // soundchecklistboxClickCheck: the user toggled the check mark of option `index`
    // (0-based), by a press on its check box or the space key. Setting check marks
    // in code does not call it.
    std::function<void(int index)> on_click_check;

    // Toggles the check mark of option `row` (0-based) as the user's press does,
    // so on_click_check runs too. Any other row: nothing.
    void click_check(int row);

    // Whether a check mark has been toggled since the window was last shown.
    bool options_changed = false;

    // Places the window at its first showing (before the show animation runs).
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool placed_ = false;
};

// The twelve option texts of the sound settings list, in order.
extern const char* const kSoundOptionTexts[12];
