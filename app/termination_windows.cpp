#include "app/termination.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

#include <windows.h>

namespace quiltmark {

namespace {

// The signals the control events stand for, by their POSIX numbers.
constexpr int kHangUp = 1;
constexpr int kInterrupt = 2;
constexpr int kTerminate = 15;

std::atomic<int> received_signal{0};
std::atomic<bool> watching{false};

void leave_event_loops()
{
    // exit() leaves the main loop and every nested one (modal windows, boxes).
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(128 + received_signal.load()); },
        Qt::QueuedConnection);
}

// Runs on a thread of the system's own.
BOOL WINAPI on_control_event(DWORD event)
{
    int sig = 0;
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        sig = kInterrupt;
        break;
    case CTRL_CLOSE_EVENT:
        sig = kHangUp;
        break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        sig = kTerminate;
        break;
    default:
        return FALSE;
    }
    int none = 0;
    received_signal.compare_exchange_strong(none, sig);
    // Caught before the handlers: handled as soon as they are installed.
    if (watching.load())
        leave_event_loops();
    // After these the system ends the process once the handler returns: it waits
    // here while the clean-up runs; the process's end takes this thread with it.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        Sleep(INFINITE);
    return TRUE;
}

// WM_ENDSESSION: the system ends the process once the message has been handled.
class SessionEndFilter : public QAbstractNativeEventFilter {
public:
    explicit SessionEndFilter(void (*clean_up)()) : clean_up_(clean_up) { }

    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override
    {
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam && clean_up_) {
            int none = 0;
            received_signal.compare_exchange_strong(none, kTerminate);
            // Every top-level window gets the message: the first runs the clean-up.
            std::exchange(clean_up_, nullptr)();
        }
        return false;
    }

private:
    void (*clean_up_)();
};

} // namespace

void catch_termination_signals()
{
    static bool catching = false;
    if (!catching)
        catching = SetConsoleCtrlHandler(on_control_event, TRUE) != 0;
}

void install_termination_handlers()
{
    catch_termination_signals();
    if (watching.exchange(true))
        return;
    if (received_signal.load())
        leave_event_loops();
}

int termination_signal() { return received_signal.load(); }

void install_session_end_handler(void (*clean_up)())
{
    static SessionEndFilter* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new SessionEndFilter(clean_up);
    QCoreApplication::instance()->installNativeEventFilter(filter);
}

} // namespace quiltmark
