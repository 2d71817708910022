// The start-up work begun before the application object, for a disk named by
// QUILTMARK_DISK and a temporary folder of the test's own.
#include "disk/early_start.h"
#include "disk/folder_marker.h"
#include "disk/resource_folder.h"
#include "platform/error.h"
#include "platform/system_info.h"
#include "zip_fixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

class EarlyStart : public ::testing::Test {
protected:
    // The worker goes on after the hand-over (its last step sweeps stale folders):
    // the test waits for it as the player's clean-up does.
    void TearDown() override { end_early_start(); }

    // Points the worker at `disk` and at a temporary folder inside the test's.
    void begin(const QString& disk)
    {
        qputenv("QUILTMARK_DISK", QFile::encodeName(disk));
        qputenv("TMPDIR", QFile::encodeName(tmp()));
        begin_early_start();
    }
    QString tmp() const { return temp_.path() + "/tmp"; }
    QStringList resource_folders() const { return QDir(tmp()).entryList({"QTX*"}, QDir::Dirs); }
    QString disk_of(const std::vector<ZipEntry>& entries) const
    {
        QDir().mkpath(tmp());
        return make_disk(temp_.path(), zip_bytes(temp_.path(), entries));
    }

    QTemporaryDir temp_;
};

TEST_F(EarlyStart, HandsOverTheUnpackedFolderAndTheLoadedLibrary)
{
    const QString disk =
        disk_of({{"mainskin.ini", "[HOTAREAINFO]"}, {"BASSMOD.DLL", read_file(QStringLiteral(MUSIC_LIBRARY))}});
    begin(disk);
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    std::optional<EarlyUnpack> early = take_early_start(disk, system_temp_folder());
    ASSERT_TRUE(early.has_value());
    EXPECT_EQ(early->finish(), UnpackResult::Done);
    EXPECT_EQ(QFileInfo(early->resource_folder).absolutePath(), QFileInfo(tmp()).absoluteFilePath());
    EXPECT_EQ(read_file(early->resource_folder + "/mainskin.ini"), "[HOTAREAINFO]");
    // Handed over once only.
    EXPECT_FALSE(take_early_start(disk, system_temp_folder()).has_value());
    EXPECT_TRUE(release_early_music_library()) << "found by its name in any letter case";
    EXPECT_FALSE(release_early_music_library()) << "released once";
    EXPECT_EQ(resource_folders().size(), 1) << "the start-up owns the folder now";
}

QByteArray bmp_bytes(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}

// The start-up's files come first, the main window's skin read from them; the
// other windows' pictures and the skin folders follow once the window showed.
TEST_F(EarlyStart, HandsOverTheStartUpFilesAndTheMainSkinTheRestComesWhenAllowed)
{
    const QByteArray picture = bmp_bytes(QSize(4, 3));
    const QString disk = disk_of({{"generell.ini", "[NFO]"}, {"nfo_up.bmp", picture}, {"Amber/", {}, true},
        {"Amber/mainskin.ini", "x"}, {"icon.png", "png"}, {"pics/Up.bmp", picture},
        {"MainSkin.ini",
            "[BITMAPINFO]\nMouseUpBitmap=PICS\\up.bmp\nMouseOnBitmap=pics\\Up.bmp\n"
            "MouseDownBitmap=pics/Up.bmp\n"}});
    begin(disk);
    std::optional<EarlyUnpack> early = take_early_start(disk, system_temp_folder());
    ASSERT_TRUE(early.has_value());
    const QString folder = early->resource_folder;
    for (const char* now : {"generell.ini", "icon.png", "MainSkin.ini", "pics/Up.bmp"})
        EXPECT_TRUE(QFileInfo(folder + "/" + now).isFile()) << now;
    ASSERT_TRUE(early->main_skin.has_value());
    EXPECT_FALSE(early->main_skin_error);
    EXPECT_EQ(early->main_skin->size, QSize(4, 3));
    EXPECT_EQ(early->main_skin_path, folder + "/MainSkin.ini");
    // The skin folder is there for the skin menu, its files are not yet.
    EXPECT_TRUE(QFileInfo(folder + "/Amber").isDir());
    EXPECT_FALSE(QFileInfo(folder + "/Amber/mainskin.ini").exists());
    EXPECT_FALSE(QFileInfo(folder + "/nfo_up.bmp").exists());
    EXPECT_FALSE(QFileInfo(folder + "/Quiltmark.zip").exists()) << "the archive's copy goes at the hand-over";

    wait_for_whole_unpack();
    EXPECT_EQ(read_file(folder + "/Amber/mainskin.ini"), "x");
    EXPECT_EQ(read_file(folder + "/nfo_up.bmp"), picture);
    wait_for_whole_unpack(); // at once the second time
    end_early_start();
    delete_folder_tree(folder);
}

// A main skin that cannot be read gives the reader's error at the skin step.
TEST_F(EarlyStart, TheMainSkinsErrorIsHandedOver)
{
    const QString disk = disk_of({{"mainskin.ini", "[BITMAPINFO]\nMouseUpBitmap=missing.bmp\n"}});
    begin(disk);
    std::optional<EarlyUnpack> early = take_early_start(disk, system_temp_folder());
    ASSERT_TRUE(early.has_value());
    EXPECT_FALSE(early->main_skin.has_value());
    ASSERT_TRUE(early->main_skin_error);
    EXPECT_THROW(std::rethrow_exception(early->main_skin_error), QuiltError);
    // No music library in it: that is known at the hand-over, not after the rest.
    EXPECT_FALSE(release_early_music_library());
    end_early_start();
    delete_folder_tree(early->resource_folder);
}

TEST_F(EarlyStart, RanForAnotherDiskOrTemporaryFolder_DeletesWhatItMade)
{
    const QString disk = disk_of({{"mainskin.ini", "x"}});
    begin(disk);
    EXPECT_FALSE(take_early_start(disk + ".other", system_temp_folder()).has_value());
    EXPECT_TRUE(resource_folders().isEmpty());
}

TEST_F(EarlyStart, ADiskWithoutArchiveRaisesItsErrorWhereTheUnpackStepRuns)
{
    QDir().mkpath(tmp());
    const QString disk = temp_.path() + "/tiny";
    write_file(disk, "tiny");
    begin(disk);
    std::optional<EarlyUnpack> early = take_early_start(disk, system_temp_folder());
    ASSERT_TRUE(early.has_value());
    EXPECT_THROW(early->finish(), QuiltError);
    EXPECT_FALSE(release_early_music_library());
}

TEST_F(EarlyStart, LastRemovesTheFoldersOfKilledPlayersAndNoOther)
{
    const QString disk = disk_of({{"mainskin.ini", "x"}});
    // A killed player's folder: its marker is there and nobody holds it.
    QDir(tmp()).mkpath("QTX0AB/Amber");
    write_file(tmp() + "/QTX0AB/" + kFolderMarkerName, "1\n");
    write_file(tmp() + "/QTX0AB/Amber/mainskin.ini", "x");
    QDir(tmp()).mkpath("QTXDECOY");
    begin(disk);
    std::optional<EarlyUnpack> early = take_early_start(disk, system_temp_folder());
    ASSERT_TRUE(early.has_value());
    end_early_start();
    QStringList expected{QFileInfo(early->resource_folder).fileName(), "QTXDECOY"};
    expected.sort();
    QStringList left = resource_folders();
    left.sort();
    EXPECT_EQ(left, expected);
    delete_folder_tree(early->resource_folder);
}

} // namespace
