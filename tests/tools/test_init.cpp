// --init: a complete starter resource folder, with Files/ and an NFO beside it,
// that never overwrites anything.
#include "pack_run.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Init, WritesTheStarterFolderWithFilesAndNfoBesideIt)
{
    QTemporaryDir temp;
    const PackRun r = pack({"--init", "my-disk/resources"}, temp.path());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QDir disk(temp.filePath("my-disk"));
    for (const char* name : {"resources/mainskin.ini", "resources/nfoskin.ini", "resources/exitskin.ini",
             "resources/main_up.bmp", "resources/main_mask.bmp", "resources/exit_down.bmp", "resources/generell.ini",
             "resources/dos_font.fon", "resources/bassmod.dll", "Files/README.txt", "Quiltmark.nfo"})
        EXPECT_TRUE(QFileInfo(disk.filePath(name)).isFile()) << name;
    EXPECT_TRUE(r.out.contains("wrote " + disk.filePath("resources/generell.ini"))) << r.out.toStdString();
    // The files can be edited, and the library is the one the demo disk ships (the
    // build's music library, stripped).
    EXPECT_TRUE(QFileInfo(disk.filePath("resources/generell.ini")).isWritable());
    EXPECT_EQ(
        read_file(disk.filePath("resources/bassmod.dll")), read_file(QStringLiteral(DEMO_RESOURCES) + "/bassmod.dll"));
    // The example NFO is DOS text: its frame is code page 437's double line (0xC9 0xCD).
    EXPECT_TRUE(read_file(disk.filePath("Quiltmark.nfo")).startsWith("\xC9\xCD"));
}

TEST(Init, KeepsWhatIsBesideAndRefusesAFolderInUse)
{
    QTemporaryDir temp;
    write_file(temp.filePath("Quiltmark.nfo"), "our own text");
    write_file(temp.filePath("taken/old.ini"), "keep");
    write_file(temp.filePath("a-file"), "keep");

    PackRun r = pack({"--init", temp.filePath("resources")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(read_file(temp.filePath("Quiltmark.nfo")), "our own text");
    EXPECT_TRUE(r.out.contains("kept " + temp.filePath("Quiltmark.nfo"))) << r.out.toStdString();

    for (const char* used : {"taken", "a-file", "resources"}) {
        r = pack({"--init", temp.filePath(used)});
        EXPECT_EQ(r.code, 1) << used;
        EXPECT_TRUE(r.err.contains("exists already and is not an empty folder")) << r.err.toStdString();
    }
    EXPECT_EQ(read_file(temp.filePath("taken/old.ini")), "keep");
    EXPECT_EQ(QDir(temp.filePath("taken")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"old.ini"});
    EXPECT_EQ(read_file(temp.filePath("a-file")), "keep");

    // An empty folder is fine.
    QDir().mkpath(temp.filePath("fresh/empty"));
    EXPECT_EQ(pack({"--init", temp.filePath("fresh/empty")}).code, 0);
}

// Outside a desktop session (no XDG_RUNTIME_DIR: root over ssh, a build machine)
// the packer says only its own words, none of Qt's notes.
TEST(Init, SaysOnlyItsOwnWordsWithoutADesktopSession)
{
    const QByteArray session = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    QTemporaryDir temp;
    const PackRun init = pack({"--init", "resources"}, temp.path());
    const PackRun check = pack({"--check", "resources"}, temp.path());
    if (!session.isNull())
        qputenv("XDG_RUNTIME_DIR", session);
    EXPECT_EQ(init.code, 0);
    EXPECT_TRUE(init.err.isEmpty()) << init.err.toStdString();
    EXPECT_FALSE(check.err.contains("QStandardPaths")) << check.err.toStdString();
    EXPECT_FALSE(check.out.contains("QStandardPaths")) << check.out.toStdString();
}
