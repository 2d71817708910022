// The platform asked for in a Wayland session, and a user's choice kept.
#include "app/session_platform.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// Runs a table of made-up environments through platform_for_session and compares the platform it
// asks for. The function gets its variables through a callback, so each row supplies its own map
// in place of the process environment.
struct Case {
    const char* what;
    QMap<QByteArray, QByteArray> environment;
    // No value means no platform is asked for, which does not compare equal to an empty string.
    std::optional<QByteArray> expected;
};

} // namespace

TEST(SessionPlatform, XWaylandFirstInAWaylandSessionUnlessTheUserChose)
{
    const std::optional<QByteArray> none;
    // Qt tries a semicolon-separated list in order, so wayland is the fallback where xcb cannot
    // start, as with no DISPLAY.
    const QByteArray xwayland_first = "xcb;wayland";
    const Case cases[] = {
        {"X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, none},
        {"nothing known", {}, none},
        {"Wayland display with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, xwayland_first},
        {"Wayland display alone", {{"WAYLAND_DISPLAY", "wayland-0"}}, xwayland_first},
        {"session type only", {{"XDG_SESSION_TYPE", "wayland"}}, xwayland_first},
        {"user chose wayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}}, none},
        {"user chose offscreen", {{"XDG_SESSION_TYPE", "wayland"}, {"QT_QPA_PLATFORM", "offscreen"}}, none},
        {"empty choice counts as none", {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", ""}}, xwayland_first},
        {"empty Wayland display", {{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ":0"}}, none},
    };
    for (const Case& c : cases) {
        // A name missing from the map comes back as a null QByteArray, so unset and set-to-empty
        // variables both answer true to isEmpty().
        const auto got = platform_for_session([&](const char* name) { return c.environment.value(name); });
        EXPECT_EQ(got, c.expected) << c.what;
    }
}
