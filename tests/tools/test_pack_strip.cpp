// Disks carry no debug information: the packer strips the player it writes, the
// demo's music library is stripped when the build places it, and --keep-symbols
// writes the player as it is.
#include "disk/archive_trailer.h"
#include "disk/resource_archive.h"
#include "pack_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// Copies the value out with memcpy, so the position needs no alignment, and takes the bytes in the
// host's order. A range that leaves the buffer gives zero: a quint32 at 4 in 6 bytes needs 8, so
// the result is 0.
template <typename T>
T field(const QByteArray& bytes, qsizetype at)
{
    T value{};
    if (at >= 0 && at + static_cast<qsizetype>(sizeof value) <= bytes.size())
        std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

// The section names of a 64-bit little-endian ELF image (empty for anything else).
QStringList elf_section_names(const QByteArray& image)
{
    QStringList names;
    // The literal is split because \x takes every hex digit that follows; joined, the E of ELF
    // would become part of the escape.
    if (!image.startsWith("\x7f"
                          "ELF")
        || image.size() < 64 || image.at(4) != 2 || image.at(5) != 1)
        return names;
    // The header says where the section table starts, how large an entry is, how many there are
    // and which section holds the names.
    const auto shoff = static_cast<qsizetype>(field<quint64>(image, 0x28));
    const auto shentsize = field<quint16>(image, 0x3a);
    const auto shnum = field<quint16>(image, 0x3c);
    const auto shstrndx = field<quint16>(image, 0x3e);
    // The second condition also turns away an image with no sections, where both numbers are 0.
    if (shentsize < 64 || shstrndx >= shnum)
        return names;
    // 0x18 is where a section's entry keeps the file offset of its content. With a table at 1000,
    // entries of 64 and index 3, it is read at 1000 + 192 + 24 = 1216.
    const qsizetype strings = static_cast<qsizetype>(field<quint64>(image, shoff + shstrndx * shentsize + 0x18));
    for (int i = 0; i < shnum; ++i) {
        // An entry begins with the offset of its name inside the name section; the name runs to
        // the next zero byte.
        const auto name = field<quint32>(image, shoff + i * shentsize);
        if (strings + name < image.size())
            names << QString::fromLatin1(image.constData() + strings + name);
    }
    return names;
}

// The full symbol table counts as debug information, while .dynsym does not, since a stripped
// library still needs it for linking at run time. An empty list gives false, so callers look for
// .text first.
bool has_debug_information(const QStringList& sections)
{
    for (const QString& name : sections)
        if (name.startsWith(QLatin1String(".debug")) || name == QLatin1String(".symtab"))
            return true;
    return false;
}

struct Disk {
    QByteArray player; // the program image
    qint64 size = 0;
};

// Packs the real demo resources with the real player and cuts the player back out of the result.
Disk pack_demo(const QString& output, const QStringList& extra)
{
    QProcess p;
    p.start(QStringLiteral(QUILTMARK_PACK),
        QStringList{QStringLiteral(DEMO_RESOURCES), output, "--player", QStringLiteral(QUILTMARK_PLAYER)} + extra);
    p.waitForFinished(120000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QByteArray bytes = read_file(output);
    Disk disk;
    disk.size = bytes.size();
    // Too short for a trailer, as after a failed run: returning here keeps the copy below from
    // starting before the buffer.
    if (bytes.size() < 8)
        return disk;
    std::array<unsigned char, 8> t{};
    std::memcpy(t.data(), bytes.constData() + bytes.size() - 8, 8);
    // The archive starts where the player ends, so its offset is the player's length.
    disk.player = bytes.left(decode_archive_trailer(t).offset);
    return disk;
}

} // namespace

TEST(PackStrip, DemoDiskIsSmallAndCarriesNoDebugInformation)
{
    QTemporaryDir temp;
    const QString disk_path = temp.filePath("quiltmark");
    const Disk disk = pack_demo(disk_path, {});
    const QStringList sections = elf_section_names(disk.player);
    // Without this, an unreadable image would have no section names and would pass the next check.
    ASSERT_TRUE(sections.contains(".text")) << "the player part is no ELF program";
    EXPECT_FALSE(has_debug_information(sections)) << sections.join(' ').toStdString();
#ifndef __SANITIZE_ADDRESS__ // a sanitizer build's player is many times larger
    // 1.5 MiB, which is 1,572,864 bytes for player, archive and trailer together.
    EXPECT_LE(disk.size, 1536 * 1024);
#endif

    // The music library inside the archive is stripped as well.
    QDir(temp.path()).mkpath("out");
    ASSERT_EQ(unpack_resources(disk_path, temp.filePath("out"), {}), UnpackResult::Done);
    const QStringList library = elf_section_names(read_file(temp.filePath("out/bassmod.dll")));
    ASSERT_TRUE(library.contains(".text"));
    EXPECT_FALSE(has_debug_information(library)) << library.join(' ').toStdString();
}

TEST(PackStrip, KeepSymbolsWritesThePlayerAsItIs)
{
    QTemporaryDir temp;
    const Disk disk = pack_demo(temp.filePath("quiltmark"), {"--keep-symbols"});
    EXPECT_EQ(disk.player, read_file(QStringLiteral(QUILTMARK_PLAYER)));
    // Shows that the built player has symbols to lose, which gives the stripping test its meaning.
    EXPECT_TRUE(elf_section_names(disk.player).contains(".symtab"));
}

TEST(PackStrip, HelpNamesKeepSymbols)
{
    QProcess p;
    p.start(QStringLiteral(QUILTMARK_PACK), {"--help"});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains("--keep-symbols"));
    EXPECT_TRUE(out.contains("stripped"));
}
