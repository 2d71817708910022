#pragma once
// A Wayland compositor of the test's own: weston 10 with its headless backend,
// pixman rendering, XWayland, and the debug protocol that lets
// weston-screenshooter read the screen. Its desktop shell paints the background
// kBackdrop and shows no panel, so whatever a window leaves transparent shows that
// colour. It runs in a private runtime folder and ends with the object.
//
// Errors: none thrown; ready() is false when weston, its XWayland or its shell did
// not come up. Thread rules: the test's main thread.
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

inline constexpr QRgb kBackdrop = 0xFFFF00FF;

class WestonSession {
public:
    // `output_scale`: the output's own scale (weston's --scale), which Qt takes
    // as its windows' device pixel ratio; screenshots are in the output's pixels.
    explicit WestonSession(int output_scale = 1);
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // True when weston, XWayland and the shell's background are up.
    bool ready() const { return ready_; }
    // weston's log so far, for failure messages.
    QString log();

    // The system environment pointed at this session: XDG_RUNTIME_DIR and
    // WAYLAND_DISPLAY, and DISPLAY = XWayland's display when `with_xwayland`
    // (else DISPLAY taken out). QT_QPA_PLATFORM is taken out in both.
    QProcessEnvironment environment(bool with_xwayland) const;
    QString x_display() const { return x_display_; }

    // The whole output as weston-screenshooter saves it; null on failure.
    QImage screenshot() const;

private:
    QTemporaryDir runtime_;
    QProcess weston_;
    QString log_;
    QString x_display_;
    bool ready_ = false;
};

// Whether weston, XWayland and weston-screenshooter are installed.
bool weston_available();
