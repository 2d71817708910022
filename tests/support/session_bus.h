#pragma once
// A session bus of the test's own, started with dbus-run-session (Debian package
// dbus): a shell under it prints the bus's address and waits on its input; the
// destructor closes that input, the shell ends, and dbus-run-session stops the
// bus. Tests hand address() to the programs they start (DBUS_SESSION_BUS_ADDRESS)
// or connect to it with Qt D-Bus.
// Thread rules: the thread that made it. Errors: none thrown; address() is empty
// when no bus could be started (dbus-run-session missing, say).
#include <QProcess>
#include <QString>

class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    QString address() const { return address_; }
    // The system environment with this bus as the session bus.
    QProcessEnvironment environment() const;

private:
    QProcess process_;
    QString address_;
};
