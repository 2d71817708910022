// The starter kit as a new group uses it: quiltmark-pack --init, a module copied
// into Files/, packing, playing; then the same disk started from another folder,
// as a file manager or a launcher starts it.
#include "harness.h"
#include "sound_probe.h"
#include "tests/support/module_writer.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

constexpr double kAudible = 1000; // RMS; the tone module plays far louder at full volume

QString run_pack(const QStringList& args)
{
    QProcess pack;
    pack.start(QStringLiteral(QUILTMARK_PACK), args);
    if (!pack.waitForFinished(60000) || pack.exitStatus() != QProcess::NormalExit || pack.exitCode() != 0)
        throw std::runtime_error("quiltmark-pack " + args.join(' ').toStdString() + " failed: "
                                 + pack.readAllStandardError().toStdString());
    return QString::fromUtf8(pack.readAllStandardError());
}

// Starts the disk from `working_folder` and tells whether its song is heard.
void expect_plays(Disk& disk, const QString& working_folder)
{
    disk.start(working_folder);
    ASSERT_TRUE(disk.wait_for_window("My Music Disk")) << disk.output().toStdString();
    ASSERT_TRUE(wait_until([&] { return first_sound(disk.samples()).has_value(); }, 8000))
        << "silence, started from " << working_folder.toStdString();
    // The volume has risen by a second after the first sound.
    const std::size_t from = *first_sound(disk.samples()) + frames_in(1.0);
    ASSERT_TRUE(disk.wait_for_frames(from + frames_in(0.5)));
    EXPECT_GT(rms_frames(disk.samples(), from, frames_in(0.5)), kAudible);
    disk.terminate(SIGTERM);
    disk.wait_for_exit();
}

} // namespace

TEST(StarterKit, PlaysItsSongFromItsFolderAndFromAnywhereElse)
{
    if (!x_available())
        GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    QString check_output;
    Disk disk([&](const QString& folder) {
        run_pack({"--init", folder + "/resources"});
        save_file((folder + "/Files/song1.xm").toStdString(), write_xm(tone_module(64, 49, 120)));
        check_output = run_pack({folder + "/resources", folder + "/quiltmark", "--player",
                                 QStringLiteral(QUILTMARK_PLAYER)});
    });
    EXPECT_FALSE(check_output.contains("warning:")) << check_output.toStdString();

    expect_plays(disk, disk.folder());
    QTemporaryDir elsewhere;
    expect_plays(disk, elsewhere.path());
}
