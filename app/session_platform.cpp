/*
 * Feeds the process's real environment to the platform choice and exports any answer for Qt.
 */
#include "app/session_platform.h"

#include <QtGlobal>

namespace quiltmark {

void choose_session_platform()
{
    const auto platform = platform_for_session([](const char* name) { return qgetenv(name); });
    if (platform)
        qputenv("QT_QPA_PLATFORM", *platform);
}

} // namespace quiltmark
