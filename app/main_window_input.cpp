#include "app/main_window_input.h"

#include "app/main_window_wiring.h"
#include "controls/flat_list_box.h"
#include "controls/picture_box.h"
#include "controls/text_label.h"
#include "mainwindow/playback.h"
#include "mainwindow/tform1.h"
#include "player/process_state.h"
#include "skin/hot_areas.h"
#include "skin/main_input.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWheelEvent>
#include <cstdlib>

namespace quiltmark {

namespace {

// Repeats closer together than this come from a pile-up, not from the keyboard
// (whose fastest repeat rates are some 30 a second).
constexpr qint64 kPiledUpRepeatMs = 10;

// The main window takes commands while it is up: not hidden (the goodbye window
// shows, or the program ends) and not after its close.
bool takes_commands(const TForm1& form) { return form.isVisible() && process_state().catalogue.has_value(); }

class MainWindowInput : public QObject {
public:
    explicit MainWindowInput(TForm1& form) : QObject(&form), form_(form), image1_(form.Image1) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only addresses are compared here: events also come while the window is
        // being destroyed, when its members are gone.
        if (event->type() == QEvent::KeyPress)
            return key_pressed(*static_cast<QKeyEvent*>(event));
        if (watched == image1_ && event->type() == QEvent::Wheel)
            return wheel_turned(*static_cast<QWheelEvent*>(event));
        return false;
    }

private:
    bool key_pressed(const QKeyEvent& key)
    {
        const MainKeyAction action = main_key_action(key.key(), key.modifiers());
        if (action.kind == MainKeyAction::Kind::None)
            return false;
        if (key.isAutoRepeat()) {
            if (!action.repeats || (last_repeat_.isValid() && last_repeat_.elapsed() < kPiledUpRepeatMs))
                return true;
            last_repeat_.start();
        }
        if (!takes_commands(form_))
            return true;
        FlatListBox& list = *form_.ListBox1;
        switch (action.kind) {
        case MainKeyAction::Kind::PlaySelected:
            ListBox1DblClick(form_);
            break;
        case MainKeyAction::Kind::MoveHighlight:
            if (const int entry = moved_highlight(action.move, list.itemIndex(), list.count()); entry >= 0)
                list.setItemIndex(entry);
            break;
        default:
            run_main_command(form_, action.command);
            break;
        }
        return true;
    }

    bool wheel_turned(const QWheelEvent& wheel)
    {
        const QPoint at = form_.Image1->pointer_picture_pixel(wheel.position());
        const int number = hit_test(form_.skinned.skin, at.x(), at.y());
        const MainCommand over = number < 0 ? MainCommand::None : main_command_for(form_.skinned.skin.area(number).id);
        if (over != MainCommand::Up && over != MainCommand::Down) {
            wheel_remainder_ = 0;
            return false;
        }
        const int notches = wheel_notches(wheel.angleDelta().y(), wheel_remainder_);
        if (!takes_commands(form_))
            return true;
        for (int i = 0; i < std::abs(notches); ++i)
            run_main_command(form_, notches > 0 ? MainCommand::Up : MainCommand::Down);
        return true;
    }

    TForm1& form_;
    const QObject* const image1_;
    QElapsedTimer last_repeat_;
    int wheel_remainder_ = 0;
};

} // namespace

void connect_main_window_input(TForm1& form)
{
    auto* input = new MainWindowInput(form);
    // The keys go to the window whichever of its parts has the focus (the list
    // after a click on it, say); its popup menus are windows of their own. The
    // filter sits on the widgets, so that the application's own (the hints')
    // see the keys and the wheel first.
    form.installEventFilter(input);
    for (QWidget* part : form.findChildren<QWidget*>())
        if (part->window() == &form)
            part->installEventFilter(input);
    form.title->setToolTip(main_keys_hint());
}

} // namespace quiltmark
