/*
 * Runs the packer through pack() and judges it by exit code, printed text and the bytes of the
 * disks it writes. A disk is the player image, then a zip archive, then an 8-byte trailer with the
 * archive's offset and length; the tests decode that trailer themselves, unpack the disk with
 * unpack_resources or ask the packer for --list. The fixture gives each of its tests a small
 * resource folder and a fake player. The tests of a working portable disk read the demo disk made
 * by the build, so that has to exist before they run.
 */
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
#include <unistd.h>

using namespace quiltmark;

namespace {

// gtest makes a new fixture object for each TEST_F, so no test sees another's disk; the folder
// goes when temp is destroyed.
class Pack : public ::testing::Test {
protected:
    // The folder res is not made beforehand, so the first write_file has to create missing parent
    // folders.
    void SetUp() override
    {
        res = temp.filePath("res");
        write_file(res + "/mainskin.ini", "[BITMAPINFO]\r\nMouseUpBitmap=up.bmp\r\n");
        // Upper-case name and 50000 bytes: the round trip has to keep the case of names and a
        // content far larger than the ini files.
        write_file(res + "/BASSMOD.DLL", QByteArray(50000, 'L'));
        write_file(res + "/Amber/generell.ini", "[NFO]\r\ntitle=Amber\r\n");
        // A folder without files survives only if the archive holds an entry for the folder
        // itself, which --list shows as "Empty/".
        QDir(res).mkpath("Empty");
        player = temp.filePath("player");
        // These bytes are no program, so the packer writes them unchanged and the archive has to
        // start at exactly 777.
        write_file(player, QByteArray(777, 'E'));
    }
    QTemporaryDir temp;
    QString res;
    QString player;
};

} // namespace

TEST_F(Pack, WritesImageArchiveAndTrailerThatUnpackBack)
{
    const QString disk = temp.filePath("disk");
    const PackRun r = pack({res, disk, "--player", player, "--no-check"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(disk).isExecutable());
    const QByteArray bytes = read_file(disk);
    // More than player and trailer together, so something lies between them and the copy of the
    // last 8 bytes stays inside the buffer.
    ASSERT_GT(bytes.size(), 777 + 8);
    EXPECT_EQ(bytes.left(777), QByteArray(777, 'E'));
    std::array<unsigned char, 8> t{};
    std::memcpy(t.data(), bytes.constData() + bytes.size() - 8, 8);
    const ArchiveTrailer trailer = decode_archive_trailer(t);
    EXPECT_EQ(trailer.offset, 777u);
    // The length leaves out both neighbours: a disk of 1000 bytes would carry an archive of 1000 -
    // 777 - 8 = 215.
    EXPECT_EQ(trailer.length, static_cast<quint32>(bytes.size() - 777 - 8));
    // A zip file begins with "PK", so this shows that the offset points at the archive's first
    // byte.
    EXPECT_EQ(bytes.mid(777, 2), "PK");

    QDir(temp.path()).mkpath("out");
    // Read back by the library's own reader and not by the packer, so that writer and reader have
    // to agree on the layout.
    ASSERT_EQ(unpack_resources(disk, temp.filePath("out"), {}), UnpackResult::Done);
    EXPECT_EQ(read_file(temp.filePath("out/BASSMOD.DLL")), QByteArray(50000, 'L'));
    EXPECT_EQ(read_file(temp.filePath("out/Amber/generell.ini")), "[NFO]\r\ntitle=Amber\r\n");
    EXPECT_TRUE(QFileInfo(temp.filePath("out/Empty")).isDir());
}

TEST_F(Pack, RelativePathsWork)
{
    // The second argument of pack() is the working folder, against which res, disk and player are
    // resolved. Listing "disk" from the same folder then shows that the output landed there too.
    const PackRun r = pack({"res", "disk", "--player", "player", "--no-check"}, temp.path());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const PackRun listed = pack({"--list", "disk"}, temp.path());
    EXPECT_TRUE(listed.out.contains("Amber/generell.ini")) << listed.out.toStdString();
}

TEST_F(Pack, ListsWhatADiskCarries)
{
    const QString disk = temp.filePath("disk");
    ASSERT_EQ(pack({res, disk, "--player", player, "--no-check"}).code, 0);
    const PackRun r = pack({"--list", disk});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("offset 777"));
    for (const char* name : {"mainskin.ini", "BASSMOD.DLL", "Amber/generell.ini", "Empty/"})
        EXPECT_TRUE(r.out.contains(name)) << name;
}

TEST_F(Pack, ClearErrors)
{
    // The missing resource folder comes with and without --no-check, because its message must not
    // depend on that option. Each case breaks one thing and leaves the other paths usable, so that
    // the expected message is the one that appears.
    struct Case {
        QStringList args;
        const char* message;
    } cases[] = {
        {{}, "expected RESOURCE_FOLDER and OUTPUT"},
        {{temp.filePath("nothing"), temp.filePath("d"), "--player", player}, "resource folder not found"},
        {{temp.filePath("nothing"), temp.filePath("d"), "--player", player, "--no-check"}, "resource folder not found"},
        {{res, temp.filePath("d"), "--player", temp.filePath("noplayer"), "--no-check"}, "cannot read the player"},
        {{res, temp.filePath("no/such/dir/d"), "--player", player, "--no-check"}, "cannot write"},
        {{res, temp.filePath("d"), "--bogus"}, "unknown option"},
        {{"--list", player}, "is not a disk"},
        {{"--list", temp.filePath("missing")}, "cannot read"},
    };
    for (const Case& c : cases) {
        const PackRun r = pack(c.args);
        EXPECT_NE(r.code, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // The cases that name an output in the existing folder share the path d, so one look after the
    // loop shows a disk left behind by any of them.
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("d")));
}

TEST_F(Pack, UnreadableFileInTheFolderIsAnError)
{
    // A dangling link cannot be read by anybody, root included.
    QFile::link(temp.filePath("gone.bmp"), res + "/secret.bmp");
    // The link's target is never created: the name is in the folder but opening it fails. The
    // packer has to stop there instead of leaving the file out of the disk.
    const PackRun r = pack({res, temp.filePath("d"), "--player", player, "--no-check"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("cannot read"));
}

TEST_F(Pack, HelpExplainsUsage)
{
    const PackRun r = pack({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("--list DISK"));
}

// Portable disks: the demo disk the build packed.
namespace {

QStringList portable_listing()
{
    // A fatal ASSERT_ returns without a value, so a helper that returns a list has to use EXPECT_
    // and go on.
    const PackRun r = pack({"--list", QStringLiteral(QUILTMARK_PORTABLE_DEMO)});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return r.out.split('\n');
}

// Prefix and ending must match on the same line, which skips whatever columns lie between them. An
// empty prefix fits every line.
bool has_line_ending(const QStringList& lines, const QString& prefix, const QString& end)
{
    for (const QString& line : lines)
        if (line.startsWith(prefix) && line.endsWith(end))
            return true;
    return false;
}

} // namespace

TEST(PortablePack, ListShowsTheKindTheRuntimeAndTheArchive)
{
    const QStringList lines = portable_listing();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith("portable disk")) << lines.first().toStdString();
    // The two leading spaces belong to the match: they make the path start right after the column
    // gap, so "  quiltmark" does not match a file of that name in a subfolder.
    for (const char* carried : {"  quiltmark", "  plugins/platforms/libqxcb.so", "  lib/libQt6Core.so.6",
             "  lib/libQt6Widgets.so.6", "  lib/libopenmpt.so.0", "  lib/libSDL2-2.0.so.0", "  lib/libzip.so.4",
             "  lib/libjpeg.so.62", "  system-libraries.txt"})
        EXPECT_TRUE(has_line_ending(lines, "runtime ", carried)) << carried;
    // What every desktop has stays out.
    for (const char* left : {"libc.so.6", "libstdc++.so.6", "libX11.so.6", "libxcb.so.1", "libGL.so.1", "libEGL.so.1",
             "libfontconfig.so.1", "libfreetype.so.6", "libasound.so.2", "libpulse.so.0"})
        EXPECT_FALSE(has_line_ending(lines, "runtime ", QStringLiteral("lib/") + left)) << left;
    EXPECT_TRUE(has_line_ending(lines, "", "mainskin.ini"));
}

TEST_F(Pack, OrdinaryDisksListAsOrdinary)
{
    const QString disk = temp.filePath("disk");
    ASSERT_EQ(pack({res, disk, "--player", player, "--no-check"}).code, 0);
    const PackRun r = pack({"--list", disk});
    EXPECT_TRUE(r.out.startsWith("ordinary disk\n")) << r.out.toStdString();
}

TEST(PortablePack, DemoDiskStaysWithin30MB)
{
    // Decimal megabytes: the limit is 30,000,000 bytes, less than 30 MiB (31,457,280).
    EXPECT_LE(QFileInfo(QStringLiteral(QUILTMARK_PORTABLE_DEMO)).size(), 30LL * 1000 * 1000);
}

TEST_F(Pack, PortableNeedsAStarter)
{
    // The player and the resources are usable here, so the absent starter is the only reason to
    // fail.
    const PackRun r = pack({"--portable", res, temp.filePath("d"), "--player", player, "--starter",
        temp.filePath("nostarter"), "--no-check"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("cannot read the starter")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("d")));
}

// A damaged runtime: the starter says so, ends with 1 and leaves no folder.
TEST(PortableStarter, DamagedRuntimeIsAClearErrorAndLeavesNothing)
{
    QTemporaryDir temp;
    QByteArray disk = read_file(QStringLiteral(QUILTMARK_PORTABLE_DEMO));
    // Keeps the fixed position 3000000 used below well inside the file.
    ASSERT_GT(disk.size(), 4000000);
    struct Case {
        const char* what;
        // A negative value means that the position is worked out from the disk's own trailer.
        qsizetype at;
        const char* message;
    } cases[] = {
        {"xz data", 3000000, "the disk's runtime is damaged"},
        {"runtime trailer marker", -1, "the disk carries no runtime"},
    };
    for (const Case& c : cases) {
        QByteArray damaged = disk;
        std::array<unsigned char, 8> t{};
        std::memcpy(t.data(), disk.constData() + disk.size() - 8, 8);
        // The resource archive follows the runtime's trailer, so the byte lies 4 before the
        // archive: with an archive offset of 5000000 it is byte 4999996.
        const qsizetype at = c.at >= 0 ? c.at : static_cast<qsizetype>(decode_archive_trailer(t).offset) - 4;
        // XOR with a non-zero value changes the byte whatever it held, so the damage is certain.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
        const QString path = temp.filePath("disk");
        // The round before left the file without write permission, so it is removed rather than
        // written over.
        QFile::remove(path);
        write_file(path, damaged);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QDir(temp.path()).mkpath("tmp");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The starter unpacks below TMPDIR; a folder of its own lets the last check see what was
        // left there.
        env.insert("TMPDIR", temp.filePath("tmp"));
        p.setProcessEnvironment(env);
        p.start(path, {});
        ASSERT_TRUE(p.waitForFinished(120000)) << c.what;
        EXPECT_EQ(p.exitCode(), 1) << c.what;
        EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(c.message)) << c.what;
        EXPECT_TRUE(QDir(temp.filePath("tmp")).isEmpty()) << c.what;
    }
}

TEST_F(Pack, AnEmptyResourceFolderSaysSoAndWritesNothing)
{
    QDir(temp.path()).mkpath("bare");
    // --no-check must not let an empty folder through, so both ways have to give the same refusal.
    for (const bool checked : {true, false}) {
        QStringList args{temp.filePath("bare"), temp.filePath("d"), "--player", player};
        if (!checked)
            args << "--no-check";
        const PackRun r = pack(args);
        EXPECT_NE(r.code, 0);
        EXPECT_TRUE(r.err.contains("the resource folder " + temp.filePath("bare") + " is empty"))
            << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(temp.filePath("d")));
    }
}

TEST_F(Pack, AnUnreadableFolderSaysWhichAndWritesNothing)
{
    // Permission bits do not stop root from reading, so the expected errors could not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    // The inner folder is locked first, while res can still be entered; once res is locked too,
    // the path to Empty is closed.
    QFile::setPermissions(res + "/Empty", QFileDevice::WriteOwner);
    PackRun r = pack({res, temp.filePath("d"), "--player", player, "--no-check"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("cannot read the folder " + res + "/Empty")) << r.err.toStdString();
    QFile::setPermissions(res, QFileDevice::WriteOwner);
    r = pack({res, temp.filePath("d"), "--player", player, "--no-check"});
    EXPECT_TRUE(r.err.contains("cannot read the resource folder")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("d")));
    // Restored from the outside in, since Empty cannot be reached through a locked res. Without
    // this the temporary folder could not be removed.
    QFile::setPermissions(res, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(res + "/Empty", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
