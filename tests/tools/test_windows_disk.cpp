// The Windows disk: `--windows` heads the archive of the same resource folder
// with the Windows player, and each disk carries the music library made for it
// as bassmod.dll, whichever of the two the folder holds. Without a Windows build
// the packer says which command makes one and writes nothing.
#include "disk/archive_trailer.h"
#include "disk/resource_archive.h"
#include "packer_layout.h"
#include "tests/support/module_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// A disk folder as --init lays it out, with the song the kit names.
class WindowsDisk : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so the resource folder and the song start
    // afresh every time. A failed ASSERT in here also keeps the test's body from running.
    void SetUp() override
    {
        const PackRun init = layout.run({"--init", disk("resources")});
        ASSERT_EQ(init.code, 0) << init.err.toStdString();
        save_file(disk("Files/song1.xm").toStdString(), write_xm(tone_module(8)));
    }
    // The path of a file in the test's temporary folder, for the packer's input and output alike;
    // it creates nothing.
    QString disk(const QString& name) const { return folder.filePath(name); }

    // What the disk file carries: its head (the bytes before the archive) and
    // the archive unpacked into `into`.
    QByteArray unpack(const QString& file, const QString& into) const
    {
        // The tests call this only after the packer has exited with 0, so the disk is there to be
        // read back from its last 8 bytes.
        const QByteArray bytes = read_file(file);
        std::array<unsigned char, 8> t{};
        std::memcpy(t.data(), bytes.constData() + bytes.size() - 8, 8);
        const ArchiveTrailer trailer = decode_archive_trailer(t);
        // Head, archive and trailer follow each other without a gap: a head of 1000 bytes and an
        // archive of 500 make a file of 1508, with the trailer at 1500. The checks are EXPECT and
        // not ASSERT because GoogleTest's ASSERT macros need a function that returns void.
        EXPECT_EQ(static_cast<qsizetype>(trailer.offset) + trailer.length + 8, bytes.size());
        QDir().mkpath(into);
        EXPECT_EQ(unpack_resources(file, into, {}), UnpackResult::Done);
        // The archive's offset is also the length of the player in front of it, which callers
        // compare with the player they expect.
        return bytes.left(trailer.offset);
    }

    // Starts without a Windows build and without a Linux library beside the packer; a test adds
    // what it needs.
    PackerLayout layout;
    QTemporaryDir folder;
};

} // namespace

// The folder holds a Linux library, so the Windows disk has to swap it for the build's while the
// Linux disk keeps it. Both disks are unpacked and compared with each other, and the folder's
// library is read again at the end.
TEST_F(WindowsDisk, OneFolderMakesBothDisksEachWithItsOwnLibrary)
{
    const QByteArray windows_library = layout.add_windows_build();
    const QByteArray linux_library = read_file(disk("resources/bassmod.dll"));
    // The swap below means something only if the folder starts with a Linux library. The literal
    // is in two pieces because E is a hex digit and would otherwise be taken into the escape
    // before it.
    ASSERT_TRUE(
        linux_library.startsWith("\x7f"
                                 "ELF"));

    const PackRun windows = layout.run({"--windows", disk("resources"), disk("quiltmark.exe")});
    ASSERT_EQ(windows.code, 0) << windows.err.toStdString();
    EXPECT_TRUE(windows.out.contains("in place of the folder's own")) << windows.out.toStdString();
    EXPECT_EQ(unpack(disk("quiltmark.exe"), folder.filePath("windows")), PackerLayout::windows_player());
    EXPECT_EQ(read_file(folder.filePath("windows/bassmod.dll")), windows_library);

    layout.add_linux_library(); // beside the packer, unused: the folder's own fits
    const PackRun linux =
        layout.run({disk("resources"), disk("quiltmark"), "--player", QStringLiteral(QUILTMARK_PLAYER)});
    ASSERT_EQ(linux.code, 0) << linux.err.toStdString();
    EXPECT_FALSE(linux.out.contains("in place of")) << linux.out.toStdString();
    EXPECT_TRUE(unpack(disk("quiltmark"), folder.filePath("linux"))
                    .startsWith("\x7f"
                                "ELF"));
    EXPECT_EQ(read_file(folder.filePath("linux/bassmod.dll")), linux_library);

    // The rest of the two archives is the same, and the folder is unchanged.
    for (const QString& name : QDir(disk("resources")).entryList(QDir::Files)) {
        // QDir::Files lists the files directly in the folder, not those in subfolders. The library
        // is the one name whose bytes may differ between the two archives.
        if (name != "bassmod.dll") {
            EXPECT_EQ(read_file(folder.filePath("windows/" + name)), read_file(folder.filePath("linux/" + name)))
                << name.toStdString();
        }
    }
    EXPECT_EQ(read_file(disk("resources/bassmod.dll")), linux_library);

    // The packer gets nothing but the disk file here, so it has to tell from that file which
    // system the disk is for.
    const PackRun listed = layout.run({"--list", disk("quiltmark.exe")});
    EXPECT_TRUE(listed.out.startsWith("Windows disk\n")) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains("bassmod.dll")) << listed.out.toStdString();
}

// The reverse of the test before: the folder's library is the Windows one, so the Linux disk needs
// a substitute. The mixed letter case shows that the library is recognised however it is spelled,
// and that the substitute goes into the disk under the folder's spelling.
TEST_F(WindowsDisk, AFolderHoldingTheWindowsLibraryGivesTheLinuxDiskTheBuildsLinuxOne)
{
    const QByteArray windows_library = layout.add_windows_build();
    write_file(disk("resources/BassMod.DLL"), windows_library);
    // On a case-sensitive file system BassMod.DLL and bassmod.dll are two files; the Linux one has
    // to go so that the folder holds a single library.
    QFile::remove(disk("resources/bassmod.dll"));

    // Without a Linux library beside the packer the Linux disk cannot be made.
    const PackRun without =
        layout.run({disk("resources"), disk("quiltmark"), "--player", QStringLiteral(QUILTMARK_PLAYER)});
    EXPECT_EQ(without.code, 2);
    EXPECT_TRUE(without.err.contains("error: BassMod.DLL: a Windows library, and this packer has no Linux one"))
        << without.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(disk("quiltmark")));

    // With one, the check tries the songs with it and the disk carries it.
    layout.add_linux_library();
    const PackRun linux =
        layout.run({disk("resources"), disk("quiltmark"), "--player", QStringLiteral(QUILTMARK_PLAYER)});
    ASSERT_EQ(linux.code, 0) << linux.err.toStdString();
    EXPECT_TRUE(linux.out.contains("0 warning(s)")) << linux.out.toStdString();
    unpack(disk("quiltmark"), folder.filePath("linux"));
    EXPECT_EQ(read_file(folder.filePath("linux/BassMod.DLL")), read_file(QStringLiteral(QUILTMARK_MUSICLIB)));

    // The Windows disk keeps the folder's own.
    const PackRun windows = layout.run({"--windows", disk("resources"), disk("quiltmark.exe")});
    ASSERT_EQ(windows.code, 0) << windows.err.toStdString();
    // The folder's library has the same bytes as the build's here, so it is the missing notice
    // that shows the folder's own was kept.
    EXPECT_FALSE(windows.out.contains("in place of")) << windows.out.toStdString();
    unpack(disk("quiltmark.exe"), folder.filePath("windows"));
    EXPECT_EQ(read_file(folder.filePath("windows/BassMod.DLL")), windows_library);
}

// The installed build stays in place for the second half, so there the player named on the command
// line also has to win over one the packer finds by itself.
TEST_F(WindowsDisk, PlayerFromTheBuildTheInstalledFolderOrTheCommandLine)
{
    // The installed layout: lib/quiltmark/windows/ seen from bin/.
    const QByteArray installed = layout.add_windows_build(true);
    // Leaving out the check does not leave out the swap: the folder's Linux library is still
    // replaced, as the comparison below shows.
    PackRun r = layout.run({"--windows", disk("resources"), disk("a.exe"), "--no-check"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    unpack(disk("a.exe"), folder.filePath("a"));
    EXPECT_EQ(read_file(folder.filePath("a/bassmod.dll")), installed);

    // --player names the player; its library is the bassmod.dll beside it.
    const QByteArray own = write_windows_image({true, true, PackerLayout::default_library().exports, 123});
    write_file(folder.filePath("elsewhere/Quiltmark.exe"), write_windows_image({false, true, {}, 55}));
    // The capitals show that the library beside the player is found whatever its letter case; the
    // disk still carries it under the folder's name, bassmod.dll.
    write_file(folder.filePath("elsewhere/BASSMOD.DLL"), own);
    r = layout.run(
        {"--windows", disk("resources"), disk("b.exe"), "--player", folder.filePath("elsewhere/Quiltmark.exe")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(unpack(disk("b.exe"), folder.filePath("b")), write_windows_image({false, true, {}, 55}));
    EXPECT_EQ(read_file(folder.filePath("b/bassmod.dll")), own);
}

TEST_F(WindowsDisk, WithoutAWindowsBuildItSaysWhichCommandMakesOneAndWritesNothing)
{
    const QString linux_player = QStringLiteral(QUILTMARK_PLAYER);
    // A 64-bit library lies beside this 32-bit player, so the player's processor is the only
    // reason to refuse it.
    write_file(folder.filePath("32/quiltmark.exe"), write_windows_image({false, false, {}, 0}));
    write_file(folder.filePath("32/bassmod.dll"), write_windows_image(PackerLayout::default_library()));
    // The opposite case: a player that would do, with no library beside it.
    write_file(folder.filePath("alone/quiltmark.exe"), PackerLayout::windows_player());
    struct Case {
        const char* what;
        QStringList options;
        const char* message;
    } cases[] = {
        {"no Windows build", {}, "no Windows player at "},
        {"the Linux player named", {"--player", linux_player}, "is no 64-bit Windows program"},
        {"a 32-bit player named", {"--player", folder.filePath("32/quiltmark.exe")}, "is no 64-bit Windows program"},
        {"a player without its library", {"--player", folder.filePath("alone/quiltmark.exe")},
            "the Windows player has no music library beside it"},
        {"no Windows build, unchecked", {"--no-check"}, "no Windows player at "},
    };
    // All cases name the same output file and none may create it, so a file written by one case
    // would also fail those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PackRun r = layout.run(QStringList{"--windows", disk("resources"), disk("quiltmark.exe")} + c.options);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("scripts/build-windows.sh makes the Windows player")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("nothing written")) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(disk("quiltmark.exe")));
    }
    // This refusal has a message of its own, and the test asks only for a code other than 0, not
    // for the 2 of the cases above.
    const PackRun portable = layout.run({"--windows", "--portable", disk("resources"), disk("quiltmark.exe")});
    EXPECT_NE(portable.code, 0);
    EXPECT_TRUE(portable.err.contains("--portable makes a Linux disk")) << portable.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(disk("quiltmark.exe")));
}

// Each case puts an unfit library beside a good player and names that player, so the error has to
// come from the check of the library. The last part runs the check without making a disk, first
// without and then with a Windows build.
TEST_F(WindowsDisk, AWindowsLibraryThatCannotServeIsAnErrorOfTheCheck)
{
    QStringList lacking = PackerLayout::default_library().exports;
    lacking.removeAll("BASSMOD_MusicStop");
    lacking.removeAll("BASSMOD_GetCPU");
    struct Case {
        const char* what;
        QByteArray library;
        const char* finding;
    } cases[] = {
        {"a 32-bit library", write_windows_image({true, false, PackerLayout::default_library().exports, 0}),
            "a Windows library for another processor than 64-bit x86 (x64)"},
        {"a program", write_windows_image({false, true, {}, 0}), "a Windows program, not a library"},
        {"entry points missing", write_windows_image({true, true, lacking, 0}),
            "lacks 2 of the 23 BASSMOD_ entry points (BASSMOD_GetCPU, BASSMOD_MusicStop)"},
        {"no Windows file", QByteArray(5000, 'x'), "not a Windows library"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written again in each round, so the library of the case before is
        // replaced.
        write_file(folder.filePath("build/quiltmark.exe"), PackerLayout::windows_player());
        write_file(folder.filePath("build/bassmod.dll"), c.library);
        const PackRun r = layout.run({"--windows", disk("resources"), disk("quiltmark.exe"), "--player",
            folder.filePath("build/quiltmark.exe")});
        EXPECT_EQ(r.code, 2);
        // A library from beside the player is named by its full path, since it lies outside the
        // resource folder; the folder's own appears further down as plain bassmod.dll.
        const QString expected = "error: " + folder.filePath("build/bassmod.dll") + ": " + c.finding;
        EXPECT_TRUE(r.err.contains(expected)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("\"Unabale to init Sound. Aborting!\"")) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(disk("quiltmark.exe")));
    }
    // --check --windows checks the library too: the folder's Linux one has no
    // Windows counterpart in this layout.
    const PackRun check = layout.run({"--check", "--windows", disk("resources")});
    EXPECT_EQ(check.code, 2);
    EXPECT_TRUE(check.err.contains("error: bassmod.dll: a Linux library, and this packer has no Windows one"))
        << check.err.toStdString();
    // The loop's build folder is reached only through --player, so up to this line the layout has
    // no Windows library to offer. Now the same command passes, because the folder's Linux library
    // can be replaced.
    layout.add_windows_build();
    EXPECT_EQ(layout.run({"--check", "--windows", disk("resources")}).code, 0);
}
