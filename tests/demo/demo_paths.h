#pragma once
// Where the build puts the demo disk's content, and small readers shared by the
// demo content tests.
#include "platform/ini_file.h"

#include <QDir>
#include <QRect>
#include <QString>
#include <QStringList>

using namespace quiltmark;

inline QString demo_folder() { return QStringLiteral(QUILTMARK_DEMO_FOLDER); }
inline QString resource_folder() { return demo_folder() + QStringLiteral("/resources"); }

// "" for the default skin (the resource folder itself), then every subfolder.
QStringList skin_folders();
QString skin_path(const QString& skin); // the folder of a skin

// The three skinned windows: skin file name, expected picture size, commands.
struct WindowFacts {
    QString file;
    QSize size;
    QStringList commands;
};
const QList<WindowFacts>& skinned_windows();

// A rectangle from generell.ini's "Posi" keys <prefix>.left/top/width/height.
QRect settings_rect(const IniFile& ini, const QString& prefix);

// Hot areas of a skin description file, read the way the player reads them
// (nth_field on ',' and the strict integer conversion, which throws QuiltError).
struct AreaLine {
    QString id;
    QRect rect;
};
QList<AreaLine> hot_area_lines(const IniFile& skin_file);
