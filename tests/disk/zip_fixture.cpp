/*
 * Builds ZIP archives and joins them to a filler image and a trailer, so that tests can open disks
 * of known layout. write_zip puts the entries into a file through libzip, zip_bytes turns such a
 * file into bytes, and make_disk lays image, archive and trailer end to end. read_file gives empty
 * bytes when the file cannot be opened, whereas write_zip and write_file throw.
 */
#include "zip_fixture.h"

#include "disk/archive_trailer.h"

#include <QFile>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <zip.h>

using namespace quiltmark;

void write_zip(const QString& path, const std::vector<ZipEntry>& entries)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        throw std::runtime_error("zip_open failed");
    // libzip reads the data when the archive is closed; keep it alive until then.
    std::vector<std::unique_ptr<QByteArray>> keep;
    for (const ZipEntry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        if (e.folder) {
            zip_dir_add(z, name.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        keep.push_back(std::make_unique<QByteArray>(e.data));
        const QByteArray* copy = keep.back().get();
        zip_source_t* src = zip_source_buffer(z, copy->constData(), static_cast<zip_uint64_t>(copy->size()), 0);
        // ZIP_FL_OVERWRITE lets a later file replace an earlier one of the same name, so duplicate
        // names leave one entry with the last data.
        const zip_int64_t index = zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0)
            throw std::runtime_error("zip_file_add failed");
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        // The Unix file mode sits in the upper 16 bits of the external attributes, hence the
        // shift.
        if (e.symlink)
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    if (zip_close(z) != 0)
        throw std::runtime_error("zip_close failed");
}

QByteArray read_file(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void write_file(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write fixture");
    f.write(data);
}

QByteArray zip_bytes(const QString& folder, const std::vector<ZipEntry>& entries)
{
    const QString path = folder + "/fixture.zip";
    write_zip(path, entries);
    QByteArray data = read_file(path);
    QFile::remove(path);
    return data;
}

QString make_disk(const QString& folder, const QByteArray& archive, std::uint32_t offset_override, bool override_offset)
{
    QByteArray image(1234, 'P');
    // The default offset equals the image length, 1234, where the archive begins; an override
    // changes the trailer alone, not the layout.
    ArchiveTrailer trailer{static_cast<std::uint32_t>(image.size()), static_cast<std::uint32_t>(archive.size())};
    if (override_offset)
        trailer.offset = offset_override;
    const auto bytes = encode_archive_trailer(trailer);
    const QString path = folder + "/disk";
    write_file(path, image + archive + QByteArray(reinterpret_cast<const char*>(bytes.data()), 8));
    return path;
}
