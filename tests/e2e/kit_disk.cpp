/*
 * Builds the starter kit's disk by running the packer twice around a generated tone module, then
 * plays it and judges the captured sound. A failed packer run throws, while a playback fault comes
 * back as text, so a test can print it. The disk must be built before it is played.
 */
#include "kit_disk.h"

#include "sound_probe.h"
#include "tests/support/module_writer.h"

#include <QProcess>
#include <csignal>
#include <stdexcept>

namespace {

// The kit's tone module plays far louder at full volume than the music threshold.
constexpr double kToneAudible = 1000; // RMS

QString run_packer(const QString& packer, const QStringList& args)
{
    QProcess pack;
    pack.start(packer, args);
    // waitForFinished is also false when the program could not be started, so a wrong packer path
    // throws here too.
    if (!pack.waitForFinished(60000) || pack.exitStatus() != QProcess::NormalExit || pack.exitCode() != 0)
        throw std::runtime_error(packer.toStdString() + " " + args.join(' ').toStdString()
            + " failed: " + pack.readAllStandardError().toStdString());
    return QString::fromUtf8(pack.readAllStandardError());
}

} // namespace

QString make_kit_disk(const QString& packer, const QString& folder, const QStringList& pack_options)
{
    run_packer(packer, {"--init", folder + "/resources"});
    save_file((folder + "/Files/song1.xm").toStdString(), write_xm(tone_module(64, 49, 120)));
    return run_packer(packer, QStringList{folder + "/resources", folder + "/quiltmark"} + pack_options);
}

std::string kit_disk_play_problem(Disk& disk, const QString& working_folder)
{
    disk.start(working_folder);
    std::string problem;
    if (!disk.wait_for_window("My Music Disk")) {
        problem = "no main window: " + disk.output().toStdString();
    } else if (!wait_until([&] { return first_sound(disk.samples()).has_value(); }, 8000)) {
        problem = "silence, started from " + working_folder.toStdString();
    } else {
        // Measuring starts a second after the first sound, once the volume has risen. With the
        // first sound at frame 10000, `from` is 54100 and 76150 frames must be written.
        const std::size_t from = *first_sound(disk.samples()) + frames_in(1.0);
        if (!disk.wait_for_frames(from + frames_in(0.5)))
            problem = "the sound stopped";
        else if (const double rms = rms_frames(disk.samples(), from, frames_in(0.5)); rms <= kToneAudible)
            problem = "too quiet: RMS " + std::to_string(rms);
    }
    // Window, silence and level failures all come through here too, so the player is ended before
    // returning.
    disk.terminate(SIGTERM);
    disk.wait_for_exit();
    return problem;
}
