#pragma once
// Ends a helper process that a test started (a bus, a compositor): asks it to end
// in its own way, waits a while, then kills it. Nothing when it is not running.
#include <QProcess>
#include <functional>

inline void end_helper_process(QProcess& process, const std::function<void(QProcess&)>& ask_to_end)
{
    if (process.state() == QProcess::NotRunning)
        return;
    ask_to_end(process);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}
