/*
 * Reads just enough of a PE file held in memory to tell its processor, whether it is a DLL, and
 * which names it exports. read_windows_image goes from the MZ header through the PE, COFF and
 * optional headers to the section table, then hands the sections to exported_names, which needs
 * file_offset to turn memory addresses into file positions. Numbers are read through Bytes, which
 * yields nullopt outside the buffer. Damaged headers fail the whole read, while a damaged export
 * table only costs names.
 */
#include "windows_image.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <vector>

namespace quiltmark {

namespace {

constexpr quint16 kMachineAmd64 = 0x8664;
constexpr quint16 kCharacteristicDll = 0x2000;
constexpr quint16 kMagicPe32 = 0x10b;
constexpr quint16 kMagicPe32Plus = 0x20b;
constexpr quint32 kSectionHeaderSize = 40;
constexpr quint32 kExportDirectorySize = 40;
// A library exports a few hundred names at most; more is a damaged table.
constexpr quint32 kMostExports = 65536;

// Little-endian reads that fail outside the bytes.
class Bytes {
public:
    explicit Bytes(const QByteArray& bytes) : bytes_(bytes) { }
    bool has(quint64 offset, quint64 length) const
    {
        // Compares by subtraction because offset + length could wrap around. With 100 bytes,
        // offset 98 and length 4, the test is 4 <= 2 and fails.
        return offset <= static_cast<quint64>(bytes_.size()) && length <= static_cast<quint64>(bytes_.size()) - offset;
    }
    std::optional<quint16> u16(quint64 offset) const
    {
        if (!has(offset, 2))
            return std::nullopt;
        return qFromLittleEndian<quint16>(bytes_.constData() + offset);
    }
    std::optional<quint32> u32(quint64 offset) const
    {
        if (!has(offset, 4))
            return std::nullopt;
        return qFromLittleEndian<quint32>(bytes_.constData() + offset);
    }
    // The zero-terminated text at `offset`; nullopt when it runs off the end.
    std::optional<QByteArray> text(quint64 offset) const
    {
        if (!has(offset, 1))
            return std::nullopt;
        const qsizetype end = bytes_.indexOf('\0', static_cast<qsizetype>(offset));
        if (end < 0)
            return std::nullopt;
        return bytes_.mid(static_cast<qsizetype>(offset), end - static_cast<qsizetype>(offset));
    }

private:
    // A reference, not a copy: the byte array has to outlive this object.
    const QByteArray& bytes_;
};

struct Section {
    quint32 address = 0; // in memory, relative to the image's base
    quint32 size = 0;    // in memory
    quint32 raw_offset = 0;
    quint32 raw_size = 0;
};

// The file offset of the relative address `rva`, through the section that holds it.
std::optional<quint64> file_offset(const std::vector<Section>& sections, quint32 rva)
{
    for (const Section& s : sections) {
        const quint32 extent = std::max(s.size, s.raw_size);
        // The first test keeps the unsigned subtraction from wrapping. Addresses past raw_size
        // exist only in memory and have no byte in the file. With address 0x1000, raw_offset 0x400
        // and raw_size 0x200, rva 0x1010 gives 0x410 and 0x1300 gives nothing.
        if (rva >= s.address && rva - s.address < extent && rva - s.address < s.raw_size)
            return static_cast<quint64>(s.raw_offset) + (rva - s.address);
    }
    return std::nullopt;
}

QStringList exported_names(const Bytes& in, const std::vector<Section>& sections, quint32 table_rva)
{
    QStringList names;
    const auto table = file_offset(sections, table_rva);
    if (!table || !in.has(*table, kExportDirectorySize))
        return names;
    const quint32 count = in.u32(*table + 24).value_or(0);
    const auto list = file_offset(sections, in.u32(*table + 32).value_or(0));
    // Checking the whole list here is what allows the loop to dereference each entry's read
    // without a test.
    if (!list || count > kMostExports || !in.has(*list, static_cast<quint64>(count) * 4))
        return names;
    for (quint32 i = 0; i < count; ++i) {
        const auto at = file_offset(sections, *in.u32(*list + static_cast<quint64>(i) * 4));
        // A name that cannot be located is skipped and the rest still read, so the result may be
        // shorter than `count`.
        const auto name = at ? in.text(*at) : std::nullopt;
        if (name)
            names << QString::fromLatin1(*name);
    }
    return names;
}

} // namespace

std::optional<WindowsImage> read_windows_image(const QByteArray& bytes)
{
    const Bytes in(bytes);
    if (!bytes.startsWith("MZ"))
        return std::nullopt;
    const auto pe = in.u32(0x3c);
    // The 24 bytes are the 4-byte signature and the 20-byte COFF header, so the four dereferenced
    // reads below cannot be empty.
    if (!pe || !in.has(*pe, 24) || bytes.mid(static_cast<qsizetype>(*pe), 4) != QByteArray("PE\0\0", 4))
        return std::nullopt;
    const quint64 coff = *pe + 4;
    const quint16 machine = *in.u16(coff);
    const quint16 section_count = *in.u16(coff + 2);
    const quint16 optional_size = *in.u16(coff + 16);
    const quint16 characteristics = *in.u16(coff + 18);
    const quint64 optional = coff + 20;
    const auto magic = in.u16(optional);
    if (!magic || (*magic != kMagicPe32 && *magic != kMagicPe32Plus) || !in.has(optional, optional_size))
        return std::nullopt;

    WindowsImage image;
    image.x86_64 = machine == kMachineAmd64 && *magic == kMagicPe32Plus;
    image.library = (characteristics & kCharacteristicDll) != 0;

    std::vector<Section> sections;
    // The optional header's size varies, so the section table is found by the size the file
    // declares.
    const quint64 section_table = optional + optional_size;
    for (quint16 i = 0; i < section_count; ++i) {
        const quint64 at = section_table + static_cast<quint64>(i) * kSectionHeaderSize;
        if (!in.has(at, kSectionHeaderSize))
            return std::nullopt;
        // The file stores the size in memory (+8) before the address (+12), while Section starts
        // with the address.
        sections.push_back({*in.u32(at + 12), *in.u32(at + 8), *in.u32(at + 20), *in.u32(at + 16)});
    }
    // The data directories follow the fixed part of the optional header; the
    // export table is the first.
    const quint64 directories = optional + (*magic == kMagicPe32Plus ? 112 : 96);
    // The count is the four bytes just before the directories: at 108 in a PE32+ optional header,
    // at 92 in a PE32 one.
    const quint32 directory_count = in.u32(directories - 4).value_or(0);
    // The 8-byte export entry must end inside the optional header; otherwise section headers would
    // be read as a directory.
    if (directory_count > 0 && directories + 8 <= section_table) {
        const quint32 export_rva = in.u32(directories).value_or(0);
        if (export_rva != 0)
            image.exports = exported_names(in, sections, export_rva);
    }
    return image;
}

std::optional<WindowsImage> read_windows_image_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty result fails the "MZ" test and so gives nullopt.
    return read_windows_image(file.readAll());
}

} // namespace quiltmark
