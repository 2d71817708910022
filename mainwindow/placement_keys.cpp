/*
 * Lists the keys with the spelling and order used by SettingsReader::places(). Nothing ties the
 * two together at compile time, so a key added, renamed or moved there has to be changed here as
 * well.
 */
#include "mainwindow/placement_keys.h"

namespace quiltmark {

QStringList placement_keys()
{
    return {QStringLiteral("listbox1.left"), QStringLiteral("listbox1.top"), QStringLiteral("listbox1.height"),
        QStringLiteral("listbox1.width"), QStringLiteral("title.left"), QStringLiteral("title.top"),
        QStringLiteral("scroller.left"), QStringLiteral("scroller.top"), QStringLiteral("scroller.height"),
        QStringLiteral("scroller.width"), QStringLiteral("ProgressBar.left"), QStringLiteral("ProgressBar.top"),
        QStringLiteral("ProgressBar.height"), QStringLiteral("ProgressBar.width"), QStringLiteral("Memo1.left"),
        QStringLiteral("Memo1.top"), QStringLiteral("Memo1.height"), QStringLiteral("Memo1.width")};
}

} // namespace quiltmark
