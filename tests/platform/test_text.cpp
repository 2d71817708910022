/*
 * Pins the small text, colour, font and file lookup helpers with fixed inputs and results. The
 * tests share no state and can run in any order; only the lookup test touches the disk, in a
 * temporary folder of its own.
 */
#include "platform/colour.h"
#include "platform/error.h"
#include "platform/file_lookup.h"
#include "platform/fonts.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quiltmark;

TEST(Text, NthFieldSplitsAndTrims)
{
    const QString line = "BUTTON_MUSIC, 270,101,19,18, , FALSE";
    EXPECT_EQ(nth_field(line, 1, ','), "BUTTON_MUSIC");
    EXPECT_EQ(nth_field(line, 2, ','), "270");
    // Fields count from 1. A blank field and one past the end both give "", so a caller cannot
    // tell field 6 from field 8 here.
    EXPECT_EQ(nth_field(line, 6, ','), "");
    EXPECT_EQ(nth_field(line, 7, ','), "FALSE");
    EXPECT_EQ(nth_field(line, 8, ','), "");
    EXPECT_EQ(nth_field("BUTTON_PREV,208,100,17,17", 7, ','), "");
    EXPECT_EQ(nth_field("\t a ;\x01", 1, ';'), "a");
    EXPECT_EQ(nth_field("Quilt;255", 2, ';'), "255");
}

TEST(Text, AddBackslash)
{
    EXPECT_EQ(add_backslash("/tmp/QTX1"), "/tmp/QTX1/");
    EXPECT_EQ(add_backslash("/tmp/"), "/tmp/");
    // A trailing backslash already counts as a separator, so no slash is added after it.
    EXPECT_EQ(add_backslash("C:\\x\\"), "C:\\x\\");
    EXPECT_EQ(add_backslash(""), "/");
}

TEST(Text, StrictIntegerConversion)
{
    EXPECT_EQ(str_to_int("270"), 270);
    EXPECT_EQ(str_to_int("-5"), -5);
    EXPECT_EQ(str_to_int("$10"), 16);
    EXPECT_EQ(str_to_int("0x10"), 16);
    // 99999999999 is all digits but does not fit in a 32-bit int; a prefix without digits is
    // refused too.
    for (const char* bad : {"", "12a", "a", "1 2", "99999999999", "$", "0x"}) {
        try {
            str_to_int(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const QuiltError& e) {
            EXPECT_EQ(e.message(), QString("'%1' is not a valid integer value").arg(bad));
        }
    }
}

TEST(Colour, NumbersAndSystemColours)
{
    EXPECT_EQ(colour_from_number(255), QColor(255, 0, 0));
    // Red is the lowest byte: 8470567 is 0x814027, so red is 0x27 = 39, green 0x40 = 64 and blue
    // 0x81 = 129.
    EXPECT_EQ(colour_from_number(8470567), QColor(39, 64, 129));
    EXPECT_EQ(colour_number_of(QColor(255, 128, 0)), 33023);
    EXPECT_EQ(colours::window_text, -2147483640);
    EXPECT_EQ(colours::button_face, -2147483633);
    EXPECT_TRUE(colour_from_number(colours::button_face).isValid());
}

TEST(Fonts, PointsArePixelsAt96Dpi)
{
    // Pixels are points * 96 / 72, rounded: 8 points give 10.67, so 11, and 11 pixels go back as
    // 8.25, so 8.
    EXPECT_EQ(font_points_to_pixels(8), 11);
    EXPECT_EQ(font_points_to_pixels(9), 12);
    EXPECT_EQ(font_points_to_pixels(1), 1);
    EXPECT_EQ(font_pixels_to_points(11), 8);
    EXPECT_EQ(font_points(make_font("Arial", 8)), 8);
}

TEST(FileLookup, ResolvesEachComponentWithoutRegardToCase)
{
    QTemporaryDir temp;
    QDir(temp.path()).mkpath("Amber/Pics");
    QFile f(temp.path() + "/Amber/Pics/MouseUp.BMP");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(resolve_nocase(temp.path(), "amber\\pics\\mouseup.bmp"), temp.path() + "/Amber/Pics/MouseUp.BMP");
    EXPECT_EQ(resolve_nocase(temp.path(), "AMBER/Pics/MOUSEUP.bmp"), temp.path() + "/Amber/Pics/MouseUp.BMP");
    EXPECT_TRUE(file_exists_nocase(temp.path(), "amber/pics/mouseup.bmp"));
    // The folder is there under another case, but a folder does not count as a file.
    EXPECT_FALSE(file_exists_nocase(temp.path(), "amber"));
    // Folders that exist take their spelling on disk, while a last part that is missing keeps the
    // spelling it was given.
    EXPECT_EQ(resolve_nocase(temp.path(), "amber/none.bmp"), temp.path() + "/Amber/none.bmp");
    EXPECT_EQ(resolve_path_nocase(temp.path() + "/AMBER/pics/MouseUp.bmp"), temp.path() + "/Amber/Pics/MouseUp.BMP");
}
