#include "app/zip_extract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace {

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

bool is_symlink_entry(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != ZIP_OPSYS_UNIX)
        return false;
    const mode_t mode = static_cast<mode_t>(attributes >> 16);
    return S_ISLNK(mode);
}

// Writes one entry to `path`. Returns whether the data was complete and its CRC
// matched; false also for read and write failures.
bool unpack_entry(zip_t* archive, zip_uint64_t index, const QString& path)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive, index, 0));
    if (!in)
        return false;
    QFile out(path);
    // A symbolic link planted at the target is replaced, not followed.
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(in.get(), buffer, sizeof buffer);
        if (n < 0) {
            ok = false; // includes a CRC mismatch, reported at the end of the data
            break;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            ok = false;
            break;
        }
    }
    out.close();
    return ok;
}

} // namespace

bool is_safe_entry_name(const QString& name)
{
    if (name.isEmpty())
        return false;
    QString normal = name;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (normal.startsWith(QLatin1Char('/')))
        return false;
    if (normal.size() >= 2 && normal.at(1) == QLatin1Char(':'))
        return false;
    const QStringList parts = normal.split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part == QLatin1String(".."))
            return false;
    return true;
}

bool extract_zip(const QString& archive_path, const QString& target_folder, const UnzipEndHandler& on_end)
{
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(archive_path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        return false;
    const QDir target(target_folder);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* raw_name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
        if (!raw_name)
            continue;
        QString name = QString::fromUtf8(raw_name);
        if (!is_safe_entry_name(name) || is_symlink_entry(archive.get(), index))
            continue;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const bool is_folder = name.endsWith(QLatin1Char('/'));
        const QString path = target.filePath(name);
        // The archive may lie in the target folder itself; it is never overwritten.
        if (QFileInfo(path).absoluteFilePath() == QFileInfo(archive_path).absoluteFilePath())
            continue;
        if (is_folder) {
            target.mkpath(name);
            continue;
        }
        const QString parent = QFileInfo(path).path();
        // A folder on the way that is a symbolic link would lead outside: skip.
        if (QFileInfo(parent).isSymLink())
            continue;
        QDir().mkpath(parent);
        const bool crc_ok = unpack_entry(archive.get(), index, path);
        if (!crc_ok)
            QFile::remove(path);
        if (on_end)
            on_end(name, crc_ok);
    }
    return true;
}
