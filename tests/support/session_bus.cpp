/*
 * The constructor blocks until the shell has printed its first line, so address_ is settled before
 * a test or environment() reads it.
 */
#include "session_bus.h"

#include "helper_process.h"

PrivateSessionBus::PrivateSessionBus()
{
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(QStringLiteral("dbus-run-session"),
        {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("echo \"$DBUS_SESSION_BUS_ADDRESS\"; exec cat >/dev/null")});
    if (!process_.waitForStarted(10000))
        return;
    // One read may bring only part of the line, so waiting goes on until a newline is there or no
    // output comes.
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) { }
    address_ = QString::fromUtf8(process_.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    end_helper_process(process_, [](QProcess& p) { p.closeWriteChannel(); });
}

QProcessEnvironment PrivateSessionBus::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return env;
}
