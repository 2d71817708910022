// The starter kit as a new group uses it: quiltmark-pack --init, a module copied
// into Files/, packing, playing; then the same disk started from another folder,
// as a file manager or a launcher starts it.
#include "kit_disk.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(StarterKit, PlaysItsSongFromItsFolderAndFromAnywhereElse)
{
    if (!x_available())
        GTEST_SKIP() << "needs an X server (DISPLAY) and xdotool";
    QString check_output;
    Disk disk([&](const QString& folder) {
        check_output =
            make_kit_disk(QStringLiteral(QUILTMARK_PACK), folder, {"--player", QStringLiteral(QUILTMARK_PLAYER)});
    });
    EXPECT_FALSE(check_output.contains("warning:")) << check_output.toStdString();

    EXPECT_EQ(kit_disk_play_problem(disk, disk.folder()), "");
    QTemporaryDir elsewhere;
    EXPECT_EQ(kit_disk_play_problem(disk, elsewhere.path()), "");
}
