#include "disk_writer.h"

#include "app/archive_trailer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <zip.h>

namespace {

// A folder whose entries can be listed (and so packed).
bool readable_folder(const QFileInfo& folder) { return folder.isReadable() && folder.isExecutable(); }

QString zip_error_text(zip_t* z)
{
    return QString::fromUtf8(zip_strerror(z));
}

// Writes the archive of `folder` to `path`.
PackResult write_archive(const QString& folder, const QString& path)
{
    PackResult result;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) {
        result.error = QStringLiteral("cannot create the archive %1").arg(path);
        return result;
    }
    const QDir base(QFileInfo(folder).absoluteFilePath());
    QDirIterator it(base.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList names;
    while (it.hasNext())
        names << base.relativeFilePath(it.next());
    names.sort(); // reproducible archives
    for (const QString& name : names) {
        const QFileInfo info(base.filePath(name));
        const QByteArray entry = name.toUtf8();
        if (info.isDir()) {
            if (!readable_folder(info)) {
                result.error = QStringLiteral("cannot read the folder %1").arg(info.filePath());
                zip_discard(z);
                return result;
            }
            if (zip_dir_add(z, entry.constData(), ZIP_FL_ENC_UTF_8) < 0) {
                result.error = QStringLiteral("cannot add %1: %2").arg(name, zip_error_text(z));
                zip_discard(z);
                return result;
            }
            continue;
        }
        if (!info.isFile() || !info.isReadable() || !QFile(info.filePath()).open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("cannot read %1").arg(info.filePath());
            zip_discard(z);
            return result;
        }
        zip_source_t* src = zip_source_file(z, QFile::encodeName(info.filePath()).constData(), 0, -1);
        if (!src || zip_file_add(z, entry.constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            result.error = QStringLiteral("cannot add %1: %2").arg(name, zip_error_text(z));
            zip_discard(z);
            return result;
        }
        ++result.files;
    }
    if (zip_close(z) != 0) {
        result.error = QStringLiteral("cannot write the archive: %1").arg(zip_error_text(z));
        zip_discard(z);
        return result;
    }
    result.ok = true;
    return result;
}

bool append_file(QSaveFile& out, const QString& path, qint64& copied)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    char buffer[65536];
    copied = 0;
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (out.write(buffer, n) != n)
            return false;
        copied += n;
    }
}

} // namespace

QString resource_folder_problem(const QString& resource_folder)
{
    const QFileInfo info(resource_folder);
    if (!info.isDir())
        return QStringLiteral("resource folder not found: %1").arg(resource_folder);
    if (!readable_folder(info))
        return QStringLiteral("cannot read the resource folder %1: it is not readable").arg(resource_folder);
    if (QDir(resource_folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return QStringLiteral("the resource folder %1 is empty: nothing to pack. quiltmark-pack --init %1 "
                              "writes a starter folder.")
            .arg(resource_folder);
    return QString();
}

PackResult pack_disk(const QString& resource_folder, const QString& player, const QString& output)
{
    PackResult result;
    result.error = resource_folder_problem(resource_folder);
    if (!result.error.isEmpty())
        return result;
    const QFileInfo player_info(player);
    if (!player_info.isFile() || !QFile(player).open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read the player %1").arg(player);
        return result;
    }
    if (player_info.size() >= static_cast<qint64>(ArchiveTrailer::kLimit)) {
        result.error = QStringLiteral("the player is too large: the archive offset must stay below 2^31");
        return result;
    }

    QTemporaryDir work;
    if (!work.isValid()) {
        result.error = QStringLiteral("cannot create a temporary folder");
        return result;
    }
    const QString archive = work.filePath(QStringLiteral("resources.zip"));
    result = write_archive(resource_folder, archive);
    if (!result.ok)
        return result;
    result.ok = false;
    result.archive_size = QFileInfo(archive).size();
    if (result.archive_size >= static_cast<qint64>(ArchiveTrailer::kLimit)) {
        result.error = QStringLiteral("the archive is too large: its length must stay below 2^31");
        return result;
    }

    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("cannot write %1: %2").arg(output, out.errorString());
        return result;
    }
    qint64 image_size = 0;
    qint64 archive_size = 0;
    if (!append_file(out, player, image_size) || !append_file(out, archive, archive_size)) {
        out.cancelWriting();
        result.error = QStringLiteral("cannot write %1").arg(output);
        return result;
    }
    const auto trailer = encode_archive_trailer(
        ArchiveTrailer{static_cast<quint32>(image_size), static_cast<quint32>(archive_size)});
    if (out.write(reinterpret_cast<const char*>(trailer.data()), trailer.size())
            != static_cast<qint64>(trailer.size())
        || !out.commit()) {
        result.error = QStringLiteral("cannot write %1: %2").arg(output, out.errorString());
        return result;
    }
    QFile::setPermissions(output, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
    result.ok = true;
    return result;
}
