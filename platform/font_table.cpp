#include "platform/font_table.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>

namespace {
QHash<QString, int>& added_fonts()
{
    static QHash<QString, int> fonts;
    return fonts;
}
QString key_of(const QString& path) { return QFileInfo(path).absoluteFilePath(); }
} // namespace

bool add_font_file(const QString& path)
{
    const QString key = key_of(path);
    if (added_fonts().contains(key))
        return true;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return false;
    added_fonts().insert(key, id);
    return true;
}

void remove_font_file(const QString& path)
{
    const auto it = added_fonts().find(key_of(path));
    if (it == added_fonts().end())
        return;
    QFontDatabase::removeApplicationFont(it.value());
    added_fonts().erase(it);
}

QStringList font_file_families(const QString& path)
{
    const auto it = added_fonts().constFind(key_of(path));
    return it == added_fonts().cend() ? QStringList() : QFontDatabase::applicationFontFamilies(it.value());
}
