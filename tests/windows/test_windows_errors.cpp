// The Windows disk gives the same errors as the Linux disk: one table of broken
// resource folders, pictures, settings and modules, each packed into both disks
// and started. What each shows is compared: the texts of its message boxes (read
// through the clipboard; the resource folder's place and the path separators made
// alike), whether its main window comes up, whether it plays, and how it ends.
#include "tests/e2e/sound_probe.h"
#include "tests/e2e/wine_run.h"
#include "tests/support/module_writer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The disk went on running (it did not end by itself).
constexpr int kRunning = -100;

struct Outcome {
    QStringList messages;
    bool window = false; // its main window showed
    bool sound = false;  // the first song was heard
    int status = kRunning;
};

void PrintTo(const Outcome& o, std::ostream* out)
{
    *out << "messages [" << o.messages.join(" | ").toStdString() << "], window " << o.window << ", sound " << o.sound
         << ", status " << o.status;
}

bool operator==(const Outcome& a, const Outcome& b)
{
    return a.messages == b.messages && a.window == b.window && a.sound == b.sound && a.status == b.status;
}

// A message as both systems would give it: the resource folder's place (its
// name is new at every start) and the path separators made alike.
QString alike(QString text)
{
    static const QRegularExpression folder(QStringLiteral("(?:[A-Za-z]:)?[^\\s\"']*QTX[0-9A-F]{3,6}"));
    text.replace(folder, QStringLiteral("<resources>"));
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool main_window_shown(const Disk& disk)
{
    for (const ShownWindow& w : shown_windows(disk.pid()))
        if (w.name.startsWith(QStringLiteral("Quiltmark Test Disk")))
            return true;
    return false;
}

// Starts `disk` and answers its message boxes (Return) until it ends by itself, or
// until it has shown the `boxes` it is known to show and no further box came for a
// while (its main window up, or never coming: a disk whose main skin fails shows none
// and goes on; with `window_comes` it is waited for). A disk known to end (`ends`) is
// waited for. On a loaded machine a box of a window made after the main window shows
// (the NFO and goodbye windows) can come seconds after it, and Wine can take seconds to
// end a process; the known count and ending wait for them.
Outcome run(Disk& disk, bool listen, int boxes, bool ends, bool window_comes = false)
{
    Outcome outcome;
    disk.start();
    QElapsedTimer since, overall;
    since.start();
    overall.start();
    while (since.elapsed() < 25000 && overall.elapsed() < 60000) {
        if (const std::optional<QString> text = message_box_text(disk, 300)) {
            outcome.messages << alike(*text);
            press_key("Return");
            since.restart();
            continue;
        }
        // Waiting for the process is what tells whether it has ended.
        const int status = disk.wait_for_exit(100);
        if (!disk.running()) {
            outcome.status = status;
            break;
        }
        outcome.window = outcome.window || main_window_shown(disk);
        if (outcome.messages.size() >= boxes && !ends
            && ((outcome.window && since.elapsed() > 1500) || (!window_comes && since.elapsed() > 5000)))
            break;
    }
    if (listen && outcome.window && disk.wait_for_frames(frames_in(1.5), 5000)) {
        const std::vector<std::int16_t> s = disk.samples();
        outcome.sound = rms_frames(s, s.size() / 2 - frames_in(1.0), frames_in(1.0)) > kAudible;
    }
    if (disk.running()) {
        disk.terminate(SIGKILL);
        disk.wait_for_exit();
    }
    return outcome;
}

struct Breakage {
    const char* what;
    TestDiskSpec spec;
    std::function<void(const QString& resources)> change;
    std::function<void(const QString& files)> songs;
    int boxes;           // the message boxes the disk shows
    bool listen = false; // whether the sound is compared
    bool ends = false;   // whether the disk ends by itself
};

void PrintTo(const Breakage& b, std::ostream* out) { *out << b.what; }

const auto kToneSongs = [](const QString& files) {
    save_file((files + "/one.xm").toStdString(), write_xm(tone_module(64, 49, 120)));
    save_file((files + "/two.mod").toStdString(), write_mod(tone_module(64, 49, 120)));
};

void replace_line(const QString& file, const QByteArray& start, const QByteArray& line)
{
    QByteArray text = read_text(file);
    const qsizetype at = text.indexOf("\r\n" + start);
    ASSERT_GE(at, 0) << start.toStdString();
    const qsizetype end = text.indexOf("\r\n", at + 2);
    text.replace(at + 2, end - at - 2, line);
    write_text(file, text);
}

TestDiskSpec songs(const QStringList& files)
{
    TestDiskSpec spec;
    spec.song_files = files;
    return spec;
}

const Breakage kBreakages[] = {
    {"a picture missing", {}, [](const QString& r) { QFile::remove(r + "/down.bmp"); }, kToneSongs, 1},
    {"a PNG picture under a bitmap's name", {},
        [](const QString& r) { QImage(240, 160, QImage::Format_RGB32).save(r + "/down.bmp", "PNG"); }, kToneSongs, 1},
    {"a JPEG picture cut short", {},
        [](const QString& r) {
            QImage picture(240, 160, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            picture.save(r + "/down.jpg", "JPEG");
            write_text(r + "/down.jpg", read_text(r + "/down.jpg").left(300));
            replace_line(r + "/mainskin.ini", "MouseDownBitmap=", "MouseDownBitmap=down.jpg");
        },
        kToneSongs, 1},
    {"a hot area whose place is no number", {},
        [](const QString& r) { replace_line(r + "/mainskin.ini", "2=", "2=BUTTON_MUSIC, 45,twenty,30,20, , "); },
        kToneSongs, 1},
    {"a skin file missing", {}, [](const QString& r) { QFile::remove(r + "/mainskin.ini"); }, kToneSongs, 1},
    {"the goodbye window's skin file missing", {}, [](const QString& r) { QFile::remove(r + "/exitskin.ini"); },
        kToneSongs, 0},
    {"the NFO window's picture missing", {},
        [](const QString& r) { write_text(r + "/nfoskin.ini", "[BITMAPINFO]\r\nMouseUpBitmap=missing.bmp\r\n"); },
        kToneSongs, 1},
    {"settings: a place that is no number", {},
        [](const QString& r) { replace_line(r + "/generell.ini", "listbox1.left=", "listbox1.left=ten"); }, kToneSongs,
        0, true},
    {"settings saved as UTF-16", {},
        [](const QString& r) {
            const QString text = QString::fromLatin1(read_text(r + "/generell.ini"));
            write_text(r + "/generell.ini",
                QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
        },
        kToneSongs, 0, true},
    {"the music library missing", {}, [](const QString& r) { QFile::remove(r + "/bassmod.dll"); }, kToneSongs, 1, false,
        true},
    {"the music library no library", {},
        [](const QString& r) { write_text(r + "/bassmod.dll", QByteArray(4096, '\x7f')); }, kToneSongs, 1, false, true},
    {"the first song no module", songs({"one.xm", "two.mod"}), [](const QString&) {},
        [](const QString& files) {
            write_text(files + "/one.xm", QByteArray(3000, 'x'));
            save_file((files + "/two.mod").toStdString(), write_mod(tone_module(64, 49, 120)));
        },
        0, true},
    {"the first song cut short", songs({"one.xm", "two.mod"}), [](const QString&) {},
        [](const QString& files) {
            const std::vector<std::uint8_t> whole = write_xm(tone_module(64, 49, 120));
            write_text(files + "/one.xm", QByteArray(reinterpret_cast<const char*>(whole.data()), 400));
            save_file((files + "/two.mod").toStdString(), write_mod(tone_module(64, 49, 120)));
        },
        0, true},
    {"the first song missing", songs({"gone.xm", "two.mod"}), [](const QString&) {},
        [](const QString& files) {
            save_file((files + "/two.mod").toStdString(), write_mod(tone_module(64, 49, 120)));
        },
        0, true},
};

class WindowsErrors : public ::testing::TestWithParam<Breakage> {
protected:
    void SetUp() override
    {
        if (const QString missing = wine_missing(); !missing.isEmpty())
            GTEST_SKIP() << "needs the Windows disk under Wine: " << missing.toStdString();
    }
};

} // namespace

TEST_P(WindowsErrors, AreTheLinuxDisks)
{
    const Breakage& b = GetParam();
    QTemporaryDir resources;
    const QString res = resources.filePath("res");
    write_test_resources(res, b.spec);
    b.change(res);
    // The packer's check would refuse most of these folders.
    Disk linux_disk(res, {"--no-check"});
    const std::unique_ptr<Disk> windows_disk = make_windows_disk(res, {"--no-check"});
    b.songs(linux_disk.files());
    b.songs(windows_disk->files());

    const Outcome on_linux = run(linux_disk, b.listen, b.boxes, b.ends);
    // Under Wine on a loaded machine the window can take longer than the Linux
    // disk's: one the Linux disk showed is waited for.
    const Outcome on_windows = run(*windows_disk, b.listen, b.boxes, b.ends, on_linux.window);
    EXPECT_EQ(on_linux.messages.size(), b.boxes);
    EXPECT_EQ(on_windows, on_linux) << "what the Windows disk wrote: " << windows_disk->output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    BrokenDisks, WindowsErrors, ::testing::ValuesIn(kBreakages), [](const ::testing::TestParamInfo<Breakage>& info) {
        QString name = QString::fromLatin1(info.param.what);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        return name.toStdString();
    });
