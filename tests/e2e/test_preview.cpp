// quiltmark-pack --preview: a resource folder played as its disk would, without
// packing, that follows what a skin maker saves in it while the song plays on,
// shows a broken file's error with the last good look kept, and leaves the folder
// it watches untouched and no resource folder behind.
#include "harness.h"
#include "sound_probe.h"
#include "tests/support/module_writer.h"
#include "tests/support/qstring_printer.h"
#include "x11_probe.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QPainter>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A free spot of the test disk's main picture: no control covers it.
constexpr QPoint kFreeSpot(200, 60);

// Every file and folder under `folder` with its contents (folders with none).
QMap<QString, QByteArray> folder_contents(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        contents.insert(QDir(folder).relativeFilePath(path),
            it.fileInfo().isDir() || !file.open(QIODevice::ReadOnly) ? QByteArray() : file.readAll());
    }
    return contents;
}

bool near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6
        && std::abs(a.blue() - b.blue()) <= 6;
}

// A folder as a skin maker lays it out: the test disk's skin in `resources` (a
// path inside it), Files/ with a song of two minutes, and "quiltmark", a script
// that runs the preview of `resources` with this build's packer and player.
class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x_available())
            GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    }

    void lay_out(const QString& resources)
    {
        resources_ = resources;
        disk_ = std::make_unique<Disk>([&](const QString& folder) {
            write_test_resources(folder + "/" + resources, {});
            QDir(folder).mkpath("Files");
            TestModule song = tone_module(64);
            song.orders.assign(20, 0);
            save_file((folder + "/Files/one.xm").toStdString(), write_xm(song));
            const QString script = folder + "/quiltmark";
            write_text(script,
                "#!/bin/sh\nexec '" QUILTMARK_PACK "' --preview '" + (folder + "/" + resources).toUtf8()
                    + "' --player '" QUILTMARK_PLAYER "'\n");
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
    }

    QString resources() const { return disk_->folder() + "/" + resources_; }

    // Saves `text` as the folder's file `name` and notes the folder as the test left it.
    void save(const QString& name, const QByteArray& text)
    {
        write_text(resources() + "/" + name, text);
        written_ = folder_contents(resources());
    }

    // Saves the main picture with the free spot's part painted `colour`; the
    // editor's way, a new file renamed over the old one.
    void paint_main_picture(QColor colour)
    {
        QImage picture(resources() + "/up.bmp");
        ASSERT_FALSE(picture.isNull());
        QPainter(&picture).fillRect(QRect(kFreeSpot - QPoint(15, 15), QSize(30, 30)), colour);
        const QString saved = disk_->folder() + "/up.bmp.new";
        write_bmp(saved, picture);
        ASSERT_TRUE(
            std::rename(QFile::encodeName(saved).constData(), QFile::encodeName(resources() + "/up.bmp").constData())
            == 0);
        written_ = folder_contents(resources());
    }

    QColor shown_at_free_spot() const
    {
        const QImage pixel = grab_screen(QRect(disk_->geometry(window_).topLeft() + kFreeSpot, QSize(1, 1)));
        return pixel.isNull() ? QColor() : pixel.pixelColor(0, 0);
    }

    ::testing::AssertionResult shows(QColor colour) const
    {
        if (wait_until([&] { return near(shown_at_free_spot(), colour); }, 10000))
            return ::testing::AssertionSuccess();
        const QColor shown = shown_at_free_spot();
        const std::optional<QString> box = message_box_text(*disk_, 0);
        return ::testing::AssertionFailure()
            << "shown " << shown.name().toStdString() << " at " << disk_->geometry(window_).x() << ","
            << disk_->geometry(window_).y() << "; " << (box ? "a box says: " + box->toStdString() + "; " : "")
            << disk_->output().toStdString();
    }

    // The song went on: more frames came, and the last half second sounds.
    void expect_song_plays_on() const
    {
        const std::size_t before = disk_->frames_written();
        ASSERT_TRUE(disk_->wait_for_frames(before + frames_in(0.5)));
        const std::vector<std::int16_t> samples = disk_->samples();
        EXPECT_GT(rms_frames(samples, samples.size() / 2 - frames_in(0.5), frames_in(0.5)), 500.0);
    }

    std::unique_ptr<Disk> disk_;
    QString resources_;
    QString window_;
    QMap<QString, QByteArray> written_;
};

TEST_F(Preview, FollowsSavedChangesKeepsTheLastGoodLookAndLeavesNothingBehind)
{
    lay_out("resources");
    written_ = folder_contents(resources());
    disk_->start(disk_->temp_folder()); // songs from Files/ beside the folder, not the current one
    const auto window = disk_->wait_for_window("Quiltmark Test Disk");
    ASSERT_TRUE(window) << disk_->output().toStdString();
    window_ = *window;
    ASSERT_TRUE(shows(QColor(30, 40, 90)));
    ASSERT_TRUE(disk_->wait_for_frames(frames_in(1.0)));
    expect_song_plays_on();
    EXPECT_EQ(disk_->resource_folders().size(), 1);

    // A picture, saved by rename.
    paint_main_picture(QColor(220, 200, 30));
    EXPECT_TRUE(shows(QColor(220, 200, 30)));
    expect_song_plays_on();

    // The general settings: the disk's title.
    QByteArray settings = read_text(resources() + "/generell.ini");
    save("generell.ini", settings.replace("Quiltmark Test Disk", "Quiltmark Preview Disk"));
    // (xdotool's name search also matches other name properties: read the name itself.)
    EXPECT_TRUE(wait_until(
        [&] { return window_name(window_.toULong()) == "Quiltmark Preview Disk - \"Song 1\" by Tester"; }, 10000))
        << window_name(window_.toULong());

    // Broken files: the error shows, the last good look stays, the song goes on;
    // mended, the folder's look comes back.
    const QByteArray skin = read_text(resources() + "/mainskin.ini");
    const QByteArray picture = read_text(resources() + "/up.bmp");
    struct Break {
        const char* what;
        QString name;
        QByteArray broken, mended;
    };
    const Break breaks[] = {
        {"a picture the description does not find", "mainskin.ini",
            QByteArray(skin).replace("MouseUpBitmap=up.bmp", "MouseUpBitmap=missing.bmp"), skin},
        {"a picture that is none", "up.bmp", "not a picture at all", picture},
    };
    for (const Break& b : breaks) {
        SCOPED_TRACE(b.what);
        save(b.name, b.broken);
        EXPECT_TRUE(dismiss_message_box(*disk_)) << disk_->output().toStdString();
        EXPECT_TRUE(shows(QColor(220, 200, 30)));
        expect_song_plays_on();
        EXPECT_EQ(disk_->resource_folders().size(), 1);
        save(b.name, b.mended);
        paint_main_picture(QColor(40, 170, 90));
        EXPECT_TRUE(shows(QColor(40, 170, 90)));
        paint_main_picture(QColor(220, 200, 30));
        EXPECT_TRUE(shows(QColor(220, 200, 30)));
    }

    // Ended as a skin maker ends it in the terminal.
    EXPECT_EQ(disk_->resource_folders().size(), 1);
    disk_->terminate(SIGINT);
    EXPECT_EQ(disk_->wait_for_exit(), 128 + SIGINT);
    EXPECT_TRUE(disk_->resource_folders().isEmpty());
    EXPECT_EQ(folder_contents(resources()), written_); // the watched folder only read
    EXPECT_EQ(QDir(disk_->folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        (QStringList{"Files", "quiltmark", "resources"}));
}

// Songs from Files/ in the current folder when there is none beside the
// resource folder; closed by its quit button, the preview ends as a disk does.
TEST_F(Preview, TakesTheSongsOfTheCurrentFolderAndEndsWithTheWindow)
{
    lay_out("kit/resources");
    written_ = folder_contents(resources());
    disk_->start(); // from the folder that holds Files/
    ASSERT_TRUE(disk_->wait_for_window("Quiltmark Test Disk")) << disk_->output().toStdString();
    ASSERT_TRUE(disk_->wait_for_frames(frames_in(1.0)));
    EXPECT_TRUE(wait_until([&] { return first_sound(disk_->samples()).has_value(); }, 10000));
    EXPECT_EQ(disk_->resource_folders().size(), 1);

    ASSERT_TRUE(close_test_disk(*disk_));
    EXPECT_EQ(disk_->wait_for_exit(), 0);
    EXPECT_TRUE(disk_->resource_folders().isEmpty());
    EXPECT_EQ(folder_contents(resources()), written_);
}

} // namespace
