#pragma once
// A program of the desktop run on the tests' X server while an object lives: a
// window manager (openbox) or a compositing manager (xcompmgr, picom). The
// constructor starts it and waits until it has taken its place on the display;
// the destructor ends it (SIGTERM, then SIGKILL) and waits until it has let go.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DesktopHelper {
public:
    // `present` tells whether the program has taken its place (x11_probe.h:
    // window_manager_present, compositor_present).
    DesktopHelper(const QString& program, const QStringList& args, std::function<bool()> present);
    ~DesktopHelper();
    DesktopHelper(const DesktopHelper&) = delete;
    DesktopHelper& operator=(const DesktopHelper&) = delete;

    // Whether it runs and has taken its place; with its output when not.
    bool ready() const { return ready_; }
    QString output() const;

    static std::unique_ptr<DesktopHelper> openbox();
    static std::unique_ptr<DesktopHelper> xcompmgr_with_shadows();
    static std::unique_ptr<DesktopHelper> picom_with_shadows();

private:
    QProcess process_;
    std::function<bool()> present_;
    bool ready_ = false;
};
