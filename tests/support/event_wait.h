#pragma once
// For tests that run Qt widgets in their own process: wait for something the event
// loop brings about.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

// Processes events until `done` holds; false when it has not after `limit_ms`
// (a bound against hanging, not a timing requirement).
inline bool wait_until(const std::function<bool()>& done, int limit_ms = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limit_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}
