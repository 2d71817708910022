// The Debian package of the tools, unpacked with dpkg-deb into a temporary folder
// as it would be installed under /: it holds the commands, the player, the
// starter, the music library and the README (and the Windows player and its
// library when the Windows build had made them) and nothing else; it names the
// libraries' packages as its dependencies; and its own packer, finding the player
// beside itself in the package's layout, makes the kit's disk, which plays, and
// the Windows disk with the Windows player the package carries.
#include "tests/e2e/kit_disk.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs `program` with `args`; its standard output, or nullopt when it fails.
std::optional<QString> run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every file under `root`, relative to it.
QSet<QString> files_under(const QString& root)
{
    QSet<QString> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.insert(QDir(root).relativeFilePath(it.next()));
    return files;
}

class DebianPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(QStringLiteral(QUILTMARK_DEB)).isFile()) << "no package " QUILTMARK_DEB;
        ASSERT_TRUE(run("dpkg-deb", {"-x", QStringLiteral(QUILTMARK_DEB), root_.path()}));
    }
    QString installed(const QString& path) const { return root_.filePath(path); }

    QTemporaryDir root_;
};

} // namespace

// Whether the Windows build had made the Windows player and its library, which
// the package then carries too (its packer's --windows takes them).
bool windows_build_made()
{
    return QFileInfo::exists(QStringLiteral(QUILTMARK_WINDOWS_BUILD "/quiltmark.exe"))
        && QFileInfo::exists(QStringLiteral(QUILTMARK_WINDOWS_BUILD "/bassmod.dll"));
}

TEST_F(DebianPackage, HoldsTheToolsAndTheReadmeOnly)
{
    QSet<QString> expected{"usr/bin/quiltmark-pack", "usr/bin/quiltmark-make-font", "usr/lib/quiltmark/quiltmark",
        "usr/lib/quiltmark/quiltmark-starter", "usr/lib/quiltmark/bassmod.so", "usr/share/doc/quiltmark/README.md"};
    if (windows_build_made())
        expected += {"usr/lib/quiltmark/windows/quiltmark.exe", "usr/lib/quiltmark/windows/bassmod.dll"};
    EXPECT_EQ(files_under(root_.path()), expected);
    for (const char* program : {"usr/bin/quiltmark-pack", "usr/bin/quiltmark-make-font", "usr/lib/quiltmark/quiltmark",
             "usr/lib/quiltmark/quiltmark-starter"})
        EXPECT_TRUE(QFileInfo(installed(program)).isExecutable()) << program;
}

TEST_F(DebianPackage, DependsOnThePackagesOfTheLibrariesAndOnStrip)
{
    const auto fields = run("dpkg-deb", {"-f", QStringLiteral(QUILTMARK_DEB), "Package", "Depends"});
    ASSERT_TRUE(fields);
    EXPECT_TRUE(fields->startsWith("Package: quiltmark\n")) << fields->toStdString();
    for (const char* dependency : {"binutils", "libqt6gui6", "libqt6widgets6", "libopenmpt0", "libsdl2-2.0-0",
             "libzip4", "libjpeg62-turbo", "liblzma5", "zlib1g"})
        EXPECT_TRUE(fields->contains(QLatin1String(dependency))) << dependency << " in " << fields->toStdString();
}

TEST_F(DebianPackage, ItsFontMakerWritesTheDosFont)
{
    const QString console_font = QStringLiteral("/usr/share/consolefonts/default8x16.psf.gz");
    if (!QFileInfo::exists(console_font))
        GTEST_SKIP() << "needs the console font of console-data";
    const QString font = installed("dos_font.fon");
    ASSERT_TRUE(run(installed("usr/bin/quiltmark-make-font"), {console_font, font}));
    EXPECT_GT(QFileInfo(font).size(), 4096);
}

TEST_F(DebianPackage, ItsPackerMakesTheKitsDiskWithItsOwnPlayer)
{
    const QString packer = installed("usr/bin/quiltmark-pack");
    QString check_output;
    Disk disk([&](const QString& folder) { check_output = make_kit_disk(packer, folder); });
    EXPECT_FALSE(check_output.contains("warning:")) << check_output.toStdString();

    const auto listing = run(packer, {"--list", disk.folder() + "/quiltmark"});
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->startsWith("ordinary disk\n")) << listing->toStdString();
    for (const char* file : {"mainskin.ini", "generell.ini", "dos_font.fon", "bassmod.dll"})
        EXPECT_TRUE(listing->contains(QLatin1String(file))) << file << " in " << listing->toStdString();

    if (!x_available())
        GTEST_SKIP() << "playing needs an X server (DISPLAY) and xdotool";
    EXPECT_EQ(kit_disk_play_problem(disk, disk.folder()), "");
}

TEST_F(DebianPackage, ItsPackerMakesTheWindowsDiskWithTheWindowsPlayerItCarries)
{
    if (!windows_build_made())
        GTEST_SKIP() << "the package was built without the Windows build (scripts/build-windows.sh)";
    const QString packer = installed("usr/bin/quiltmark-pack");
    QTemporaryDir folder;
    ASSERT_TRUE(run(packer, {"--init", folder.filePath("resources")}));
    const auto packed = run(packer, {"--windows", folder.filePath("resources"), folder.filePath("quiltmark.exe")});
    ASSERT_TRUE(packed) << "packing the Windows disk";
    EXPECT_TRUE(packed->contains(installed("usr/lib/quiltmark/windows/bassmod.dll"))) << packed->toStdString();
    QFile disk(folder.filePath("quiltmark.exe"));
    ASSERT_TRUE(disk.open(QIODevice::ReadOnly));
    QFile player(installed("usr/lib/quiltmark/windows/quiltmark.exe"));
    ASSERT_TRUE(player.open(QIODevice::ReadOnly));
    EXPECT_EQ(disk.read(player.size()), player.readAll()) << "the disk is headed by the package's Windows player";
    const auto listing = run(packer, {"--list", folder.filePath("quiltmark.exe")});
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->startsWith("Windows disk\n")) << listing->toStdString();
}
