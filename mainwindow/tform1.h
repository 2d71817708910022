#pragma once
// TForm1: the main window. Frameless, designed client size 377 x 251, background
// colour 8470567, caption "Form1", centred on the desktop at its first showing.
// Holds the controls with their designed values; the behaviour is wired in by the
// folders that own it (skin/, player/, app/) through the public members and hooks.
#include "skin/skinned_window.h"
#include "ui/form_base.h"

#include <functional>

class QTimer;
class QMenu;
class QAction;

namespace quiltmark {

class PictureBox;
class ScrollingText;
class TextLabel;
class PositionBar;
class FlatListBox;
class AnimationEffect;
class FlatHint;

class TForm1 : public SingleForm<TForm1> {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    PictureBox* Image1;        // 0,0 377x251, popup menu PopupMenu1
    ScrollingText* scrl;       // 15,156 265x18
    TextLabel* title;          // 320,48 16x13, caption "title"
    PositionBar* ProgressBar1; // 16,24 265x11
    FlatListBox* ListBox1;     // 184,24 153x80
    AnimationEffect* AnimationEffect1;
    QTimer* sndtimer;  // off, 1 ms
    QTimer* Timer1;    // off, 1000 ms
    QMenu* PopupMenu1; // "Sound Settings", "Change Skin"
    QAction* SoundSettings1;
    QMenu* ChangeSkin1; // submenu of skins; hidden until it has more than one item
    FlatHint* FlatHint1;

    SkinnedWindow skinned;         // the window's skin engine (Image1, scrl and title presses go to it)
    bool minimize_pending = false; // set by BUTTON_MIN, consumed by Timer1
    QString application_title;     // the title playback set; shown with a pause mark while paused

    // Makes the window the active one and gives it the keyboard focus: when it is
    // shown and when it is clicked, so that its keys work at once.
    void take_focus();

    // Hooks the app layer sets: the window's show (on_show) and close handlers.
    std::function<void()> on_close; // FormClose (runs before the window is hidden)

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace quiltmark
