#include "disk/zip_extract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>
#include <zip.h>

namespace quiltmark {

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
    // The Unix file type in the high half: 0120000 is a symbolic link.
    constexpr zip_uint32_t kFileType = 0170000;
    constexpr zip_uint32_t kSymbolicLink = 0120000;
    return ((attributes >> 16) & kFileType) == kSymbolicLink;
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

// Unpacks entry `index`; returns the path of the file written whole, or an
// empty string (a folder, a skipped entry, a failed one).
QString extract_entry(
    zip_t* archive, zip_uint64_t index, const QDir& target, const QString& archive_path, const UnzipEndHandler& on_end)
{
    const char* raw_name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!raw_name)
        return {};
    QString name = QString::fromUtf8(raw_name);
    if (!is_safe_entry_name(name) || is_symlink_entry(archive, index))
        return {};
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool is_folder = name.endsWith(QLatin1Char('/'));
    const QString path = target.filePath(name);
    // The archive may lie in the target folder itself; it is never overwritten.
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(archive_path).absoluteFilePath())
        return {};
    if (is_folder) {
        target.mkpath(name);
        return {};
    }
    const QString parent = QFileInfo(path).path();
    // A folder on the way that is a symbolic link would lead outside: skip.
    if (QFileInfo(parent).isSymLink())
        return {};
    QDir().mkpath(parent);
    const bool crc_ok = unpack_entry(archive, index, path);
    if (!crc_ok)
        QFile::remove(path);
    if (on_end)
        on_end(name, crc_ok);
    return crc_ok ? path : QString();
}

// The index of the last entry named `name` (without regard to case), if there
// is one: in the archive's order it is the one whose file stays.
std::optional<zip_uint64_t> find_entry(zip_t* archive, zip_int64_t count, const QString& name)
{
    std::optional<zip_uint64_t> found;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw_name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (raw_name && QString::fromUtf8(raw_name).compare(name, Qt::CaseInsensitive) == 0)
            found = static_cast<zip_uint64_t>(i);
    }
    return found;
}

// Where entry `index` would be written (a clean path), or an empty string for a
// name that is never unpacked.
QString entry_path(zip_t* archive, zip_uint64_t index, const QDir& target)
{
    const char* raw_name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (!raw_name || !is_safe_entry_name(QString::fromUtf8(raw_name)))
        return {};
    return QDir::cleanPath(target.filePath(QString::fromUtf8(raw_name).replace(QLatin1Char('\\'), QLatin1Char('/'))));
}

// Makes the folder that entry `index`, to be written to `path` (entry_path),
// lands in, as unpacking it would.
void make_entry_folder(zip_t* archive, zip_uint64_t index, const QString& path)
{
    if (is_symlink_entry(archive, index))
        return;
    const QString parent = QFileInfo(path).path();
    if (!QFileInfo(parent).isSymLink())
        QDir().mkpath(parent);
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

bool extract_zip(
    const QString& archive_path, const QString& target_folder, const UnzipEndHandler& on_end, const UnpackOrder* order)
{
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(archive_path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive)
        return false;
    const QDir target(target_folder);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);

    std::vector<zip_uint64_t> first_indices;
    QStringList first_paths;
    if (order) {
        for (const FirstEntry& first : order->first) {
            const std::optional<zip_uint64_t> index = find_entry(archive.get(), count, first.name);
            if (!index || std::find(first_indices.begin(), first_indices.end(), *index) != first_indices.end())
                continue;
            const QString written = extract_entry(archive.get(), *index, target, archive_path, on_end);
            if (!written.isEmpty() && first.written)
                first.written(written);
            first_indices.push_back(*index);
            first_paths << entry_path(archive.get(), *index, target);
        }
    }
    std::vector<zip_uint64_t> later;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        if (order) {
            // Other entries that land on a first one's file must not touch it once
            // it is in use (a loaded library).
            const QString path = entry_path(archive.get(), index, target);
            if (std::find(first_indices.begin(), first_indices.end(), index) != first_indices.end()
                || (!path.isEmpty() && first_paths.contains(path)))
                continue;
            if (order->later && !path.isEmpty() && order->later(target.relativeFilePath(path))) {
                later.push_back(index);
                make_entry_folder(archive.get(), index, path);
                continue;
            }
        }
        extract_entry(archive.get(), index, target, archive_path, on_end);
    }
    if (order && order->before_later && !order->before_later())
        return true;
    for (const zip_uint64_t index : later)
        extract_entry(archive.get(), index, target, archive_path, on_end);
    return true;
}

} // namespace quiltmark
