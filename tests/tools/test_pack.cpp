#include "app/archive_trailer.h"
#include "app/resource_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

struct PackRun {
    int code = -1;
    QString out;
    QString err;
};

PackRun pack(const QStringList& args, const QString& working_folder = QString())
{
    QProcess p;
    if (!working_folder.isEmpty())
        p.setWorkingDirectory(working_folder);
    p.start(QStringLiteral(QUILTMARK_PACK), args);
    p.waitForFinished(30000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Pack : public ::testing::Test {
protected:
    void SetUp() override
    {
        res = temp.filePath("res");
        write(res + "/mainskin.ini", "[BITMAPINFO]\r\nMouseUpBitmap=up.bmp\r\n");
        write(res + "/BASSMOD.DLL", QByteArray(50000, 'L'));
        write(res + "/Amber/generell.ini", "[NFO]\r\ntitle=Amber\r\n");
        QDir(res).mkpath("Empty");
        player = temp.filePath("player");
        write(player, QByteArray(777, 'E'));
    }
    QTemporaryDir temp;
    QString res;
    QString player;
};

} // namespace

TEST_F(Pack, WritesImageArchiveAndTrailerThatUnpackBack)
{
    const QString disk = temp.filePath("disk");
    const PackRun r = pack({res, disk, "--player", player});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo(disk).isExecutable());
    const QByteArray bytes = read(disk);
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
    EXPECT_EQ(read(temp.filePath("out/BASSMOD.DLL")), QByteArray(50000, 'L'));
    EXPECT_EQ(read(temp.filePath("out/Amber/generell.ini")), "[NFO]\r\ntitle=Amber\r\n");
    EXPECT_TRUE(QFileInfo(temp.filePath("out/Empty")).isDir());
}

TEST_F(Pack, RelativePathsWork)
{
    const PackRun r = pack({"res", "disk", "--player", "player"}, temp.path());
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const PackRun listed = pack({"--list", "disk"}, temp.path());
    EXPECT_TRUE(listed.out.contains("Amber/generell.ini")) << listed.out.toStdString();
}

TEST_F(Pack, ListsWhatADiskCarries)
{
    const QString disk = temp.filePath("disk");
    ASSERT_EQ(pack({res, disk, "--player", player}).code, 0);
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
        {{res, temp.filePath("d"), "--player", temp.filePath("noplayer")}, "cannot read the player"},
        {{res, temp.filePath("no/such/dir/d"), "--player", player}, "cannot write"},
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
    const PackRun r = pack({res, temp.filePath("d"), "--player", player});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.err.contains("cannot read"));
}

TEST_F(Pack, HelpExplainsUsage)
{
    const PackRun r = pack({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("--list DISK"));
}
