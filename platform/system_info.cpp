/*
 * Answers questions about the host from Qt and the environment, with one file-level override that
 * takes precedence over the platform check for translucency.
 */
#include "platform/system_info.h"

#include <QDir>
#include <QGuiApplication>

namespace quiltmark {

namespace {
int translucency_override = -1;
}

QString system_temp_folder()
{
    QString path = QDir::tempPath();
    // The size check keeps the root folder, so "/" stays "/" while "/tmp//" becomes "/tmp".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool is_wayland_session(const std::function<QByteArray(const char*)>& environment)
{
    return !environment("WAYLAND_DISPLAY").isEmpty() || environment("XDG_SESSION_TYPE") == "wayland";
}

bool is_wayland_session()
{
    return is_wayland_session([](const char* name) { return qgetenv(name); });
}

bool translucency_available()
{
    // Zero or above is a forced answer; a negative value falls through to the platform name.
    if (translucency_override >= 0)
        return translucency_override != 0;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("windows");
}

void set_translucency_available_override(int value) { translucency_override = value; }

} // namespace quiltmark
