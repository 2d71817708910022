// --preview: the packer hands the folder to the player it becomes, or says why not.
#include "pack_run.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A stand-in player that shows what it was given: its arguments and the
// variables a preview sets or clears.
QString write_env_player(const QString& folder)
{
    const QString path = folder + "/show-env";
    // ${QUILTMARK_DISK-unset} prints "unset" only when the variable does not exist; one that is
    // set but empty prints nothing. The count $# shows arguments without depending on their text.
    write_file(path,
        "#!/bin/sh\necho \"args=$#\"\necho \"preview=$QUILTMARK_PREVIEW\"\necho \"no_state=$QUILTMARK_NO_STATE\"\n"
        "echo \"disk=${QUILTMARK_DISK-unset}\"\necho \"platform=$QT_QPA_PLATFORM\"\n");
    // The script is started as a program, so it needs the execute permission.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(PackPreview, BecomesThePlayerWithTheFolderNamedAndNothingElseOfThePackers)
{
    QTemporaryDir temp;
    QDir(temp.path()).mkpath("my-disk/resources");
    const QString player = write_env_player(temp.path());
    const QByteArray saved_disk = qgetenv("QUILTMARK_DISK");
    // Put into the packer's environment on purpose, so that "disk=unset" below proves it was
    // removed and not merely absent.
    qputenv("QUILTMARK_DISK", "/somewhere/else/quiltmark");

    // The folder is given relative to the working folder, but the player has to receive the full
    // path.
    const PackRun r = pack({"--preview", "my-disk/resources", "--player", player}, temp.path());
    qputenv("QUILTMARK_DISK", saved_disk);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The folder travels in QUILTMARK_PREVIEW and not on the command line, so the player sees no
    // arguments.
    EXPECT_TRUE(r.out.contains("args=0\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("preview=" + temp.filePath("my-disk/resources") + "\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("no_state=1\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("disk=unset\n")) << r.out.toStdString();
    // The player gets the display the packer was started with, not the packer's own "offscreen".
    EXPECT_TRUE(r.out.contains("platform=" + qEnvironmentVariable("QT_QPA_PLATFORM") + "\n")) << r.out.toStdString();
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

TEST(PackPreview, RefusesWhatItCannotPreview)
{
    QTemporaryDir temp;
    QDir(temp.path()).mkpath("resources");
    write_file(temp.filePath("a-file"), "x");
    // The cases run inside temp, so "missing" and "a-file" are looked up there. The last one names
    // a real folder, which leaves the player as the only thing that can fail.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"--preview"}, "--preview takes one resource folder"},
        {{"--preview", "resources", "more"}, "--preview takes one resource folder"},
        {{"--preview", "resources", "--player"}, "--player needs a path"},
        {{"--preview", "missing"}, "missing is no folder"},
        {{"--preview", "a-file"}, "a-file is no folder"},
        {{"--preview", "resources", "--player", temp.filePath("no-player")}, "cannot start the player"},
    };
    for (const auto& c : cases) {
        const PackRun r = pack(c.args, temp.path());
        EXPECT_EQ(r.code, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    // A refused preview must not write into the resource folder.
    EXPECT_TRUE(QDir(temp.filePath("resources")).isEmpty());
}

TEST(PackPreview, IsInTheHelp)
{
    const PackRun r = pack({"--help"});
    EXPECT_TRUE(r.out.contains("quiltmark-pack --preview RESOURCE_FOLDER [--player PATH]")) << r.out.toStdString();
}

} // namespace
