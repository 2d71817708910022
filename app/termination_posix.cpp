#include "app/termination.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quiltmark {

namespace {

int pipe_fds[2] = {-1, -1};
std::atomic<int> received_signal{0};

extern "C" void on_signal(int sig)
{
    received_signal.store(sig);
    const char byte = static_cast<char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(pipe_fds[1], &byte, 1);
}

} // namespace

void catch_termination_signals()
{
    if (pipe_fds[0] >= 0)
        return;
    if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action { };
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &action, nullptr);
}

void install_termination_handlers()
{
    static bool watching = false;
    catch_termination_signals();
    if (watching || pipe_fds[0] < 0)
        return;
    watching = true;
    // A signal caught before this point waits in the pipe and is handled at once.
    auto* notifier = new QSocketNotifier(pipe_fds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buffer[16];
        while (::read(pipe_fds[0], buffer, sizeof buffer) > 0) { }
        // exit() leaves the main loop and every nested one (modal windows, boxes).
        QCoreApplication::exit(128 + received_signal.load());
    });
}

int termination_signal() { return received_signal.load(); }

// A session's end comes as SIGHUP or SIGTERM, caught above.
void install_session_end_handler(void (*)()) { }

} // namespace quiltmark
