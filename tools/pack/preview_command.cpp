#include "preview_command.h"

#include "companion_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace quiltmark {

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "quiltmark-pack: %s\n", qPrintable(message));
    return 1;
}

// The player as the packing takes it: beside this program, else where an
// installed copy keeps it.
QString packers_player()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    const QString self = n > 0 ? QFile::decodeName(QByteArray(buffer, static_cast<int>(n))) : QString();
    return companion_program(QFileInfo(self).absolutePath(), QStringLiteral("quiltmark"));
}

} // namespace

int run_preview(QStringList args)
{
    QString player = packers_player();
    const qsizetype at = args.indexOf(QStringLiteral("--player"));
    if (at >= 0) {
        if (at + 1 >= args.size())
            return fail(QStringLiteral("--player needs a path"));
        player = args.at(at + 1);
        args.remove(at, 2);
    }
    if (args.size() != 1 || args.first().startsWith(QStringLiteral("--")))
        return fail(QStringLiteral("--preview takes one resource folder (and --player PATH)"));
    const QFileInfo folder(args.first());
    if (!folder.isDir())
        return fail(QStringLiteral("%1 is no folder").arg(args.first()));

    // The player reads the folder from here on; a disk's memory of its volume and
    // skin is neither used nor written by a preview.
    ::setenv("QUILTMARK_PREVIEW", QFile::encodeName(folder.absoluteFilePath()).constData(), 1);
    ::setenv("QUILTMARK_NO_STATE", "1", 1);
    ::unsetenv("QUILTMARK_DISK");
    std::printf(
        "previewing %s: saved changes show in the player; close it to end\n", qPrintable(folder.absoluteFilePath()));
    std::fflush(stdout);
    const QByteArray program = QFile::encodeName(player);
    char* const argv[] = {const_cast<char*>(program.constData()), nullptr};
    ::execv(program.constData(), argv);
    return fail(
        QStringLiteral("cannot start the player %1: %2").arg(player, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace quiltmark
