// The NFO text without widgets: line reading, the highlight list, the occurrences.
#include "nfo/nfo_text.h"

#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// The size is passed along because text with NUL bytes cannot be measured as a C string.
std::vector<QByteArray> lines_of(const char* text, std::size_t size)
{
    return read_nfo_lines(QByteArrayView(text, static_cast<qsizetype>(size)));
}

// The array length counts the literal's closing NUL, so it is taken off: "ab" has N = 3 and passes
// 2 bytes. NUL bytes inside the literal are kept.
template <std::size_t N>
std::vector<QByteArray> lines_of(const char (&text)[N])
{
    return lines_of(text, N - 1);
}

using Lines = std::vector<QByteArray>;

} // namespace

// Each break ends one line and opens the next, so n breaks give n + 1 lines, and a final break
// leaves an empty last line. CR LF counts as one break, but LF CR as two, which is why "ab\n\rcd"
// has a blank line in the middle.
TEST(NfoLines, LineBreaksOfEveryKindEndOneLine)
{
    struct Case {
        const char* name;
        Lines got;
        Lines want;
    };
    const Case cases[] = {
        {"empty file", lines_of(""), {""}},
        {"no final break", lines_of("ab\r\ncd"), {"ab", "cd"}},
        {"CR LF at the end", lines_of("ab\r\ncd\r\n"), {"ab", "cd", ""}},
        {"CR LF blank line", lines_of("ab\r\n\r\ncd"), {"ab", "", "cd"}},
        {"LF only keeps blank lines", lines_of("ab\n\ncd\n"), {"ab", "", "cd", ""}},
        {"CR only keeps blank lines", lines_of("ab\r\rcd\r"), {"ab", "", "cd", ""}},
        {"LF CR is two breaks", lines_of("ab\n\rcd"), {"ab", "", "cd"}},
        {"mixed", lines_of("a\r\nb\nc\rd"), {"a", "b", "c", "d"}},
        {"only a break", lines_of("\r\n"), {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(NfoLines, CtrlZEndsTheText)
{
    EXPECT_EQ(lines_of("ab\r\ncd\x1A"
                       "SAUCE00 trailer\r\nmore"),
        (Lines{"ab", "cd"}));
    // The literal is in two parts because a and b are hex digits: written together, they would be
    // read as part of the escape.
    EXPECT_EQ(lines_of("\x1A"
                       "ab"),
        (Lines{""}));
    // The break before the Ctrl+Z still opens an empty last line, just as a break at the end of
    // the file does.
    EXPECT_EQ(lines_of("ab\r\n\x1A"), (Lines{"ab", ""}));
}

TEST(NfoLines, TrailingBlanksTabsAndControlBytesGoLeadingOnesStay)
{
    // A line of nothing but blanks becomes an empty line and is not dropped, so the lines after it
    // keep their numbers.
    EXPECT_EQ(lines_of("  ab \t \r\n\tcd\t\r\n   \r\nef\x01\x1F"), (Lines{"  ab", "\tcd", "", "ef"}));
    // Bytes above 127 are text, also at the end of a line (0xFF is code 255, not a blank).
    EXPECT_EQ(lines_of("\xC9\xCD\xBB \r\n\xFF"), (Lines{"\xC9\xCD\xBB", "\xFF"}));
}

TEST(NfoLines, NulBytesAndALongLine)
{
    // Only the NUL bytes at the end of the line go; the one between a and b stays. That is why the
    // expected value needs an explicit length of 3.
    const char with_nul[] = "a\0b\0\0\r\nc";
    EXPECT_EQ(lines_of(with_nul, sizeof with_nul - 1), (Lines{QByteArray("a\0b", 3), "c"}));
    const QByteArray long_line = QByteArray(100000, '\xDB') + "\r\n";
    const Lines lines = read_nfo_lines(long_line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 100000);
}

TEST(HighlightList, EntriesWordsAndColours)
{
    struct Case {
        const char* list;
        std::vector<HighlightEntry> want;
    };
    // The fallback colour for an entry whose number is absent or unreadable. No entry in the table
    // spells it out, so finding it proves the fallback was taken.
    const ColourNumber nfo = 0x00BCD2D9;
    // Two cases look alike but differ: ";123" has an empty word and is kept as an entry, while a
    // wholly empty entry, or one of blanks, ends the list, so b in "a;1,,b;2" is lost.
    const Case cases[] = {
        {"Quilt;16777215", {{"Quilt", 16777215}}},
        {"Quilt;abc", {{"Quilt", nfo}}},
        {"Quilt", {{"Quilt", nfo}}},
        {"Quilt;", {{"Quilt", nfo}}},
        {"Quilt;$FF", {{"Quilt", 255}}},
        {"Quilt;xFF", {{"Quilt", 255}}},
        {"Quilt;XFF", {{"Quilt", 255}}},
        {"Quilt;0xFF", {{"Quilt", 255}}},
        {"Quilt;-x1", {{"Quilt", -1}}},
        {"Quilt;-2147483640", {{"Quilt", -2147483640}}},
        {"Quilt;255 ;ignored", {{"Quilt", 255}}},
        {" Quilt ; 255 , mark;x8000", {{"Quilt", 255}, {"mark", 0x8000}}},
        {";123", {{"", 123}}},
        {"a;1,,b;2", {{"a", 1}}},
        {"a;1, ,b;2", {{"a", 1}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto got = parse_highlight_list(QString::fromLatin1(c.list), nfo);
        // The sizes must agree before the loop indexes both lists; the ASSERT ends the test
        // otherwise.
        ASSERT_EQ(got.size(), c.want.size()) << c.list;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].word, c.want[i].word) << c.list;
            EXPECT_EQ(got[i].colour, c.want[i].colour) << c.list;
        }
    }
}

TEST(HighlightList, OnlyTheFirst255EntriesCount)
{
    QStringList entries;
    // Word and colour carry the entry's own number, so the last entry kept shows that the first
    // 255 survive and not some other 255.
    for (int i = 1; i <= 300; ++i)
        entries << QStringLiteral("w%1;%1").arg(i);
    const auto got = parse_highlight_list(entries.join(QLatin1Char(',')), 0);
    ASSERT_EQ(got.size(), 255u);
    EXPECT_EQ(got.back().word, "w255");
    EXPECT_EQ(got.back().colour, 255);
}

// A match is blanked with code 255 before the next search. In "Quiltmark" the entry Quilt blanks
// columns 0 to 4, so tmar no longer finds its t at column 4, while mark still matches at column 5.
TEST(Highlights, EveryOccurrenceOnceWithCode255Blanking)
{
    struct Run {
        int line, column, length;
        ColourNumber colour;
        bool operator==(const HighlightRun& r) const
        {
            return line == r.line && column == r.column && length == r.length && colour == r.colour;
        }
    };
    struct Case {
        const char* name;
        Lines lines;
        const char* list;
        std::vector<Run> want;
    };
    const Case cases[] = {
        {"twice in a row", {"QuiltQuilt"}, "Quilt;1", {{0, 0, 5, 1}, {0, 5, 5, 1}}},
        {"aa in aaa once", {"aaa"}, "aa;1", {{0, 0, 2, 1}}},
        {"case-sensitive", {"quilt QUILT Quilt"}, "Quilt;1", {{0, 12, 5, 1}}},
        {"per line, positions within the line", {"x Quilt", "", "Quilt"}, "Quilt;7", {{0, 2, 5, 7}, {2, 0, 5, 7}}},
        {"a later entry cannot match blanked bytes", {"Quiltmark"}, "Quilt;1,mark;2,tmar;3",
            {{0, 0, 5, 1}, {0, 5, 4, 2}}},
        {"entry without a word matches nothing", {"123 Quilt"}, ";123", {}},
        {"the entry after an empty one is never used", {"a b"}, "a;1,,b;2", {{0, 0, 1, 1}}},
        {"word longer than the line", {"Qu"}, "Quilt;1", {}},
    };
    for (const Case& c : cases) {
        // The fallback colour 99 is in no expected run, so it would show up as a mismatch.
        const auto runs = find_highlights(c.lines, parse_highlight_list(QString::fromLatin1(c.list), 99));
        ASSERT_EQ(runs.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < runs.size(); ++i)
            EXPECT_TRUE(c.want[i] == runs[i])
                << c.name << " run " << i << ": line " << runs[i].line << " column " << runs[i].column << " length "
                << runs[i].length << " colour " << runs[i].colour;
    }
}

TEST(Highlights, WordsOfCode255AndHugeWordsEnd)
{
    // A word of code 255 bytes matches the blanks it leaves; the search still ends.
    const Lines lines = {"\xFF\xFF\xFF\xFF"};
    // Blanking leaves such a word unchanged, so a search that began again at the same place would
    // find it for ever. It has to move past each match: here to column 0, then 2, then the end.
    const auto runs = find_highlights(lines, {{"\xFF\xFF", 1}});
    EXPECT_EQ(runs.size(), 2u);
    const QByteArray huge(10000, 'Q');
    EXPECT_TRUE(find_highlights({"Quilt"}, {{huge, 1}}).empty());
    // The two matches lie side by side, at columns 0 and 10000.
    EXPECT_EQ(find_highlights({huge + huge}, {{huge, 1}}).size(), 2u);
}
