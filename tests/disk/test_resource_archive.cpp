/*
 * Checks the way from a disk file with an archive attached to a folder of unpacked files. The
 * trailer gives the archive's offset and length, unpack_resources() copies those bytes to a
 * temporary zip in the resource folder, and the extraction then recreates the tree and reports
 * each file to a callback. The tests build their disks and zips on the spot in a QTemporaryDir, so
 * they share no state. They also fix which failures are returned as a result, which are thrown and
 * which pass silently, and the order in which entries are unpacked.
 */
#include "disk/archive_trailer.h"
#include "disk/resource_archive.h"
#include "disk/resource_folder.h"
#include "disk/zip_extract.h"
#include "platform/error.h"
#include "zip_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quiltmark;

namespace {

struct Unpacked {
    QStringList names;
    QList<bool> crc;
};

} // namespace

TEST(ArchiveTrailer, DecodesBigEndianNumbers)
{
    // Offset first, then length, four bytes each with the highest first: 0x00092600 is 599552 and
    // 0x0007854E is 492878.
    const ArchiveTrailer t = decode_archive_trailer({0x00, 0x09, 0x26, 0x00, 0x00, 0x07, 0x85, 0x4E});
    EXPECT_EQ(t.offset, 599552u);
    EXPECT_EQ(t.length, 492878u);
    const auto bytes = encode_archive_trailer(t);
    EXPECT_EQ(decode_archive_trailer(bytes).offset, 599552u);
    // The last byte is the lowest one of the length, so this catches an encoder that swaps the
    // byte order or the two fields.
    EXPECT_EQ(bytes[7], 0x4E);
}

TEST(ResourceFolder, NameIsQtxWithAtLeastThreeUpperHexDigits)
{
    // Three digits are a minimum, not a limit: 0xA is padded to 00A, while 0xABCDEF keeps all six.
    // A slash at the end of the parent path is not doubled.
    EXPECT_EQ(resource_folder_name("/tmp", 0xA), "/tmp/QTX00A");
    EXPECT_EQ(resource_folder_name("/tmp/", 0xABCDEF), "/tmp/QTXABCDEF");
}

TEST(ResourceFolder, CreatedFreshAndPrivate)
{
    QTemporaryDir temp;
    // The function makes the folder as well as naming it, so a second call under the same parent
    // has to arrive at another name.
    const QString a = create_resource_folder(temp.path());
    const QString b = create_resource_folder(temp.path());
    EXPECT_NE(a, b);
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith("QTX"));
}

TEST(ResourceFolder, DeleteTreeRemovesEverythingButNeverFollowsLinks)
{
    QTemporaryDir temp;
    QDir(temp.path()).mkpath("outside");
    write_file(temp.path() + "/outside/keep.txt", "keep");
    const QString folder = create_resource_folder(temp.path());
    QDir(folder).mkpath("skin/deep");
    write_file(folder + "/skin/deep/a.bmp", "x");
    write_file(folder + "/b.ini", "y");
    // The link points at a folder, so a removal that descended into whatever looks like a folder
    // would delete keep.txt.
    QFile::link(temp.path() + "/outside", folder + "/link");
    // On POSIX, deleting a file needs write permission on its folder, not on the file, so a
    // read-only file must not stop the removal.
    QFile(folder + "/b.ini").setPermissions(QFileDevice::ReadOwner);
    delete_folder_tree(folder);
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QFileInfo::exists(temp.path() + "/outside/keep.txt"));
}

TEST(ZipExtract, RecreatesFoldersAndReportsEachFile)
{
    QTemporaryDir temp;
    const QString zip = temp.path() + "/a.zip";
    write_zip(zip,
        {{"Amber/", {}, true}, {"Amber/mainskin.ini", "[BITMAPINFO]"}, {"generell.ini", "[NFO]"},
            {"empty/", {}, true}});
    QDir(temp.path()).mkpath("out");
    // Longer than the "[NFO]" that replaces it: a file opened without truncation would keep the
    // tail of the old text.
    write_file(temp.path() + "/out/generell.ini", "old content that is longer");
    Unpacked seen;
    ASSERT_TRUE(extract_zip(zip, temp.path() + "/out", [&](const QString& n, bool ok) {
        seen.names << n;
        seen.crc << ok;
    }));
    // Entries that are folders are created but not reported; the callback hears of files only.
    EXPECT_EQ(seen.names, (QStringList{"Amber/mainskin.ini", "generell.ini"}));
    EXPECT_EQ(read_file(temp.path() + "/out/Amber/mainskin.ini"), "[BITMAPINFO]");
    EXPECT_EQ(read_file(temp.path() + "/out/generell.ini"), "[NFO]");
    EXPECT_TRUE(QFileInfo(temp.path() + "/out/empty").isDir());
}

// The early start unpacks the music library first and loads it while the rest
// is unpacked: the file must be whole when it is handed on, and nothing later
// may write to it.
TEST(ZipExtract, FirstEntryComesBeforeAllOthersAndNothingWritesItAgain)
{
    QTemporaryDir temp;
    const QString zip = temp.path() + "/first.zip";
    // Three entries match "Lib.So" in some way. "lib.so" and "LIB.SO" differ from it only in case,
    // and the last of these wins. "./LIB.SO" does not match as written, yet it lands on the same
    // file.
    write_zip(zip,
        {{"lib.so", "older copy"}, {"a.ini", "a"}, {"skin/", {}, true}, {"skin/b.bmp", "b"}, {"LIB.SO", "the library"},
            {"./LIB.SO", "a later copy on the same file"}, {"c.ini", "c"}});
    const QString out = temp.path() + "/out";
    QDir().mkpath(out);
    QStringList order;
    QByteArray seen_when_written;
    const UnpackOrder first{
        {{"Lib.So",
             [&](const QString& path) {
                 order << "written:" + QFileInfo(path).fileName();
                 // Read inside the handler, not after the extraction, since the file has to be
                 // complete at the moment it is handed on.
                 seen_when_written = read_file(path);
             }},
            {"C.INI", [&](const QString& path) { order << "written:" + QFileInfo(path).fileName(); }}},
        {}, {}};
    ASSERT_TRUE(extract_zip(
        zip, out, [&](const QString& n, bool) { order << n; }, &first));
    // "./LIB.SO" is absent because it would write to a file already handed on. "skin/" is absent
    // because it is a folder.
    EXPECT_EQ(
        order, (QStringList{"LIB.SO", "written:LIB.SO", "c.ini", "written:c.ini", "lib.so", "a.ini", "skin/b.bmp"}))
        << "the last entry of each name in any case, in their order, then the others in the archive's order, none on "
           "their files";
    EXPECT_EQ(seen_when_written, "the library");
    EXPECT_EQ(read_file(out + "/LIB.SO"), "the library");
    EXPECT_EQ(read_file(out + "/lib.so"), "older copy") << "another file on a case-sensitive system";

    // Missing, or failing its check: no hand-on, and the rest is unpacked as ever.
    const UnpackOrder missing{{{"none.so", [&](const QString&) { ADD_FAILURE() << "nothing to hand on"; }}}, {}, {}};
    QStringList names;
    ASSERT_TRUE(extract_zip(
        zip, out, [&](const QString& n, bool) { names << n; }, &missing));
    // Seven entries less the folder "skin/". With nothing handed on, "./LIB.SO" is unpacked like
    // the others, so it counts here.
    EXPECT_EQ(names.size(), 6);
}

// The early start hands the start-up's files over before the others: those
// come after a pause, their folders before it, and entries on one file keep
// their order.
TEST(ZipExtract, LaterEntriesComeAfterThePauseWithTheirFoldersMadeBefore)
{
    QTemporaryDir temp;
    const QString zip = temp.path() + "/later.zip";
    write_zip(zip,
        {{"up.bmp", "old picture"}, {"main.ini", "m"}, {"Amber/deep/up.bmp", "a"}, {"./up.bmp", "new picture"},
            {"icon.png", "i"}});
    const QString out = temp.path() + "/out";
    QDir().mkpath(out);
    QStringList order;
    QStringList asked;
    bool folder_there = false;
    UnpackOrder later;
    // Returning true puts the entry off until after the pause. Here that is everything in a
    // sub-folder and every .bmp.
    later.later = [&](const QString& name) {
        asked << name;
        return name.contains('/') || name.endsWith(".bmp");
    };
    later.before_later = [&] {
        order << "pause";
        // Looked up during the pause itself, as by the end of the extraction the folder would
        // exist in either case.
        folder_there = QFileInfo(out + "/Amber/deep").isDir();
        return true;
    };
    ASSERT_TRUE(extract_zip(
        zip, out, [&](const QString& n, bool) { order << n; }, &later));
    // Two files pass at once and three wait. The report gives "./up.bmp" as the archive spells it,
    // whereas the predicate was asked about the cleaned "up.bmp".
    EXPECT_EQ(order, (QStringList{"main.ini", "icon.png", "pause", "up.bmp", "Amber/deep/up.bmp", "./up.bmp"}));
    EXPECT_EQ(asked, (QStringList{"up.bmp", "main.ini", "Amber/deep/up.bmp", "up.bmp", "icon.png"})) << "clean names";
    EXPECT_TRUE(folder_there);
    // Both entries were put off and both write up.bmp, so the later one in the archive must be
    // written last.
    EXPECT_EQ(read_file(out + "/up.bmp"), "new picture") << "the archive's order on one file";

    // The program ends at the pause: the later ones stay unpacked.
    const QString out2 = temp.path() + "/out2";
    QDir().mkpath(out2);
    later.before_later = [] { return false; };
    // Stopping at the pause is no failure: the result is still true, though the files put off are
    // not there. The empty callback shows that reporting is optional.
    ASSERT_TRUE(extract_zip(zip, out2, {}, &later));
    EXPECT_TRUE(QFileInfo(out2 + "/main.ini").isFile());
    EXPECT_FALSE(QFileInfo(out2 + "/up.bmp").exists());
    EXPECT_TRUE(QFileInfo(out2 + "/Amber/deep").isDir());
    EXPECT_FALSE(QFileInfo(out2 + "/Amber/deep/up.bmp").exists());
}

TEST(ZipExtract, HostileNamesAndLinksNeverLandOutside)
{
    QTemporaryDir temp;
    const QString zip = temp.path() + "/evil.zip";
    write_zip(zip,
        {{"../escaped.txt", "x"}, {"/tmp/quiltmark-absolute-escape.txt", "x"}, {"a/../../escaped2.txt", "x"},
            {"..\\escaped3.txt", "x"}, {"link", temp.path().toUtf8(), false, true}, {"good.txt", "fine"}});
    // The target lies two levels down, so an entry that climbs one or two levels still ends up
    // inside the temporary folder, where it is cleaned away.
    QDir(temp.path()).mkpath("out/inner");
    const QString out = temp.path() + "/out/inner";
    QStringList names;
    // A refused entry is skipped and not reported, but it does not fail the archive; good.txt, the
    // last entry, must still come out.
    ASSERT_TRUE(extract_zip(zip, out, [&](const QString& n, bool) { names << n; }));
    EXPECT_EQ(names, QStringList{"good.txt"});
    EXPECT_FALSE(QFileInfo::exists(temp.path() + "/out/escaped.txt"));
    EXPECT_FALSE(QFileInfo::exists(temp.path() + "/escaped2.txt"));
    EXPECT_FALSE(QFileInfo::exists("/tmp/quiltmark-absolute-escape.txt"));
    // exists() follows a link and is false when its target is missing, so isSymLink() is asked as
    // well.
    EXPECT_FALSE(QFileInfo(out + "/link").exists() || QFileInfo(out + "/link").isSymLink());
    // System makes the listing include broken links and special files, which would otherwise go
    // unseen.
    EXPECT_EQ(QDir(out).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System), QStringList{"good.txt"});
}

TEST(ZipExtract, CrcFailureRemovesTheFile)
{
    QTemporaryDir temp;
    const QString zip = temp.path() + "/crc.zip";
    write_zip(zip, {{"bad.bin", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}, {"good.bin", "0123456789"}});
    QByteArray bytes = read_file(zip);
    const qsizetype at = bytes.indexOf("ABCDEFGHIJ");
    // The content must be found as plain bytes in the zip; if the fixture compressed it, there
    // would be nothing to alter.
    ASSERT_GE(at, 0);
    // Turns the "D" into "x" and leaves the recorded checksum alone, so the length still fits but
    // the check fails.
    bytes[at + 3] = 'x';
    write_file(zip, bytes);
    QDir(temp.path()).mkpath("out");
    QMap<QString, bool> verdict;
    ASSERT_TRUE(extract_zip(zip, temp.path() + "/out", [&](const QString& n, bool ok) { verdict[n] = ok; }));
    // The defaults are the wrong answers on purpose: a file that was never reported fails its line
    // too.
    EXPECT_FALSE(verdict.value("bad.bin", true));
    EXPECT_TRUE(verdict.value("good.bin", false));
    EXPECT_FALSE(QFileInfo::exists(temp.path() + "/out/bad.bin"));
    EXPECT_EQ(read_file(temp.path() + "/out/good.bin"), "0123456789");
}

TEST(ZipExtract, NotAZipUnpacksNothing)
{
    QTemporaryDir temp;
    write_file(temp.path() + "/junk.zip", QByteArray(5000, 'j'));
    QDir(temp.path()).mkpath("out");
    int files = 0;
    EXPECT_FALSE(extract_zip(temp.path() + "/junk.zip", temp.path() + "/out", [&](const QString&, bool) { ++files; }));
    EXPECT_EQ(files, 0);
}

TEST(UnpackResources, UnpacksTheAttachedArchiveAndDeletesTheCopy)
{
    QTemporaryDir temp;
    const QString disk = make_disk(temp.path(),
        zip_bytes(temp.path(), {{"mainskin.ini", "[HOTAREAINFO]"}, {"Amber/", {}, true}, {"Amber/generell.ini", "x"}}));
    const QString folder = create_resource_folder(temp.path());
    int ends = 0;
    ASSERT_EQ(unpack_resources(disk, folder, [&](const QString&, bool) { ++ends; }), UnpackResult::Done);
    // Two files are reported; the folder entry "Amber/" is not.
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(read_file(folder + "/mainskin.ini"), "[HOTAREAINFO]");
    EXPECT_TRUE(QFileInfo::exists(folder + "/Amber/generell.ini"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Quiltmark.zip"));
}

TEST(UnpackResources, CopyLoopPassesFollowTheBlockRules)
{
    // The expected passes are length / 20000 + 1 in whole numbers. A full block always asks for
    // another pass, and a short one ends the loop: 40000 takes 20000, 20000 and 0 bytes, while
    // 19999 is done in one pass.
    struct Case {
        int length;
        int passes;
    } cases[] = {{40000, 3}, {20000, 2}, {19999, 1}, {20001, 2}, {0, 1}, {45000, 3}};
    for (const Case& c : cases) {
        QTemporaryDir temp;
        QByteArray archive(c.length, 'z');
        const QString disk = make_disk(temp.path(), archive);
        const QString folder = create_resource_folder(temp.path());
        CopyStats stats;
        // The bytes are no zip at all, yet the result is Done: it speaks for the copy, not for the
        // archive in it.
        ASSERT_EQ(unpack_resources(disk, folder, {}, &stats), UnpackResult::Done);
        EXPECT_EQ(stats.passes, c.passes) << "length " << c.length;
        EXPECT_EQ(stats.bytes, c.length) << "length " << c.length;
    }
}

TEST(UnpackResources, OffsetBeyondTheEndGivesAnEmptyCopy)
{
    QTemporaryDir temp;
    // The offset is far past the end of a disk this small, so the first read finds nothing. That
    // counts as an empty archive, not as a reading error.
    const QString disk = make_disk(temp.path(), QByteArray(300, 'a'), 10'000'000, true);
    const QString folder = create_resource_folder(temp.path());
    CopyStats stats;
    int ends = 0;
    ASSERT_EQ(unpack_resources(
                  disk, folder, [&](const QString&, bool) { ++ends; }, &stats),
        UnpackResult::Done);
    EXPECT_EQ(stats.bytes, 0);
    EXPECT_EQ(ends, 0);
    // isEmpty() passes over hidden entries by default. A new resource folder already holds its
    // marker file, so this works only while the marker's name is a hidden one.
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST(UnpackResources, WrongOffsetUnpacksNothingSilently)
{
    QTemporaryDir temp;
    const QByteArray archive = zip_bytes(temp.path(), {{"mainskin.ini", "x"}});
    // Offset 17 lies inside the file, so bytes are copied, but from the wrong place. The caller
    // gets Done and an empty folder, with no sign that the archive was unusable.
    const QString disk = make_disk(temp.path(), archive, 17, true);
    const QString folder = create_resource_folder(temp.path());
    EXPECT_EQ(unpack_resources(disk, folder, {}), UnpackResult::Done);
    EXPECT_TRUE(QDir(folder).isEmpty());
}

TEST(UnpackResources, FailuresGetTheirMessages)
{
    QTemporaryDir temp;
    EXPECT_EQ(unpack_resources(temp.path() + "/missing", temp.path(), {}), UnpackResult::ErrorReading);
    const QString disk = make_disk(temp.path(), QByteArray(10, 'a'));
    EXPECT_EQ(unpack_resources(disk, temp.path() + "/no/such/folder", {}), UnpackResult::ErrorWriting);
    // A file shorter than a trailer, and positions at or above 2^31.
    write_file(temp.path() + "/tiny", "abc");
    // Three bytes cannot hold the eight of a trailer. This is thrown, unlike the missing file
    // above, which is returned as a result, so callers must handle both ways.
    EXPECT_THROW(unpack_resources(temp.path() + "/tiny", temp.path(), {}), QuiltError);
    // 0x80000000 is 2147483648, one more than a signed 32-bit number can hold. The offset of
    // 10000000 in the test above is also past the end but only gives an empty copy.
    const QString huge = make_disk(temp.path(), QByteArray(10, 'a'), 0x80000000u, true);
    EXPECT_THROW(unpack_resources(huge, temp.path(), {}), QuiltError);
}

TEST(UnpackResources, UnwritableTemporaryFolderIsErrorWriting)
{
    QTemporaryDir temp;
    const QString disk = make_disk(temp.path(), QByteArray(10, 'a'));
    // A temporary "folder" that is a plain file: no folder can be made under it.
    write_file(temp.path() + "/not-a-folder", "x");
    // A name comes back even though the folder could not be made, so callers learn of the failure
    // only from unpack_resources(). A plain file as parent stops even root, which permission bits
    // would not.
    const QString folder = create_resource_folder(temp.path() + "/not-a-folder");
    EXPECT_FALSE(QFileInfo(folder).isDir());
    EXPECT_EQ(unpack_resources(disk, folder, {}), UnpackResult::ErrorWriting);
    delete_folder_tree(folder); // harmless on a folder that was never made
    // The deletion must not fall back on the parent path when its own folder is missing.
    EXPECT_TRUE(QFileInfo(temp.path() + "/not-a-folder").isFile());
}
