/*
 * Follows hot areas from text line to effect. One comma-separated line becomes a HotArea, the
 * numbered keys of a [HOTAREAINFO] section fill a table of ten, and hit_test then looks a point up
 * in that table. Further cases cover copying an area's rectangle between pictures and turning area
 * ids into window commands or a volume hint. Keys in the text and results of hit_test count from
 * 1, while the array slots count from 0.
 */
#include "platform/error.h"
#include "platform/ini_file.h"
#include "skin/commands.h"
#include "skin/hot_area_lines.h"
#include "skin/hot_areas.h"

#include "skin_fixtures.h"

#include <gtest/gtest.h>
#include <string>

using namespace quiltmark;

namespace {

IniFile ini(const char* text) { return IniFile::from_text(QByteArray(text)); }

// Hands back the error text so that a table row can compare it as a string. The text for a line
// that parses equals none of the expected messages, so a missing failure shows up as a mismatch.
std::string error_of_line(const QString& line)
{
    try {
        parse_hot_area(line);
    } catch (const QuiltError& e) {
        return e.message().toStdString();
    }
    return "(no error)";
}

// Sets only the rectangle and the id; tests built on this helper must not rely on the toggle
// fields.
HotArea area(int left, int top, int width, int height, const char* id = "A")
{
    HotArea a;
    a.left = left;
    a.top = top;
    a.width = width;
    a.height = height;
    a.id = QString::fromLatin1(id);
    return a;
}

} // namespace

TEST(HotAreaLine, FieldsAndToggleModes)
{
    struct Case {
        const char* line;
        const char* id;
        int left, top, width, height;
        bool toggleable, toggled_on;
    };
    // The toggle word is the seventh field, trimmed and compared without regard to case. TRUE and
    // FALSE both make the area toggleable; another word, an empty field or a missing one leaves it
    // plain. Numbers may carry a sign or be hexadecimal: $10 is 16 and 0x20 is 32.
    const std::vector<Case> cases = {
        {"BUTTON_MUSIC, 270,101,19,18, , FALSE", "BUTTON_MUSIC", 270, 101, 19, 18, true, false},
        {"BUTTON_MUSIC, 270,101,19,18, ,  true ", "BUTTON_MUSIC", 270, 101, 19, 18, true, true},
        {"X,1,2,3,4,,TrUe", "X", 1, 2, 3, 4, true, true},
        {"X,1,2,3,4,,fAlSe", "X", 1, 2, 3, 4, true, false},
        {"X,1,2,3,4,,YES", "X", 1, 2, 3, 4, false, false},
        {"X,1,2,3,4,,", "X", 1, 2, 3, 4, false, false},
        {"X,1,2,3,4,TRUE", "X", 1, 2, 3, 4, false, false}, // field 6 is not used
        {"X,1,2,3,4,,TRUE,more,fields", "X", 1, 2, 3, 4, true, true},
        {"BUTTON_PREV,208,100,17,17", "BUTTON_PREV", 208, 100, 17, 17, false, false},
        {"  button_next ,-5,$10,0x20,-0", "button_next", -5, 16, 32, 0, false, false},
        {"\tID\t, 0, 0, 0, 0", "ID", 0, 0, 0, 0, false, false},
        {",1,2,3,4", "", 1, 2, 3, 4, false, false},
    };
    for (const Case& c : cases) {
        const HotArea a = parse_hot_area(QString::fromLatin1(c.line));
        EXPECT_EQ(a.id.toStdString(), c.id) << c.line;
        EXPECT_EQ(a.left, c.left) << c.line;
        EXPECT_EQ(a.top, c.top) << c.line;
        EXPECT_EQ(a.width, c.width) << c.line;
        EXPECT_EQ(a.height, c.height) << c.line;
        EXPECT_EQ(a.toggleable, c.toggleable) << c.line;
        EXPECT_EQ(a.toggled_on, c.toggled_on) << c.line;
    }
}

TEST(HotAreaLine, FieldsThatAreNotIntegersFailWithTheirText)
{
    struct Case {
        const char* line;
        const char* message;
    };
    // A missing field reads as empty text, so "X,1,2,3", which lacks the height, fails exactly
    // like a line with an empty number. 99999999999 is all digits but exceeds the 32-bit limit of
    // 2147483647 and gets the same message.
    const std::vector<Case> cases = {
        {"", "'' is not a valid integer value"},
        {"X", "'' is not a valid integer value"},
        {"X,1,2,3", "'' is not a valid integer value"},
        {"X,1,2,,4", "'' is not a valid integer value"},
        {"X,1.5,2,3,4", "'1.5' is not a valid integer value"},
        {"X,1,2,3,4px", "'4px' is not a valid integer value"},
        {"X,1,two,3,4", "'two' is not a valid integer value"},
        {"X,99999999999,2,3,4", "'99999999999' is not a valid integer value"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(error_of_line(QString::fromLatin1(c.line)), c.message) << c.line;
}

TEST(HotAreaLine, IdIsCutTo255Characters)
{
    const QString long_id(300, QLatin1Char('q'));
    const HotArea a = parse_hot_area(long_id + QStringLiteral(",1,2,3,4"));
    // The cut applies to the id field and not to the whole line, as the numbers behind the 300
    // characters still parse.
    EXPECT_EQ(a.id, long_id.left(255));
    EXPECT_EQ(parse_hot_area(long_id.left(255) + QStringLiteral(",1,2,3,4")).id.size(), 255);
}

TEST(HotAreaTableReading, CountRules)
{
    // Each slot starts as OLD, so a slot the reader leaves alone can be told from one it fills.
    HotAreaTable previous;
    for (int i = 0; i < 10; ++i)
        previous[static_cast<std::size_t>(i)] = area(i, i, 1, 1, "OLD");

    struct Case {
        const char* text;
        int count;
    };
    // A count that is missing, negative or not a number reads as 0, and one above ten is held to
    // ten. Section and key names match in any case. Parsing "broken" would throw, so the last row
    // passes only if key 11 is left alone.
    const std::vector<Case> cases = {
        {"[HOTAREAINFO]\n1=A,1,1,1,1\n", 0}, // Count missing
        {"[HOTAREAINFO]\nCount=0\n1=A,1,1,1,1\n", 0}, {"[HOTAREAINFO]\nCount=-3\n1=A,1,1,1,1\n", 0},
        {"[HOTAREAINFO]\nCount=many\n1=A,1,1,1,1\n", 0}, {"[hotareainfo]\ncount=2\n1=A,1,1,1,1\n2=B,2,2,2,2\n", 2},
        {"[HOTAREAINFO]\nCount=2000000000\n1=A,1,1,1,1\n", 10}, // surplus lines ignored
        {"[HOTAREAINFO]\nCount=11\n11=broken\n", 10},           // line 11 is not even read
    };
    for (const Case& c : cases) {
        const HotAreaSet set = read_hot_areas(ini(c.text), previous);
        EXPECT_EQ(set.area_count, c.count) << c.text;
        // Entries above the count keep what was there.
        for (int i = c.count + 1; i <= 10; ++i)
            EXPECT_EQ(set.areas[static_cast<std::size_t>(i - 1)].id, QStringLiteral("OLD")) << c.text;
    }
}

TEST(HotAreaTableReading, MissingKeyIsTheDefaultLineButAnEmptyValueFails)
{
    // The absent key 2 does not shift the lines after it: key 3 still lands in areas[2].
    const HotAreaSet set =
        read_hot_areas(ini("[HOTAREAINFO]\nCount=3\n1=A,1,2,3,4\n3=C,5,6,7,8,,TRUE\n"), HotAreaTable{});
    EXPECT_EQ(set.area_count, 3);
    const HotArea& second = set.areas[1];
    EXPECT_EQ(second.id, QStringLiteral("ID"));
    EXPECT_EQ(second.width, 0);
    EXPECT_EQ(second.height, 0);
    EXPECT_TRUE(set.areas[2].toggled_on);

    try {
        read_hot_areas(ini("[HOTAREAINFO]\nCount=2\n1=A,1,2,3,4\n2=\n"), HotAreaTable{});
        FAIL() << "an empty area value must fail";
    } catch (const QuiltError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'' is not a valid integer value"));
    }
}

TEST(HitTest, StrictEdges)
{
    // left 10, width 20: 10 outside, 11 and 29 inside, 30 outside; the same for y.
    const HotArea a = area(10, 40, 20, 6);
    struct Case {
        int x, y;
        bool inside;
    };
    // For y the edges are 40 and 46, so 41 and 45 are the outermost hits. The last two rows put
    // both coordinates on an inner edge at once.
    const std::vector<Case> cases = {
        {10, 42, false},
        {11, 42, true},
        {29, 42, true},
        {30, 42, false},
        {20, 40, false},
        {20, 41, true},
        {20, 45, true},
        {20, 46, false},
        {11, 41, true},
        {29, 45, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hot_area_contains(a, c.x, c.y), c.inside) << c.x << "," << c.y;
}

// 2147483600 + 2147483600 is 4294967200, so the far edge needs a type wider than 32 bits for x =
// 2147483647 to fall inside.
TEST(HitTest, ZeroSizeAndHugeNumbersAreSafe)
{
    EXPECT_FALSE(hot_area_contains(area(5, 5, 0, 0), 5, 5));
    EXPECT_FALSE(hot_area_contains(area(5, 5, 1, 1), 5, 5)); // width 1 holds no point
    // With width -10 the right edge is -5, and no x is both above 5 and below -5.
    EXPECT_FALSE(hot_area_contains(area(5, 5, -10, -10), 0, 0));
    // No overflow: left + width beyond 32 bits.
    EXPECT_TRUE(hot_area_contains(area(2147483600, 0, 2147483600, 10), 2147483647, 5));
    // In 32 bits this sum would wrap to -2, and -5 lies below that, so the left edge has to keep
    // the point out.
    EXPECT_FALSE(hot_area_contains(area(2147483647, 0, 2147483647, 10), -5, 5));
}

TEST(HitTest, FirstAreaInTableOrderWinsAndCountLimits)
{
    WindowSkin skin;
    skin.areas[0] = area(0, 0, 10, 10, "ONE");
    skin.areas[1] = area(5, 5, 10, 10, "TWO");
    skin.areas[2] = area(20, 20, 10, 10, "THREE");
    skin.area_count = 3;
    // (7, 7) lies in both ONE and TWO, and the lower slot wins. The result 1 stands for areas[0];
    // -1 means no hit.
    EXPECT_EQ(hit_test(skin, 7, 7), 1);
    EXPECT_EQ(hit_test(skin, 12, 12), 2);
    EXPECT_EQ(hit_test(skin, 25, 25), 3);
    EXPECT_EQ(hit_test(skin, 50, 50), -1);
    skin.area_count = 2; // entries above the count are never consulted
    EXPECT_EQ(hit_test(skin, 25, 25), -1);
    // A negative count behaves like 0, so no area is looked at.
    skin.area_count = -4;
    EXPECT_EQ(hit_test(skin, 7, 7), -1);
}

TEST(PaintArea, CopiesTheRectangleAndClipsToBothPictures)
{
    QImage shown = solid(10, 8, qRgb(0, 0, 0));
    const QImage from = solid(6, 8, qRgb(9, 99, 199));
    // The area asks for columns 4 to 103, but only 4 and 5 exist in the source. Source and target
    // use the same coordinates, so the copy is not shifted to the source's corner.
    paint_area(shown, from, area(4, 2, 100, 3));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool painted = x >= 4 && x < 6 && y >= 2 && y < 5; // `from` is 6 wide
            // The mask drops the alpha byte; 0x0963C7 is 9, 99, 199 in hexadecimal.
            EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, painted ? 0x0963C7u : 0u) << x << "," << y;
        }
    // An area wholly off the picture, one whose right edge passes 32 bits and one with a negative
    // width must each change nothing.
    const QImage before = shown.copy();
    paint_area(shown, from, area(-50, -50, 10, 10));
    paint_area(shown, from, area(2147483647, 0, 2147483647, 5));
    paint_area(shown, from, area(1, 1, -3, 4));
    EXPECT_TRUE(same_pixels(shown, before));
}

TEST(Commands, MainWindowTable)
{
    struct Case {
        const char* id;
        MainCommand command;
    };
    // Ids match exactly, including case and trailing blanks. "ID" is what an absent key's default
    // line yields, so such an area runs no command.
    const std::vector<Case> cases = {
        {"BUTTON_QUIT", MainCommand::Quit},
        {"BUTTON_MUSIC", MainCommand::Music},
        {"BUTTON_PREV", MainCommand::Prev},
        {"BUTTON_NEXT", MainCommand::Next},
        {"BUTTON_NFO", MainCommand::Nfo},
        {"BUTTON_UP", MainCommand::Up},
        {"BUTTON_DOWN", MainCommand::Down},
        {"BUTTON_MIN", MainCommand::Min},
        {"button_next", MainCommand::None},
        {"Button_Next", MainCommand::None},
        {"BUTTON_NEXT ", MainCommand::None},
        {"BUTTON_EXIT", MainCommand::None},
        {"ID", MainCommand::None},
        {"", MainCommand::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(main_command_for(QString::fromLatin1(c.id)), c.command) << c.id;
}

TEST(Commands, NfoAndExitWindowTables)
{
    EXPECT_EQ(nfo_command_for(QStringLiteral("BUTTON_EXIT")), NfoCommand::Exit);
    EXPECT_EQ(exit_command_for(QStringLiteral("BUTTON_EXIT")), ExitCommand::Exit);
    // Each window has its own table: BUTTON_QUIT and BUTTON_NFO are commands of the main window
    // and give None here.
    for (const char* other : {"button_exit", "BUTTON_QUIT", "BUTTON_NFO", ""}) {
        EXPECT_EQ(nfo_command_for(QString::fromLatin1(other)), NfoCommand::None) << other;
        EXPECT_EQ(exit_command_for(QString::fromLatin1(other)), ExitCommand::None) << other;
    }
}

TEST(Commands, VolumeHintOverTheVolumeAreasOnly)
{
    // Volume 0 still gives a hint, so an empty result means that the area is not a volume button,
    // not that the sound is off.
    EXPECT_EQ(volume_hint_for(QStringLiteral("BUTTON_UP"), 57), QStringLiteral("57%"));
    EXPECT_EQ(volume_hint_for(QStringLiteral("BUTTON_DOWN"), 0), QStringLiteral("0%"));
    EXPECT_EQ(volume_hint_for(QStringLiteral("BUTTON_NEXT"), 57), std::nullopt);
    EXPECT_EQ(volume_hint_for(QStringLiteral("button_up"), 57), std::nullopt);
}
