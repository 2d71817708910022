// --version and --help of the programs: the packer's, and a disk's, which answers
// them on standard output without a display and without starting anything.
#include "pack_run.h"
#include "platform/version.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs `program` (not only the packer) with no display at all and `tmp` as its temporary folder.
PackRun run_without_display(const QString& program, const QStringList& args, const QString& tmp)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    env.insert("TMPDIR", tmp);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
        QString::fromUtf8(p.readAllStandardError())};
}

const QString kVersion = QString::fromLatin1(kQuiltmarkVersion);

} // namespace

TEST(Version, ThePackerPrintsTheProjectVersion)
{
    ASSERT_TRUE(kVersion.contains(QRegularExpression("^[0-9]+\\.[0-9]+"))) << kVersion.toStdString();
    const PackRun r = pack({"--version"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "quiltmark-pack " + kVersion + "\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(pack({"--help"}).out.count("--version"), 1);
}

TEST(Version, ADiskAnswersVersionAndHelpWithoutADisplayAndStartsNothing)
{
    struct Case {
        const char* disk;
        QString program;
    };
    const Case disks[] = {
        {"the player", QStringLiteral(QUILTMARK_PLAYER)}, {"a portable disk", QStringLiteral(QUILTMARK_PORTABLE_DEMO)}};
    for (const Case& disk : disks) {
        SCOPED_TRACE(disk.disk);
        QTemporaryDir tmp;
        const PackRun version = run_without_display(disk.program, {"--version"}, tmp.path());
        EXPECT_EQ(version.code, 0) << version.err.toStdString();
        EXPECT_EQ(version.out, "quiltmark " + kVersion + "\n");
        EXPECT_EQ(version.err, "");

        const PackRun help = run_without_display(disk.program, {"--help"}, tmp.path());
        EXPECT_EQ(help.code, 0) << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith("Usage: quiltmark\n")) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("--version")) << help.out.toStdString();
        EXPECT_EQ(help.err, "");
        // No resource folder (nor a portable disk's runtime) is left behind.
        EXPECT_TRUE(QDir(tmp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    }
}

TEST(Version, OtherArgumentsAreIgnoredAsBefore)
{
    // Without a display the player cannot start: an unknown argument changes nothing of that.
    QTemporaryDir tmp;
    const PackRun bare = run_without_display(QStringLiteral(QUILTMARK_PLAYER), {}, tmp.path());
    const PackRun other = run_without_display(QStringLiteral(QUILTMARK_PLAYER), {"--versions", "-h"}, tmp.path());
    EXPECT_NE(bare.code, 0);
    EXPECT_EQ(other.code, bare.code);
    EXPECT_EQ(other.out, bare.out);
    EXPECT_FALSE(other.out.contains("quiltmark " + kVersion));
    EXPECT_TRUE(QDir(tmp.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}
