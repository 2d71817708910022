/*
 * Chooses the Windows platform string, with no session check.
 */
#include "app/session_platform.h"

namespace quiltmark {

std::optional<QByteArray> platform_for_session(const std::function<QByteArray(const char*)>& environment)
{
    // A variable set to empty passes, as if unset.
    if (!environment("QT_QPA_PLATFORM").isEmpty())
        return std::nullopt;
    return QByteArray("windows:fontengine=freetype");
}

} // namespace quiltmark
