// Where songs are found: "Files" under the current folder first, then beside the
// executable, letter case ignored either way.
#include "player/module_path.h"
#include "tests/support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// Makes the parent folders first, because opening a file for writing does not create them. A
// failed ASSERT here leaves only this helper, not the test that called it.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("song");
}

class ModulePath : public ::testing::Test {
protected:
    QString path(const char* relative) const { return QDir::toNativeSeparators(temp.filePath(relative)); }
    QTemporaryDir temp;
    // Both paths are built from temp, so temp must stay declared above them. The fixture does not
    // create either folder; each test makes what it needs.
    const QString here = temp.filePath("start");
    const QString program = temp.filePath("disk");
};

} // namespace

TEST_F(ModulePath, FindsTheSongUnderTheCurrentFolderFirstThenBesideTheProgram)
{
    // both.xm lies in both places, so its row proves the order of the search; the other two songs
    // lie in one place each, under another letter case than the one asked for.
    touch(temp.filePath("start/Files/both.xm"));
    touch(temp.filePath("start/Files/Only_Here.xm"));
    touch(temp.filePath("disk/files/both.xm"));
    touch(temp.filePath("disk/files/ONLY_BESIDE.MOD"));
    struct Case {
        const char* name;
        const char* found;
    } cases[] = {
        {"both.xm", "start/Files/both.xm"},
        {"only_beside.mod", "disk/files/ONLY_BESIDE.MOD"},
        {"only_here.XM", "start/Files/Only_Here.xm"},
    };
    // The program folder as the player keeps it, with its separator.
    for (const Case& c : cases)
        EXPECT_EQ(find_module_file(c.name, here, program + "/"), path(c.found)) << c.name;
}

TEST_F(ModulePath, ASongFoundNowhereKeepsItsPathUnderTheCurrentFolder)
{
    QDir().mkpath(temp.filePath("disk/Files"));
    // The path comes back under the current folder although start/Files was never made, and an
    // empty program folder changes nothing.
    EXPECT_EQ(find_module_file("gone.xm", here, program + "/"), path("start/Files/gone.xm"));
    EXPECT_EQ(find_module_file("gone.xm", here, QString()), path("start/Files/gone.xm"));
}

TEST_F(ModulePath, AFolderNamedLikeTheSongIsNoSong)
{
    // mkpath makes song.xm itself a folder, so the search must pass over it and go on to the
    // program's folder.
    QDir().mkpath(temp.filePath("start/Files/song.xm"));
    touch(temp.filePath("disk/Files/song.xm"));
    EXPECT_EQ(find_module_file("song.xm", here, program + "/"), path("disk/Files/song.xm"));
}
