/*
 * Builds disk files by laying finished parts end to end and closing them with a trailer that
 * locates the last part. Both pack functions check their inputs, zip the resource folder into a
 * temporary folder and hand the ordered parts to write_disk; the portable one builds a runtime
 * archive there first. One PackResult passes through these steps and gathers counts and sizes,
 * with its error text set where a step stops. The output goes through QSaveFile, so an existing
 * disk is replaced only at the final commit.
 */
#include "disk_writer.h"

#include "disk/archive_trailer.h"
#include "runtime_archive.h"
#include "tools/starter/runtime_format.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <zip.h>

namespace quiltmark {

namespace {

// A folder whose entries can be listed (and so packed).
bool readable_folder(const QFileInfo& folder) { return folder.isReadable() && folder.isExecutable(); }

QString zip_error_text(zip_t* z) { return QString::fromUtf8(zip_strerror(z)); }

// Writes the archive of `folder` to `path`, the music library's entry from `library`.
PackResult write_archive(const QString& folder, const QString& path, const MusicLibraryChoice& library)
{
    PackResult result;
    int error = 0;
    // ZIP_TRUNCATE makes libzip ignore whatever the path already holds. From here on each early
    // return must discard `z`, which frees it without writing an archive.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) {
        result.error = QStringLiteral("cannot create the archive %1").arg(path);
        return result;
    }
    const QDir base(QFileInfo(folder).absoluteFilePath());
    // The filter must match the one in resource_folder_problem, so that a folder judged not empty
    // also yields entries here. Hidden files are packed like the others.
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
            // The iterator passes over a folder it cannot list without reporting it, so its
            // contents would be missing from the disk unnoticed. This check turns that into an
            // error.
            if (!readable_folder(info)) {
                result.error = QStringLiteral("cannot read the folder %1").arg(info.filePath());
                zip_discard(z);
                return result;
            }
            // Folders get entries of their own, which keeps empty ones in the archive. They do not
            // count towards result.files.
            if (zip_dir_add(z, entry.constData(), ZIP_FL_ENC_UTF_8) < 0) {
                result.error = QStringLiteral("cannot add %1: %2").arg(name, zip_error_text(z));
                zip_discard(z);
                return result;
            }
            continue;
        }
        // Canonical paths are compared so that links and differing spellings of the path still
        // match the folder's own library. Only the source of the bytes changes: the entry keeps
        // the name found in the folder.
        const QString source =
            library.replaced && info.canonicalFilePath() == QFileInfo(library.own).canonicalFilePath()
            ? library.packed
            : info.filePath();
        // libzip reads the sources only in zip_close, where a failure could no longer be tied to
        // one file. Opening each file here first lets the error name it.
        if (!QFileInfo(source).isFile() || !QFile(source).open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("cannot read %1").arg(source);
            zip_discard(z);
            return result;
        }
        zip_source_t* src = zip_source_file(z, QFile::encodeName(source).constData(), 0, -1);
        // zip_file_add takes over the source only on success; after a failure it is still ours to
        // free. After a success it must not be freed here.
        if (!src || zip_file_add(z, entry.constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            result.error = QStringLiteral("cannot add %1: %2").arg(name, zip_error_text(z));
            zip_discard(z);
            return result;
        }
        ++result.files;
    }
    // The files are read, compressed and written in this call. When it fails, the handle stays
    // open, so its error text can still be read and it must then be discarded.
    if (zip_close(z) != 0) {
        result.error = QStringLiteral("cannot write the archive: %1").arg(zip_error_text(z));
        zip_discard(z);
        return result;
    }
    result.ok = true;
    return result;
}

// Copies in 64 KiB steps, so memory use does not grow with the file. `copied` is the full size
// only when the result is true; after a failure part of the file may already be in `out`, and the
// caller has to cancel the writing.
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

// The resource folder and the program that heads the disk, checked.
QString check_inputs(const QString& resource_folder, const QString& head, const QString& what)
{
    if (QString problem = resource_folder_problem(resource_folder); !problem.isEmpty())
        return problem;
    const QFileInfo info(head);
    if (!info.isFile() || !QFile(head).open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read the %1 %2").arg(what, head);
    // On an ordinary disk the head's size is the archive's offset, so a head at the limit can be
    // refused before any packing is done. write_disk tests the real offset again, as a portable
    // disk has more in front of its archive.
    if (info.size() >= static_cast<qint64>(ArchiveTrailer::kLimit))
        return QStringLiteral("the %1 is too large: the archive offset must stay below 2^31").arg(what);
    return {};
}

// Writes `output`: the files of `parts` one after the other, then the trailer
// pointing at the last part (the resource archive). With `runtime_trailer`, the
// part before the last is a runtime archive and its trailer goes between the two.
PackResult write_disk(const QStringList& parts, bool runtime_trailer, const QString& output, PackResult result)
{
    // The result arrives from resource_archive with ok set to true. Clearing it here makes each
    // early return below a failure while the counts and sizes are kept.
    result.ok = false;
    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("cannot write %1: %2").arg(output, out.errorString());
        return result;
    }
    qint64 written = 0, last_offset = 0, last_size = 0;
    for (int i = 0; i < parts.size(); ++i) {
        // At this point last_offset and last_size still describe the part before the last, the
        // runtime archive. With a starter of 1000 bytes and a runtime of 500, the trailer stores
        // 1000 and 500 and is written at 1500; the resource archive starts right after it. The
        // numbers are big-endian, as list_disk reads them.
        if (i == parts.size() - 1 && runtime_trailer) {
            QByteArray trailer(8, '\0');
            qToBigEndian(static_cast<quint32>(last_offset), trailer.data());
            qToBigEndian(static_cast<quint32>(last_size), trailer.data() + 4);
            trailer += QM_RUNTIME_TRAILER_MARKER;
            if (out.write(trailer) != trailer.size()) {
                out.cancelWriting();
                result.error = QStringLiteral("cannot write %1").arg(output);
                return result;
            }
            written += trailer.size();
        }
        qint64 size = 0;
        if (!append_file(out, parts.at(i), size)) {
            out.cancelWriting();
            result.error = QStringLiteral("cannot write %1").arg(output);
            return result;
        }
        // These must be set after the copy, from the value of `written` before this part is added:
        // that is the part's offset in the disk.
        last_offset = written;
        last_size = size;
        written += size;
    }
    // This also covers the 32-bit casts in the runtime trailer: the runtime archive ends before
    // last_offset, so its offset and size are below the limit too. A disk that fails here is
    // cancelled before it can replace the output.
    if (last_offset >= static_cast<qint64>(ArchiveTrailer::kLimit)) {
        out.cancelWriting();
        result.error = QStringLiteral("the disk is too large: the archive offset must stay below 2^31");
        return result;
    }
    const auto trailer =
        encode_archive_trailer(ArchiveTrailer{static_cast<quint32>(last_offset), static_cast<quint32>(last_size)});
    // Nothing appears under the output's name until commit succeeds. If the write fails, commit is
    // not called and QSaveFile drops its temporary file when it goes out of scope.
    if (out.write(reinterpret_cast<const char*>(trailer.data()), trailer.size()) != static_cast<qint64>(trailer.size())
        || !out.commit()) {
        result.error = QStringLiteral("cannot write %1: %2").arg(output, out.errorString());
        return result;
    }
    QFile::setPermissions(output,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    result.disk_size = written + static_cast<qint64>(trailer.size());
    result.ok = true;
    return result;
}

// The resource folder's archive in `work`; result.ok false with the error.
PackResult resource_archive(
    const QString& resource_folder, const MusicLibraryChoice& library, const QTemporaryDir& work, QString& archive)
{
    archive = work.filePath(QStringLiteral("resources.zip"));
    PackResult result = write_archive(resource_folder, archive, library);
    if (!result.ok)
        return result;
    result.archive_size = QFileInfo(archive).size();
    // The length has the same limit as the offset. It can be tested only now, since the compressed
    // size is not known before the archive is closed.
    if (result.archive_size >= static_cast<qint64>(ArchiveTrailer::kLimit)) {
        result.ok = false;
        result.error = QStringLiteral("the archive is too large: its length must stay below 2^31");
    }
    return result;
}

// The music library in the resource folder ("bassmod.dll", any letter case).
QString music_library_in(const QString& resource_folder)
{
    for (const QFileInfo& f : QDir(resource_folder).entryInfoList(QDir::Files))
        if (f.fileName().compare(QStringLiteral("bassmod.dll"), Qt::CaseInsensitive) == 0)
            return f.absoluteFilePath();
    return {};
}

} // namespace

// `work` lives until the function returns, so the archive in it is still there while write_disk
// copies it, and it is removed on failure as well as on success.
PackResult pack_disk(
    const QString& resource_folder, const QString& player, const QString& output, const MusicLibraryChoice& library)
{
    PackResult result;
    QTemporaryDir work;
    result.error = check_inputs(resource_folder, player, QStringLiteral("player"));
    if (result.error.isEmpty() && !work.isValid())
        result.error = QStringLiteral("cannot create a temporary folder");
    if (!result.error.isEmpty())
        return result;
    QString archive;
    result = resource_archive(resource_folder, library, work, archive);
    if (!result.ok)
        return result;
    return write_disk({player, archive}, false, output, result);
}

PackResult pack_portable_disk(const QString& resource_folder, const QString& player, const QString& starter,
    const QString& output, const MusicLibraryChoice& library)
{
    PackResult result;
    QTemporaryDir work;
    result.error = check_inputs(resource_folder, player, QStringLiteral("player"));
    if (result.error.isEmpty())
        result.error = check_inputs(resource_folder, starter, QStringLiteral("starter"));
    if (result.error.isEmpty() && !work.isValid())
        result.error = QStringLiteral("cannot create a temporary folder");
    if (!result.error.isEmpty())
        return result;
    // The runtime must hold what the packed library needs, not what a replaced one needs. Without
    // a replacement the folder is searched again, as `library` may be the empty default; the path
    // stays empty when the folder has no library.
    const QString music_library = library.replaced ? library.packed : music_library_in(resource_folder);
    const RuntimeBundle bundle = collect_runtime(player, music_library, default_platform_plugin());
    if (!bundle.ok) {
        result.error = bundle.error;
        return result;
    }
    const QString runtime = work.filePath(QStringLiteral("runtime"));
    {
        // The inner scope closes the file, which flushes it, before its size is taken and
        // write_disk opens it again.
        QFile out(runtime);
        if (!out.open(QIODevice::WriteOnly)) {
            result.error = QStringLiteral("cannot write the runtime archive");
            return result;
        }
        result.error = write_runtime_archive(bundle.files, out);
        if (!result.error.isEmpty())
            return result;
    }
    QString archive;
    result = resource_archive(resource_folder, library, work, archive);
    if (!result.ok)
        return result;
    // The runtime figures are set only now because resource_archive returns a new result that
    // replaces the earlier one.
    result.runtime_files = static_cast<int>(bundle.files.size());
    result.runtime_size = QFileInfo(runtime).size();
    return write_disk({starter, runtime, archive}, true, output, result);
}

QString resource_folder_problem(const QString& resource_folder)
{
    const QFileInfo info(resource_folder);
    if (!info.isDir())
        return QStringLiteral("resource folder not found: %1").arg(resource_folder);
    if (!readable_folder(info))
        return QStringLiteral("cannot read the resource folder %1: it is not readable").arg(resource_folder);
    // Hidden entries count, so a folder holding nothing but a dot file can be packed. An empty one
    // has to be refused here because libzip leaves no file behind for an archive without entries.
    if (QDir(resource_folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return QStringLiteral(
            "the resource folder %1 is empty: nothing to pack. quiltmark-pack --init %1 "
            "writes a starter folder.")
            .arg(resource_folder);
    return QString();
}

} // namespace quiltmark
