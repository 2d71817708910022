#pragma once
// TForm4: the exit window. Frameless, designed client size 186 x 181, button-face
// background, centred over the main window at its first showing; shown modally.
#include "skin/skinned_window.h"
#include "ui/form_base.h"

#include <functional>

namespace quiltmark {

class PictureBox;
class AnimationEffect;

class TForm4 : public SingleForm<TForm4> {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    PictureBox* Image1;                // 0,0 186x181
    AnimationEffect* AnimationEffect1; // Delay 100, Frames 6

    SkinnedWindow skinned;

    std::function<void(char key)> on_key_press; // FormKeyPress
    std::function<void()> on_close;             // FormClose (the fade-out)

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

} // namespace quiltmark
