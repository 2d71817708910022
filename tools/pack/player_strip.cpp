/*
 * Runs the external strip program on the player and hands back the path to pack. A file without
 * the ELF signature leaves before the work folder or strip is even looked at.
 */
#include "player_strip.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace quiltmark {

bool is_elf_file(const QString& path)
{
    // The signature is split into two literals because E is a hex digit and would otherwise be
    // read as part of \x7f. A file shorter than four bytes compares unequal.
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
        && file.read(4)
        == QByteArray(
            "\x7f"
            "ELF",
            4);
}

StrippedPlayer strip_player(const QString& player, const QString& work_folder)
{
    StrippedPlayer result;
    if (!is_elf_file(player)) {
        result.ok = true;
        result.path = player;
        return result;
    }
    if (work_folder.isEmpty()) {
        result.error = QStringLiteral("cannot create a temporary folder");
        return result;
    }
    const QString strip = QStandardPaths::findExecutable(QStringLiteral("strip"));
    if (strip.isEmpty()) {
        result.error = QStringLiteral(
            "cannot strip the player: 'strip' (binutils) not found; "
            "--keep-symbols packs it as it is");
        return result;
    }
    const QString copy = QDir(work_folder).filePath(QStringLiteral("player"));
    QProcess process;
    // Merging the channels lets the error text below include what strip prints to standard error.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(strip, {QStringLiteral("--strip-all"), QStringLiteral("-o"), copy, player});
    // waitForFinished also returns false when strip never started or is still running after two
    // minutes.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0
        || !QFile::exists(copy)) {
        result.error = QStringLiteral("cannot strip the player %1: %2")
                           .arg(player, QString::fromLocal8Bit(process.readAll()).trimmed());
        return result;
    }
    result.ok = true;
    result.path = copy;
    return result;
}

} // namespace quiltmark
