#pragma once
// Runs the real quiltmark-pack and collects what it says.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct PackRun {
    int code = -1;
    QString out;
    QString err;
};

PackRun pack(const QStringList& args, const QString& working_folder = QString());
// The same with the packer `program` (a copy laid out elsewhere).
PackRun pack_with(const QString& program, const QStringList& args, const QString& working_folder = QString());

// Writes `data` to `path`, making its folder.
void write_file(const QString& path, const QByteArray& data);
QByteArray read_file(const QString& path);
