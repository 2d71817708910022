/*
 * Chooses the Linux platform string, reading the environment through the caller's getter.
 */
#include "app/session_platform.h"

#include "platform/system_info.h"

namespace quiltmark {

std::optional<QByteArray> platform_for_session(const std::function<QByteArray(const char*)>& environment)
{
    // Tested first, so a user's value wins even under Wayland.
    if (!environment("QT_QPA_PLATFORM").isEmpty())
        return std::nullopt;
    if (!is_wayland_session(environment))
        return std::nullopt;
    return QByteArray("xcb;wayland");
}

} // namespace quiltmark
