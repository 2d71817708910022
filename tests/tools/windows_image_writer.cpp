/*
 * Builds a small PE file in memory: 0x200 bytes of headers, one section with the export table,
 * then any padding asked for. The section is made first because the headers carry its rounded
 * size. Numbers are written into arrays already filled with zeros, so a field that is not set
 * reads as 0. Addresses in the export table count from the section's place in memory, 0x1000, not
 * from its place in the file, 0x200.
 */
#include "windows_image_writer.h"

#include <QtEndian>

namespace {

constexpr int kHeaderEnd = 0x200; // the headers fill the first file block
constexpr quint32 kSectionRva = 0x1000;

// Writes in place and does not grow the array, which must already reach past the field.
void put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// The export table: its directory, the address, name and ordinal arrays, then
// the names, all in one section at kSectionRva.
QByteArray export_section(const QStringList& names)
{
    const int count = static_cast<int>(names.size());
    const int functions = 40, name_list = functions + 4 * count, ordinals = name_list + 4 * count;
    int text = ordinals + 2 * count;
    QByteArray s(text, '\0');
    const int dll_name = static_cast<int>(s.size());
    s += QByteArray("bassmod.dll", 12);
    put32(s, 12, kSectionRva + static_cast<quint32>(dll_name));
    put32(s, 16, 1);
    put32(s, 20, static_cast<quint32>(count));
    put32(s, 24, static_cast<quint32>(count));
    put32(s, 28, kSectionRva + functions);
    put32(s, 32, kSectionRva + static_cast<quint32>(name_list));
    put32(s, 36, kSectionRva + static_cast<quint32>(ordinals));
    for (int i = 0; i < count; ++i) {
        put32(s, functions + 4 * i, kSectionRva); // no code: every entry at the section's start
        // The size is read before the name is appended, so it is where this name will begin. With
        // two names the arrays end at 60, the library's own name takes 12 bytes, and the first
        // entry's name begins at 72.
        put32(s, name_list + 4 * i, kSectionRva + static_cast<quint32>(s.size()));
        put16(s, ordinals + 2 * i, static_cast<quint16>(i));
        s += names.at(i).toLatin1() + '\0';
    }
    // Rounds up to whole file blocks: the 52 bytes of a table without names become 512.
    s.resize((s.size() + 0x1ff) / 0x200 * 0x200, '\0');
    return s;
}

} // namespace

QByteArray write_windows_image(const WindowsImageSpec& spec)
{
    const QByteArray section = export_section(spec.exports);
    QByteArray b(kHeaderEnd, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    const int pe = 0x40;
    put32(b, 0x3c, pe);
    // The length is given because the literal would otherwise end at its first zero byte, and a
    // shorter replacement would shift everything behind it.
    b.replace(pe, 4, QByteArray("PE\0\0", 4));
    const int coff = pe + 4;
    const quint16 optional_size = spec.x86_64 ? 240 : 224;
    put16(b, coff, spec.x86_64 ? 0x8664 : 0x14c);
    put16(b, coff + 2, 1);
    put16(b, coff + 16, optional_size);
    put16(b, coff + 18, static_cast<quint16>(0x0022 | (spec.library ? 0x2000 : 0)));
    const int optional = coff + 20;
    put16(b, optional, spec.x86_64 ? 0x20b : 0x10b);
    put32(b, optional + 32, 0x1000);                                             // section alignment
    put32(b, optional + 36, 0x200);                                              // file alignment
    put32(b, optional + 56, kSectionRva + static_cast<quint32>(section.size())); // size of the image
    put32(b, optional + 60, kHeaderEnd);
    put16(b, optional + 68, 2); // the Windows GUI subsystem
    // With 16 directories of 8 bytes each, 112 and 96 lead to the header sizes 240 and 224 above.
    const int directories = optional + (spec.x86_64 ? 112 : 96);
    put32(b, directories - 4, 16);
    if (!spec.exports.isEmpty()) {
        put32(b, directories, kSectionRva);
        put32(b, directories + 4, static_cast<quint32>(section.size()));
    }
    const int header = optional + optional_size;
    b.replace(header, 6, ".edata");
    put32(b, header + 8, static_cast<quint32>(section.size()));
    put32(b, header + 12, kSectionRva);
    put32(b, header + 16, static_cast<quint32>(section.size()));
    put32(b, header + 20, kHeaderEnd);
    return b + section + QByteArray(spec.padding, '\0');
}
