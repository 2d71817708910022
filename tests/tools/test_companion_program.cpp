// Where the packer takes the player from when no --player is given: beside
// itself (the build folder), else from the private folder of an installed copy
// (bin/quiltmark-pack takes lib/quiltmark/quiltmark). Run on copies of the real
// packer laid out both ways; the "players" are plain files, which the packer
// writes into the disk as they are.
#include "pack_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Layout {
    const char* name;
    bool beside;         // bin/quiltmark
    bool installed;      // lib/quiltmark/quiltmark
    QByteArray expected; // the disk's first bytes; empty: packing fails
};

} // namespace

TEST(CompanionProgram, PlayerBesideThePackerElseInTheInstalledPrivateFolder)
{
    const QByteArray beside_player = "player beside the packer";
    const QByteArray installed_player = "player in the private folder";
    for (const Layout& layout :
        {Layout{"beside only", true, false, beside_player}, Layout{"installed only", false, true, installed_player},
            Layout{"both: beside wins", true, true, beside_player}, Layout{"neither", false, false, {}}}) {
        SCOPED_TRACE(layout.name);
        QTemporaryDir root;
        const QString packer = root.filePath("bin/quiltmark-pack");
        QDir().mkpath(root.filePath("bin"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILTMARK_PACK), packer));
        if (layout.beside)
            write_file(root.filePath("bin/quiltmark"), beside_player);
        if (layout.installed)
            write_file(root.filePath("lib/quiltmark/quiltmark"), installed_player);
        write_file(root.filePath("disk/resources/generell.ini"), "[MODs]\n");

        QProcess p;
        p.start(packer, {root.filePath("disk/resources"), root.filePath("disk/quiltmark"), "--no-check"});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        if (layout.expected.isEmpty()) {
            EXPECT_EQ(p.exitCode(), 1);
            EXPECT_TRUE(err.contains(root.filePath("bin/quiltmark"))) << err.toStdString();
            EXPECT_FALSE(QFile::exists(root.filePath("disk/quiltmark")));
        } else {
            EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
            EXPECT_TRUE(read_file(root.filePath("disk/quiltmark")).startsWith(layout.expected));
        }
    }
}
