/*
 * Reads an ELF file into memory, walks its program headers to the dynamic section and turns the
 * DT_NEEDED entries there into library names. The names lie in a string table that the section
 * gives by virtual address, so file_offset translates that address into a position in the file. It
 * relies on the header tests that elf_needed makes first. Each failure sets error and returns
 * nullopt.
 */
#include "elf_needed.h"

#include <QFile>
#include <cstring>
#include <elf.h>

namespace quiltmark {

namespace {

// Maps a virtual address to a file offset through the loadable segments.
std::optional<quint64> file_offset(const QByteArray& data, const Elf64_Ehdr& h, quint64 address)
{
    // A segment at address 0x2000 with file offset 0x1000 and file size 0x500 maps 0x2100 to
    // 0x1100. The address 0x2500 is just past its end and needs another segment.
    for (int i = 0; i < h.e_phnum; ++i) {
        Elf64_Phdr p;
        std::memcpy(&p, data.constData() + h.e_phoff + quint64(i) * h.e_phentsize, sizeof p);
        if (p.p_type == PT_LOAD && address >= p.p_vaddr && address < p.p_vaddr + p.p_filesz)
            return address - p.p_vaddr + p.p_offset;
    }
    return std::nullopt;
}

} // namespace

std::optional<QStringList> elf_needed(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return std::nullopt;
    }
    const QByteArray data = file.readAll();
    const auto size = static_cast<quint64>(data.size());
    Elf64_Ehdr h;
    // The size is tested first, so the magic bytes are compared only when a whole header is there.
    if (size < sizeof h || std::memcmp(data.constData(), ELFMAG, SELFMAG) != 0) {
        error = QStringLiteral("%1 is no ELF file").arg(path);
        return std::nullopt;
    }
    std::memcpy(&h, data.constData(), sizeof h);
    if (h.e_ident[EI_CLASS] != ELFCLASS64 || h.e_ident[EI_DATA] != ELFDATA2LSB || h.e_machine != EM_X86_64
        || h.e_phentsize < sizeof(Elf64_Phdr) || h.e_phoff + quint64(h.e_phnum) * h.e_phentsize > size) {
        error = QStringLiteral("%1 is no 64-bit x86-64 ELF file").arg(path);
        return std::nullopt;
    }
    QStringList needed;
    for (int i = 0; i < h.e_phnum; ++i) {
        Elf64_Phdr p;
        std::memcpy(&p, data.constData() + h.e_phoff + quint64(i) * h.e_phentsize, sizeof p);
        if (p.p_type != PT_DYNAMIC)
            continue;
        if (p.p_offset + p.p_filesz > size) {
            error = QStringLiteral("%1 is damaged (its dynamic section)").arg(path);
            return std::nullopt;
        }
        quint64 strtab = 0, strsz = 0;
        QList<quint64> names;
        // The entries may come in any order, so name offsets are only collected here and resolved
        // once the table's address and size are known.
        for (quint64 at = p.p_offset; at + sizeof(Elf64_Dyn) <= p.p_offset + p.p_filesz; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn d;
            std::memcpy(&d, data.constData() + at, sizeof d);
            if (d.d_tag == DT_NULL)
                break;
            if (d.d_tag == DT_NEEDED)
                names << d.d_un.d_val;
            else if (d.d_tag == DT_STRTAB)
                strtab = d.d_un.d_ptr;
            else if (d.d_tag == DT_STRSZ)
                strsz = d.d_un.d_val;
        }
        const std::optional<quint64> table = file_offset(data, h, strtab);
        // Without names no table is needed, and the loop below does not touch it.
        if (!names.isEmpty() && (!table || *table + strsz > size)) {
            error = QStringLiteral("%1 is damaged (its string table)").arg(path);
            return std::nullopt;
        }
        for (const quint64 name : names) {
            if (name >= strsz) {
                error = QStringLiteral("%1 is damaged (a needed name)").arg(path);
                return std::nullopt;
            }
            // The length is capped at the table's end: with strsz 100 and name 90, at most 10
            // bytes are read.
            const char* s = data.constData() + *table + name;
            needed << QString::fromUtf8(s, static_cast<qsizetype>(qstrnlen(s, strsz - name)));
        }
    }
    return needed;
}

} // namespace quiltmark
