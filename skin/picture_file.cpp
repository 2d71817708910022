#include "skin/picture_file.h"

#include "platform/error.h"

#include <QFile>
#include <QFileInfo>

QByteArray read_picture_file(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw QuiltError(QStringLiteral("Cannot open file %1").arg(path));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw QuiltError(QStringLiteral("Cannot open file %1").arg(path));
    return data;
}
