#include "app/archive_trailer.h"
#include "app/resource_archive.h"
#include "pack_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class Pack : public ::testing::Test {
protected:
    void SetUp() override
    {
        res = temp.filePath("res");
        write_file(res + "/mainskin.ini", "[BITMAPINFO]\r\nMouseUpBitmap=up.bmp\r\n");
        write_file(res + "/BASSMOD.DLL", QByteArray(50000, 'L'));
        write_file(res + "/Amber/generell.ini", "[NFO]\r\ntitle=Amber\r\n");
        QDir(res).mkpath("Empty");
        player = temp.filePath("player");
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
    ASSERT_GT(bytes.size(), 777 + 8);
    EXPECT_EQ(bytes.left(777), QByteArray(777, 'E'));
    std::array<unsigned char, 8> t{};
    std::memcpy(t.data(), bytes.constData() + bytes.size() - 8, 8);
    const ArchiveTrailer trailer = decode_archive_trailer(t);
    EXPECT_EQ(trailer.offset, 777u);
    EXPECT_EQ(trailer.length, static_cast<quint32>(bytes.size() - 777 - 8));
    EXPECT_EQ(bytes.mid(777, 2), "PK");

    QDir(temp.path()).mkpath("out");
    ASSERT_EQ(unpack_resources(disk, temp.filePath("out"), {}), UnpackResult::Done);
    EXPECT_EQ(read_file(temp.filePath("out/BASSMOD.DLL")), QByteArray(50000, 'L'));
    EXPECT_EQ(read_file(temp.filePath("out/Amber/generell.ini")), "[NFO]\r\ntitle=Amber\r\n");
    EXPECT_TRUE(QFileInfo(temp.filePath("out/Empty")).isDir());
}

TEST_F(Pack, RelativePathsWork)
{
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
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("d")));
}

TEST_F(Pack, UnreadableFileInTheFolderIsAnError)
{
    // A dangling link cannot be read by anybody, root included.
    QFile::link(temp.filePath("gone.bmp"), res + "/secret.bmp");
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

TEST_F(Pack, AnEmptyResourceFolderSaysSoAndWritesNothing)
{
    QDir(temp.path()).mkpath("bare");
    for (const bool checked : {true, false}) {
        QStringList args{temp.filePath("bare"), temp.filePath("d"), "--player", player};
        if (!checked)
            args << "--no-check";
        const PackRun r = pack(args);
        EXPECT_NE(r.code, 0);
        EXPECT_TRUE(r.err.contains("the resource folder " + temp.filePath("bare") + " is empty")) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(temp.filePath("d")));
    }
}

TEST_F(Pack, AnUnreadableFolderSaysWhichAndWritesNothing)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every folder";
    QFile::setPermissions(res + "/Empty", QFileDevice::WriteOwner);
    PackRun r = pack({res, temp.filePath("d"), "--player", player, "--no-check"});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("cannot read the folder " + res + "/Empty")) << r.err.toStdString();
    QFile::setPermissions(res, QFileDevice::WriteOwner);
    r = pack({res, temp.filePath("d"), "--player", player, "--no-check"});
    EXPECT_TRUE(r.err.contains("cannot read the resource folder")) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(temp.filePath("d")));
    QFile::setPermissions(res, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(res + "/Empty", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
