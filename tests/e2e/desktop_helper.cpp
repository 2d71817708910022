/*
 * Keeps a window manager or compositor running for the life of an object. The constructor gives
 * up, leaving ready_ false, when the program is not installed, its place is taken or the start
 * fails. The factories supply the program, its options and the presence test, and a test asks
 * ready() before relying on the result.
 */
#include "desktop_helper.h"

#include "harness.h"
#include "tests/support/helper_process.h"
#include "x11_probe.h"

#include <QStandardPaths>

DesktopHelper::DesktopHelper(const QString& program, const QStringList& args, std::function<bool()> present)
    : present_(std::move(present))
{
    if (QStandardPaths::findExecutable(program).isEmpty() || present_())
        return; // not installed, or another one has the place
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, args);
    if (!process_.waitForStarted(5000))
        return;
    // The wait also stops when the process is no longer running, so the second condition keeps
    // such an end from counting as ready.
    ready_ = wait_until([&] { return present_() || process_.state() == QProcess::NotRunning; }, 10000)
        && process_.state() == QProcess::Running;
}

DesktopHelper::~DesktopHelper()
{
    end_helper_process(process_, [](QProcess& p) { p.terminate(); });
    // Otherwise the next helper could find the place still taken and give up.
    wait_until([&] { return !present_(); }, 5000);
}

// Reading empties the buffer, so a second call returns only newer output.
QString DesktopHelper::output() const { return QString::fromLocal8Bit(const_cast<QProcess&>(process_).readAll()); }

std::unique_ptr<DesktopHelper> DesktopHelper::openbox()
{
    return std::make_unique<DesktopHelper>(QStringLiteral("openbox"), QStringList(), window_manager_present);
}

std::unique_ptr<DesktopHelper> DesktopHelper::xcompmgr_with_shadows()
{
    return std::make_unique<DesktopHelper>(
        QStringLiteral("xcompmgr"), QStringList{QStringLiteral("-c")}, compositor_present);
}

std::unique_ptr<DesktopHelper> DesktopHelper::picom_with_shadows()
{
    // Xvfb has no OpenGL: picom draws with XRender.
    return std::make_unique<DesktopHelper>(QStringLiteral("picom"),
        QStringList{QStringLiteral("--backend"), QStringLiteral("xrender"), QStringLiteral("--shadow"),
            QStringLiteral("--config"), QStringLiteral("/dev/null")},
        compositor_present);
}
