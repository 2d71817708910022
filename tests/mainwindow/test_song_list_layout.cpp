// The song list's layout arithmetic: fitting, dot leaders and the shrinking walk.
#include "mainwindow/song_list_layout.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

using namespace quiltmark;

namespace {

int seven_per_character(const QString& text) { return 7 * static_cast<int>(text.size()); }

// The list box's rule: whole rows of 17 + 2 px plus a margin of 4, or 24 with scroll bars.
int snapped(int height, bool scroll_bars)
{
    const int margin = scroll_bars ? 24 : 4;
    return std::max((height - margin) / 19, 0) * 19 + margin;
}

// The control's height in a test: either as set, or snapped as the list box does.
struct FakeList {
    explicit FakeList(int h, bool snap = false, bool bars = false) : height(h), snaps(snap), scroll_bars(bars) { }
    int height;
    bool snaps;
    bool scroll_bars;
    std::vector<int> heights_set;

    void set(int h)
    {
        h = std::max(h, 0);
        height = snaps ? snapped(h, scroll_bars) : h;
        heights_set.push_back(height);
    }
};

std::vector<int> shrink(FakeList& list, int target)
{
    shrink_height(
        target, [&] { return list.height; }, [&](int h) { list.set(h); });
    return list.heights_set;
}

} // namespace

TEST(SongListFit, CentresSongsThatFit)
{
    // 5 songs of 17 px in a list at top 115, 104 high: 85 < 104.
    const SongListFit fit = song_list_fit(5, 17, 115, 104);
    EXPECT_FALSE(fit.scroll_bars);
    EXPECT_EQ(fit.top, 124); // 115 + 19 div 2
    EXPECT_EQ(fit.height, 100);
}

TEST(SongListFit, TooManySongsGetScrollBars)
{
    struct Case {
        int count, height;
    };
    for (const Case c : {Case{24, 104}, Case{6, 102} /* n*h equal to height */}) {
        const SongListFit fit = song_list_fit(c.count, 17, 115, c.height);
        EXPECT_TRUE(fit.scroll_bars) << c.count;
        EXPECT_EQ(fit.top, 115);
        EXPECT_EQ(fit.height, c.height);
    }
}

TEST(SongListFit, EmptyCatalogueMovesDownByHalfAndBecomes15High)
{
    const SongListFit fit = song_list_fit(0, 17, 115, 104);
    EXPECT_FALSE(fit.scroll_bars);
    EXPECT_EQ(fit.top, 167);
    EXPECT_EQ(fit.height, 15);
}

TEST(SongListFit, ExtremeValuesStayInRange)
{
    const SongListFit fit = song_list_fit(0, 17, INT_MAX, INT_MAX);
    EXPECT_EQ(fit.top, INT_MAX);
    EXPECT_TRUE(song_list_fit(INT_MAX, 17, 0, INT_MAX).scroll_bars);
    EXPECT_TRUE(song_list_fit(3, 17, 0, -5).scroll_bars);
}

TEST(DotLeader, SevenPixelsPerCharacter)
{
    // Leader grows while 7 * (length + 3) + 10 < 181: it stops at 22 characters.
    const QString entry = dot_leader_entry(QStringLiteral("Song"), QStringLiteral("Me"), 181, seven_per_character);
    EXPECT_EQ(entry, QStringLiteral("Song") + QString(18, QLatin1Char('.')) + QStringLiteral("Me"));
    EXPECT_EQ(entry.size(), 24);
    EXPECT_EQ(seven_per_character(entry), 168);
}

TEST(DotLeader, TitleWiderThanListKeepsTwoDots)
{
    const QString title(40, QLatin1Char('W'));
    EXPECT_EQ(dot_leader_entry(title, QStringLiteral("Author"), 100, seven_per_character),
        title + QStringLiteral("..Author"));
    EXPECT_EQ(dot_leader_entry(QString(), QString(), 0, seven_per_character), QStringLiteral(".."));
}

TEST(DotLeader, EveryDotCountMatchesTheOneByOneWalk)
{
    // The walk, written out: append while width(leader + author + ".") + 10 < width.
    auto walked = [](const QString& title, const QString& author, int width) {
        QString leader = title + QStringLiteral("..");
        while (seven_per_character(leader + author + QLatin1Char('.')) + 10 < width)
            leader += QLatin1Char('.');
        return leader + author;
    };
    for (int width : {0, 30, 31, 32, 180, 181, 182, 188, 189, 1000, 2900, 2901, 2902, 2903, 2904, 2905, 10000, 20001})
        EXPECT_EQ(dot_leader_entry(QStringLiteral("Ab"), QStringLiteral("Cd"), width, seven_per_character),
            walked(QStringLiteral("Ab"), QStringLiteral("Cd"), width))
            << width;
}

TEST(DotLeader, AProportionalFontGivesTheWalksCountAtEveryWidth)
{
    // Letters of different widths, a dot of 3 px that sits closer (2 px) after
    // every fifth dot in a row, and a text that is never measured exactly as the
    // guess from a lone dot's width predicts.
    auto proportional = [](const QString& text) {
        int width = 0;
        int run = 0;
        for (const QChar c : text) {
            run = c == QLatin1Char('.') ? run + 1 : 0;
            width += c == QLatin1Char('.') ? (run % 5 == 0 ? 2 : 3) : 5 + c.unicode() % 4;
        }
        return width;
    };
    auto walked = [&](const QString& title, const QString& author, int width) {
        QString leader = title + QStringLiteral("..");
        while (proportional(leader + author + QLatin1Char('.')) + 10 < width)
            leader += QLatin1Char('.');
        return leader + author;
    };
    const QString titles[] = {QString(), QStringLiteral("Zweikraft"), QStringLiteral("A much longer title")};
    for (const QString& title : titles)
        for (int width = 0; width < 400; ++width)
            EXPECT_EQ(dot_leader_entry(title, QStringLiteral("Jo"), width, proportional),
                walked(title, QStringLiteral("Jo"), width))
                << title.toStdString() << " " << width;
}

TEST(DotLeader, AbsurdWidthsEndAtTheCap)
{
    const QString entry = dot_leader_entry(
        QStringLiteral("A"), QStringLiteral("B"), INT_MAX, [](const QString& t) { return static_cast<int>(t.size()); });
    EXPECT_EQ(entry.size(), 1 + 2 + 65536 + 1);
    // A font whose dots have no width: the walk still ends.
    const QString flat =
        dot_leader_entry(QStringLiteral("A"), QStringLiteral("B"), 100, [](const QString&) { return 0; });
    EXPECT_EQ(flat.size(), 1 + 2 + 65536 + 1);
}

TEST(ShrinkHeight, StepsGrowWithoutAdjustment)
{
    // 24 songs: the scroll bars made the list 124 high; the target is 104.
    FakeList list{124};
    EXPECT_EQ(shrink(list, 104), (std::vector<int>{123, 121, 118, 114, 109, 103}));
    EXPECT_EQ(list.height, 103);
}

TEST(ShrinkHeight, NothingWhenAtOrBelowTarget)
{
    FakeList list{100};
    EXPECT_TRUE(shrink(list, 104).empty());
    FakeList equal{104};
    EXPECT_TRUE(shrink(equal, 104).empty());
}

TEST(ShrinkHeight, SnappingControl)
{
    // A list box with scroll bars snaps to rows of 19 px plus 24.
    FakeList list{snapped(124, true), true, true};
    ASSERT_EQ(list.height, 119);
    EXPECT_EQ(shrink(list, 104), (std::vector<int>{100}));
}

TEST(ShrinkHeight, TargetBelowTheControlsSmallestHeightEnds)
{
    FakeList list{99, true, false};
    const std::vector<int> heights = shrink(list, -50);
    ASSERT_FALSE(heights.empty());
    EXPECT_EQ(list.height, 4); // no rows left, only the margin
}
