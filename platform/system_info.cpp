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
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool translucency_available()
{
    if (translucency_override >= 0)
        return translucency_override != 0;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("windows");
}

void set_translucency_available_override(int value) { translucency_override = value; }

} // namespace quiltmark
