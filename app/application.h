#pragma once
// The application object. Its one addition: the central error display. An error
// raised in any event handler (a QuiltError or any std::exception) is shown in a
// message box with its text, the handler is abandoned, and the program goes on.
#include <QApplication>

namespace quiltmark {

class QuiltApplication : public QApplication {
public:
    QuiltApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the text of the error being handled (call from a catch block).
void show_current_error();

// Settings of the window-system connection, made before the application object:
// window updates travel over the connection rather than through shared memory, so
// the scroller's small repaint, 50 times a second, waits for no completion event
// (which woke two threads per frame).
void prepare_window_system();

// Runs `handler` the way an event handler runs: an error it raises is shown
// and the program goes on.
template <typename Handler>
void run_handler(Handler&& handler)
{
    try {
        handler();
    } catch (...) {
        show_current_error();
    }
}

} // namespace quiltmark
