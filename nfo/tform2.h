#pragma once
// TForm2: the NFO window. Frameless, designed client size 465 x 270, button-face
// background, centred over the main window at its first showing.
#include "controls/bitmap_text_edit.h"
#include "skin/skinned_window.h"
#include "ui/form_base.h"

#include <functional>

class QFrame;
class QMenu;
class QAction;
class QFontDialog;

namespace quiltmark {

class PictureBox;
class AnimationEffect;

class TForm2 : public SingleForm<TForm2> {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    PictureBox* Image1;                // 0,0 465x270
    QFrame* Panel1;                    // 8,16 449x225, no bevel, font "MS Sans Serif" 8 pt
    BitmapTextEdit* nfomemo;           // fills Panel1; read-only, both scroll bars, no word wrap
    QMenu* PopupMenu1;                 // the memo's menu
    QAction* Copy1;                    // "Copy", Ctrl+V
    QAction* SelectAll1;               // "Select All", Ctrl+A
    QAction* font1;                    // "Change Font"
    AnimationEffect* AnimationEffect1; // Delay 100, Frames 6
    QFontDialog* FontDialog1;          // "Change Font"; while it is open, FontDialog1 is the open dialog

    // The menu items' default actions (connected to their triggered signals):
    void Copy1Click();      // copies the memo's selection to the clipboard
    void SelectAll1Click(); // selects the memo's whole text
    void font1Click();      // FontDialog1 preset with the memo's font; OK sets the memo's font

    SkinnedWindow skinned;

    // The text has been loaded for the current skin. Set at the start of a
    // loading (so a failed one is not retried at the next showing); a skin
    // switch clears it, so the next showing reads the NFO file again.
    bool NfoLoaded = false;

    std::function<void(char key)> on_key_press; // FormKeyPress (window and memo)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quiltmark
