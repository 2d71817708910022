/*
 * Starts a packer as a child process, waits for it to end and returns its exit code with both
 * output streams decoded as UTF-8. The file helpers set up test data and read results back.
 */
#include "pack_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <stdexcept>

PackRun pack(const QStringList& args, const QString& working_folder)
{
    return pack_with(QStringLiteral(QUILTMARK_PACK), args, working_folder);
}

PackRun pack_with(const QString& program, const QStringList& args, const QString& working_folder)
{
    QProcess p;
    if (!working_folder.isEmpty())
        p.setWorkingDirectory(working_folder);
    p.start(program, args);
    p.waitForFinished(60000);
    // exitCode() means nothing after a crash, so a crash gives -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError())};
}

void write_file(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray read_file(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same result as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
