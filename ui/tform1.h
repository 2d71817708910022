#pragma once
// TForm1: the main window. Frameless, designed client size 377 x 251, background
// colour 8470567, caption "Form1", centred on the desktop at its first showing.
// Holds the controls with their designed values; the behaviour is wired in by the
// folders that own it (skin/, player/, app/) through the public members and hooks.
#include "skin/skinned_window.h"

#include <QWidget>
#include <functional>

class PictureBox;
class ScrollingText;
class TextLabel;
class PositionBar;
class FlatListBox;
class AnimationEffect;
class FlatHint;
class QTimer;
class QMenu;
class QAction;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The program-wide instance (the last one created and not yet destroyed).
    static TForm1* instance();

    PictureBox* Image1;         // 0,0 377x251, popup menu PopupMenu1
    ScrollingText* scrl;        // 15,156 265x18
    TextLabel* title;           // 320,48 16x13, caption "title"
    PositionBar* ProgressBar1;  // 16,24 265x11
    FlatListBox* ListBox1;      // 184,24 153x80
    AnimationEffect* AnimationEffect1;
    QTimer* sndtimer;           // off, 1 ms
    QTimer* Timer1;             // off, 1000 ms
    QMenu* PopupMenu1;          // "Sound Settings", "Change Skin"
    QAction* SoundSettings1;
    QMenu* ChangeSkin1;         // submenu of skins; hidden until it has more than one item
    FlatHint* FlatHint1;

    SkinnedWindow skinned;        // the window's skin engine (Image1, scrl and title presses go to it)
    bool minimize_pending = false; // set by BUTTON_MIN, consumed by Timer1

    // Hooks the app layer sets: the window's show and close handlers.
    std::function<void()> on_show;  // FormShow
    std::function<void()> on_close; // FormClose (runs before the window is hidden)

    // Places the window at its first showing (before the show animation runs).
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool placed_ = false;
};
