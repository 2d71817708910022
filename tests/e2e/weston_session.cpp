/*
 * Starts a private weston, waits until it is usable and takes pictures of its screen. The
 * constructor does the starting in order: it writes the configuration, launches the process,
 * learns XWayland's display from the log, then takes screenshots until the backdrop shows. A step
 * that fails returns early and leaves ready_ false. environment() and screenshot() rely on the
 * runtime folder and socket name that the constructor gave weston.
 */
#include "weston_session.h"

#include "harness.h"
#include "tests/support/helper_process.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

} // namespace

bool weston_available()
{
    for (const char* program : {"weston", "Xwayland", "weston-screenshooter"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return false;
    return true;
}

WestonSession::WestonSession(int output_scale)
{
    if (!runtime_.isValid() || !weston_available())
        return;
    QFile config(runtime_.filePath("weston.ini"));
    if (!config.open(QIODevice::WriteOnly))
        return;
    // The background colour is kBackdrop written out as text; the two must change together, or the
    // wait for the backdrop below times out.
    config.write("[core]\nidle-time=0\n[shell]\nbackground-color=0xffff00ff\npanel-position=none\n");
    config.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    env.remove("WAYLAND_DISPLAY");
    env.remove("DISPLAY");
    weston_.setProcessEnvironment(env);
    weston_.setProcessChannelMode(QProcess::MergedChannels);
    weston_.start("weston",
        {"--backend=headless-backend.so", "--use-pixman", "--xwayland", "--debug", "--socket=quiltmark-test",
            QStringLiteral("--width=%1").arg(kWidth), QStringLiteral("--height=%1").arg(kHeight),
            QStringLiteral("--scale=%1").arg(output_scale), "--config=" + config.fileName()});
    if (!weston_.waitForStarted(5000)) {
        log_ = QStringLiteral("weston did not start: ") + weston_.errorString();
        return;
    }
    const QRegularExpression listening(QStringLiteral("xserver listening on display (:\\d+)"));
    const bool up = wait_until(
        [&] {
            // log() returns the whole text so far, so a line that arrives in two reads still
            // matches on a later pass.
            const auto match = listening.match(log());
            if (match.hasMatch())
                x_display_ = match.captured(1);
            return !x_display_.isEmpty() || weston_.state() == QProcess::NotRunning;
        },
        10000);
    // The wait also ends when weston exits, so its success alone does not mean that a display was
    // found.
    if (!up || x_display_.isEmpty()) {
        log_ += QStringLiteral("\n(no XWayland display)");
        return;
    }
    // The shell's background is painted once its client has started.
    ready_ = wait_until(
        [&] {
            const QImage shot = screenshot();
            return !shot.isNull() && shot.pixel(kWidth / 2, kHeight / 2) == kBackdrop;
        },
        10000);
}

WestonSession::~WestonSession()
{
    end_helper_process(weston_, [](QProcess& p) { p.terminate(); });
}

QString WestonSession::log()
{
    // Without an event loop QProcess reads only while waiting.
    if (weston_.state() == QProcess::Running)
        weston_.waitForReadyRead(20);
    log_ += QString::fromUtf8(weston_.readAll());
    return log_;
}

QProcessEnvironment WestonSession::environment(bool with_xwayland) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime_.path());
    // Must be the name given to --socket in the constructor.
    env.insert("WAYLAND_DISPLAY", "quiltmark-test");
    env.remove("QT_QPA_PLATFORM");
    if (with_xwayland)
        env.insert("DISPLAY", x_display_);
    else
        env.remove("DISPLAY");
    return env;
}

QImage WestonSession::screenshot() const
{
    QTemporaryDir folder;
    QProcess shooter;
    shooter.setWorkingDirectory(folder.path());
    shooter.setProcessEnvironment(environment(false));
    shooter.start("weston-screenshooter", {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
        return {};
    // The folder is new for this call, so a match can only be this shot, whatever the rest of its
    // name.
    const QStringList shots = QDir(folder.path()).entryList({"wayland-screenshot*.png"}, QDir::Files);
    // RGB32 sets alpha to 0xFF, so a magenta pixel reads 0xFFFF00FF and equals kBackdrop.
    return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.first())).convertToFormat(QImage::Format_RGB32);
}
