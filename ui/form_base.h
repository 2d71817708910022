#pragma once
// What the four windows (TForm1 ... TForm4) have in common: a frameless top-level
// window that is placed at its first showing (the main window centred on the
// desktop, every other window centred over the main window), a show hook, and no
// hide animation when it is destroyed while visible (at the program's end).
// SingleForm<Form> adds each window class's program-wide instance.
// User-interface thread only.
#include <QWidget>
#include <functional>

namespace quiltmark {

class AnimationEffect;

class FormBase : public QWidget {
public:
    enum class Placement {
        MainWindow,     // centred on the desktop; the other windows centre over it
        OverMainWindow, // centred over the main window (the desktop without one)
    };

    // The main window that exists now (the last one created), or nullptr.
    static FormBase* main_window();

    // FormShow: runs after each show the program asks for (not the window system's).
    std::function<void()> on_show;

    // Places the window at its first showing (before the show animation runs), and
    // at every showing hands the window system the window's first frame, so that
    // it shows the moment the window is mapped (platform/window_first_frame.h).
    void setVisible(bool visible) override;

protected:
    FormBase(QWidget* parent, Placement placement);
    ~FormBase() override;

    void showEvent(QShowEvent* event) override;

    // The window's show and hide animation (window_setup.h); its hide animation is
    // switched off when the window is destroyed.
    AnimationEffect* add_animation_effect(int delay, int frames);

private:
    Placement placement_;
    bool placed_ = false;
    AnimationEffect* animation_ = nullptr;
};

// The program-wide instance of a window class: the last one created and not yet
// destroyed.
template <typename Form>
class SingleForm : public FormBase {
public:
    static Form* instance() { return static_cast<Form*>(current_); }

protected:
    SingleForm(QWidget* parent, Placement placement) : FormBase(parent, placement) { current_ = this; }
    ~SingleForm() override
    {
        if (current_ == this)
            current_ = nullptr;
    }

private:
    inline static FormBase* current_ = nullptr;
};

} // namespace quiltmark
