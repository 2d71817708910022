/*
 * Registers font files with Qt and remembers the resulting ids under each file's absolute path, so
 * that removal and family queries can find them again. A file that starts with "MZ" is converted
 * face by face and may yield several ids; any other goes to Qt directly and yields one. The table
 * of ids has no lock, so calls must not overlap.
 */
#include "platform/font_table.h"

#include "platform/bdf_font.h"
#include "platform/raster_font.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QList>
#include <algorithm>
#include <exception>
#include <stdexcept>

namespace quiltmark {

namespace {
// Only successful additions are entered, so a stored list is never empty.
QHash<QString, QList<int>>& added_fonts()
{
    static QHash<QString, QList<int>> fonts;
    return fonts;
}
// Links are not resolved: a symbolic link and its target count as two files.
QString key_of(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

// Goes by content, not by the file's extension; an unreadable file gives false and is then offered
// to Qt.
bool is_windows_executable(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

// The Unicode twins of a ".fon" file's raster fonts; empty when it cannot be read.
QList<int> add_raster_font_twins(const QString& path)
{
    QList<int> ids;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        const QByteArray bytes = file.readAll();
        for (const RasterFont& font : read_raster_fonts(bytes)) {
            const int id = QFontDatabase::addApplicationFontFromData(
                bdf_from_raster_font(font, code_points_for_charset(font.charset)));
            if (id < 0)
                throw std::runtime_error("the font system refused the face " + font.face_name.toStdString());
            ids.append(id);
        }
    } catch (const std::exception& e) {
        qWarning("%s: %s", qPrintable(path), e.what());
        // All or nothing: when the third face is refused, the first two are withdrawn again, and
        // the empty list tells add_font_file() that nothing was added.
        for (int id : ids)
            QFontDatabase::removeApplicationFont(id);
        ids.clear();
    }
    return ids;
}
} // namespace

bool add_font_file(const QString& path)
{
    const QString key = key_of(path);
    if (added_fonts().contains(key))
        return true;
    QList<int> ids;
    if (is_windows_executable(path)) {
        ids = add_raster_font_twins(path);
    } else if (const int id = QFontDatabase::addApplicationFont(path); id >= 0) {
        ids.append(id);
    }
    // Nothing is recorded on failure, so a later call with the same path tries again.
    if (ids.isEmpty())
        return false;
    added_fonts().insert(key, ids);
    return true;
}

void remove_font_file(const QString& path)
{
    const auto it = added_fonts().find(key_of(path));
    if (it == added_fonts().end())
        return;
    for (int id : it.value())
        QFontDatabase::removeApplicationFont(id);
    added_fonts().erase(it);
}

QStringList font_file_families(const QString& path)
{
    QStringList families;
    const auto it = added_fonts().constFind(key_of(path));
    if (it != added_fonts().cend())
        for (int id : it.value())
            families += QFontDatabase::applicationFontFamilies(id);
    // Faces sharing one family name would otherwise list it repeatedly.
    families.removeDuplicates();
    return families;
}

bool font_family_available(const QString& family)
{
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(),
        [&](const QString& f) { return f.compare(family, Qt::CaseInsensitive) == 0; });
}

} // namespace quiltmark
