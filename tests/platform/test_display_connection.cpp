// Whether the X server cuts windows to their shapes: Xvfb does; in a Wayland
// session the X server is taken to be Xwayland, whose compositor may not.
#include "platform/display_connection.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// Sets an environment variable for the life of the object, then puts back what was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name_, value);
    }
    ~ScopedVariable()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

} // namespace

TEST(DisplayConnection, AnXServerOutsideAWaylandSessionHonoursWindowShapes)
{
    if (!QCoreApplication::instance())
        GTEST_SKIP() << "no X server (DISPLAY is unset)";
    const ScopedVariable no_wayland("WAYLAND_DISPLAY", {});
    const ScopedVariable x11_session("XDG_SESSION_TYPE", "x11");
    EXPECT_TRUE(display_honours_window_shapes());
    EXPECT_FALSE(display_connection_lost());
}

TEST(DisplayConnection, InAWaylandSessionTheXServerIsTakenForXwayland)
{
    if (!QCoreApplication::instance())
        GTEST_SKIP() << "no X server (DISPLAY is unset)";
    const struct {
        const char* wayland_display;
        const char* session_type;
    } cases[] = {{"wayland-0", "x11"}, {"", "wayland"}, {"wayland-1", "wayland"}};
    for (const auto& c : cases) {
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland_display);
        const ScopedVariable session("XDG_SESSION_TYPE", c.session_type);
        EXPECT_FALSE(display_honours_window_shapes()) << c.wayland_display << " / " << c.session_type;
    }
}
