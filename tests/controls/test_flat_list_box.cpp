/*
 * Checks FlatListBox, a list of fixed-height rows, first through the free height function and then
 * through the widget. The widget tests set a size or entries, send mouse events with QTest and
 * read back the selection, the top entry, the signals or grabbed pixels. Most numbers rest on one
 * layout: a row is the item height plus 2, inside a margin of 4 pixels, or 24 with scroll bars. A
 * change of that layout moves the expected heights, row_y and the pixel positions together.
 */
#include "controls/flat_list_box.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace quiltmark;

namespace {

// Twenty entries in five visible rows let the top entry run from 0 to 15. A failed ASSERT in SetUp
// keeps the test body from running, so each test can count on an exposed window.
struct ListFixture : ::testing::Test {
    FlatListBox list;
    void SetUp() override
    {
        list.resize(153, 99); // 5 rows of 17 + 2
        for (int i = 0; i < 20; ++i)
            list.addItem(QStringLiteral("Song %1..........Author").arg(i));
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    // y in the middle of visible row r.
    int row_y(int r) const { return (list.scrollBars() ? 12 : 2) + r * 19 + 9; }
};

} // namespace

TEST(FlatListBoxHeight, SnapsToWholeRows)
{
    struct Case {
        int height, item_height;
        bool scroll_bars;
        int expected;
    };
    // The height is the margin plus as many whole rows as fit in the rest. For 98 and 17 that is
    // (98 - 4) / 19 = 4 rows, so 4 * 19 + 4 = 80. Heights below the margin come up to it, as 3
    // does to 4, or 10 to 24 with scroll bars.
    const Case cases[] = {
        {104, 17, false, 99},
        {99, 17, false, 99},
        {98, 17, false, 80},
        {80, 17, false, 80},
        {4, 17, false, 4},
        {3, 17, false, 4},
        {0, 17, false, 4},
        {124, 17, true, 119},
        {119, 17, true, 119},
        {118, 17, true, 100},
        {24, 17, true, 24},
        {10, 17, true, 24},
        {100, 10, false, 100},
        {101, 10, false, 100},
        {50, 8, true, 44},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flat_list_box_snapped_height(c.height, c.item_height, c.scroll_bars), c.expected)
            << c.height << " / " << c.item_height << (c.scroll_bars ? " with" : " without") << " scroll bars";
}

TEST(FlatListBoxHeight, A104PixelListWithItemHeight17IsFiveRowsAnd99Pixels)
{
    // Hidden, as during start-up: the snap is there at once.
    FlatListBox list;
    list.resize(153, 104);
    EXPECT_EQ(list.height(), 99);
    EXPECT_EQ(list.visibleRows(), 5);
    list.setGeometry(10, 20, 153, 104);
    EXPECT_EQ(list.geometry(), QRect(10, 20, 153, 99));

    // Resized through a plain QWidget pointer while shown: the resize event snaps.
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // QWidget::resize is not virtual, so the call through this reference cannot reach a resize of
    // FlatListBox's own. The snap has to come from the resize event.
    static_cast<QWidget&>(list).resize(153, 104);
    EXPECT_EQ(list.height(), 99);
    static_cast<QWidget&>(list).resize(153, 60);
    EXPECT_EQ(list.height(), 42);
    EXPECT_EQ(list.visibleRows(), 2);
}

TEST(FlatListBoxHeight, ScrollBarsAddAndRemoveTwentyPixels)
{
    FlatListBox list;
    list.resize(153, 104);
    ASSERT_EQ(list.height(), 99);
    list.setScrollBars(true);
    EXPECT_EQ(list.height(), 119); // 5 rows + 24
    EXPECT_EQ(list.visibleRows(), 5);
    list.setScrollBars(true); // no change when already on
    EXPECT_EQ(list.height(), 119);
    list.resize(153, 123);
    EXPECT_EQ(list.height(), 119);
    list.resize(153, 117);
    EXPECT_EQ(list.height(), 100); // 4 rows + 24
    // The row count is kept, not the height: 100 - 24 and 80 - 4 are both 76 pixels, four rows.
    list.setScrollBars(false);
    EXPECT_EQ(list.height(), 80); // 4 rows + 4
    // Below the margin nothing is left but the margin.
    list.setScrollBars(true);
    list.resize(153, 5);
    EXPECT_EQ(list.height(), 24);
    EXPECT_EQ(list.visibleRows(), 0);
}

TEST(FlatListBoxHeight, ItemHeightChangesSnapAgain)
{
    FlatListBox list;
    list.resize(153, 99);
    list.setItemHeight(10); // rows of 12: (99 - 4) / 12 = 7 -> 88
    EXPECT_EQ(list.height(), 88);
}

TEST_F(ListFixture, LeftPressSelectsWithoutMouseDownAndMouseUpIsReported)
{
    QSignalSpy downs(&list, &FlatListBox::mouseDown);
    QSignalSpy ups(&list, &FlatListBox::mouseUp);
    // A left press on an entry goes into the selection, so mouseDown stays silent and only the
    // release is reported, with button, x and y as arguments.
    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, QPoint(40, row_y(2)));
    EXPECT_EQ(list.itemIndex(), 2);
    EXPECT_EQ(downs.count(), 0);
    EXPECT_EQ(ups.count(), 0);
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, QPoint(40, row_y(2)));
    ASSERT_EQ(ups.count(), 1);
    EXPECT_EQ(ups.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(ups.at(0).at(1).toInt(), 40);
    EXPECT_EQ(ups.at(0).at(2).toInt(), row_y(2));
    EXPECT_EQ(downs.count(), 0);

    // Another entry: the selection moves (one at a time).
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, QPoint(40, row_y(4)));
    EXPECT_EQ(list.itemIndex(), 4);
    EXPECT_EQ(ups.count(), 2);
    EXPECT_EQ(downs.count(), 0);
}

TEST_F(ListFixture, OtherPressesAreReportedAndDoNotSelect)
{
    list.setItemIndex(1);
    QSignalSpy downs(&list, &FlatListBox::mouseDown);
    QSignalSpy ups(&list, &FlatListBox::mouseUp);
    QTest::mouseClick(&list, Qt::RightButton, Qt::NoModifier, QPoint(40, row_y(3)));
    EXPECT_EQ(list.itemIndex(), 1);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(ups.count(), 1);

    // A left press below the last entry of a short list selects nothing.
    list.clearItems();
    list.addItem(QStringLiteral("only"));
    // Row 3 is on screen but has no entry behind it, so this left press goes out as mouseDown,
    // like the right one. The counts go on from the click above.
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, QPoint(40, row_y(3)));
    EXPECT_EQ(list.itemIndex(), -1);
    EXPECT_EQ(downs.count(), 2);
    EXPECT_EQ(ups.count(), 2);
}

TEST_F(ListFixture, SelectingScrollsTheEntryIntoView)
{
    // The list moves no further than needed: entry 12 becomes the last of five rows, 12 - 5 + 1 =
    // 8, while entry 3 lies above the top and becomes the first.
    list.setItemIndex(12);
    EXPECT_EQ(list.topIndex(), 8); // rows 8..12 visible
    list.setItemIndex(3);
    EXPECT_EQ(list.topIndex(), 3);
    list.setItemIndex(99);
    EXPECT_EQ(list.itemIndex(), -1);
}

TEST_F(ListFixture, ArrowStripsScrollAndRepeatWhileHeld)
{
    list.setScrollBars(true);
    ASSERT_EQ(list.height(), 119);
    QSignalSpy ups(&list, &FlatListBox::mouseUp);
    // The height must be read after the scroll bars are on. Each strip takes 12 pixels, so 119 - 6
    // = 113 is the middle of the lower one.
    const QPoint bottom_strip(70, list.height() - 6);
    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, bottom_strip);
    EXPECT_EQ(list.topIndex(), 1); // one entry at once
    EXPECT_EQ(list.itemIndex(), -1);
    // Held: it goes on by itself (after 600 ms, then every 100 ms).
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.topIndex() >= 4; }, 5000));
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, bottom_strip);
    EXPECT_EQ(ups.count(), 1);
    // Read only after the release, as the list may have moved on since the wait ended. The 400 ms
    // that follow would hold about four more steps if the repeat were still running.
    const int stopped_at = list.topIndex();
    QTest::qWait(400);
    EXPECT_EQ(list.topIndex(), stopped_at); // released: no more scrolling

    const QPoint top_strip(70, 5);
    QTest::mousePress(&list, Qt::LeftButton, Qt::NoModifier, top_strip);
    EXPECT_EQ(list.topIndex(), stopped_at - 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.topIndex() == 0; }, 10000));
    QTest::mouseRelease(&list, Qt::LeftButton, Qt::NoModifier, top_strip);

    // Never beyond the last page: 20 entries, 5 rows -> top at most 15.
    list.setItemIndex(19);
    EXPECT_EQ(list.topIndex(), 15);
    QTest::mouseClick(&list, Qt::LeftButton, Qt::NoModifier, bottom_strip);
    EXPECT_EQ(list.topIndex(), 15);
    EXPECT_EQ(FlatListBox::kRepeatDelayMs, 600);
    EXPECT_EQ(FlatListBox::kRepeatIntervalMs, 100);
}

TEST_F(ListFixture, ColoursShareOneSetterByIndex)
{
    list.setPartColour(FlatListBox::ColorArrow, 1);
    list.setPartColour(FlatListBox::ColorBorder, 2);
    list.setPartColour(FlatListBox::ColorItemsRect, 3);
    list.setPartColour(FlatListBox::ColorItemsSelect, 4);
    EXPECT_EQ(list.colorArrow(), 1);
    EXPECT_EQ(list.colorBorder(), 2);
    EXPECT_EQ(list.colorItemsRect(), 3);
    EXPECT_EQ(list.colorItemsSelect(), 4);
    // An unknown index must leave the stored colours alone. Reading index 0 back also shows that
    // it is the arrow colour.
    list.setPartColour(7, 99); // no such colour
    EXPECT_EQ(list.partColour(0), 1);
}

TEST(FlatListBoxLook, NoneFillsWithItemsRectAlwaysShowsTheParent)
{
    QWidget parent;
    parent.resize(200, 150);
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, QColor(10, 200, 30));
    parent.setPalette(p);
    parent.setAutoFillBackground(true);
    FlatListBox list(&parent);
    list.setGeometry(10, 10, 153, 99);
    // In these colour numbers red is the lowest byte: 255 is red, 65280 green and 16711680 blue.
    list.setPartColour(FlatListBox::ColorItemsRect, 255); // red
    list.setPartColour(FlatListBox::ColorBorder, 16711680);
    list.setPartColour(FlatListBox::ColorItemsSelect, 65280);
    list.addItem(QStringLiteral("a"));
    list.addItem(QStringLiteral("b"));
    list.setItemIndex(1);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));

    // The parent is grabbed, not the list, because its picture holds what shows through. Pixels
    // are therefore offset by the list's place at 10, 10, and match widget pixels only at a device
    // pixel ratio of 1.
    QImage img = parent.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(0, 0, 255));                    // border
    EXPECT_EQ(QColor(img.pixel(10 + 140, 10 + 80)), QColor(255, 0, 0));         // items rect below the rows
    EXPECT_EQ(QColor(img.pixel(10 + 140, 10 + 2 + 19 + 9)), QColor(0, 255, 0)); // selected row

    list.setTransparentMode(TransparentMode::Always);
    img = parent.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(10 + 140, 10 + 80)), QColor(10, 200, 30)); // the parent shows through
    EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(0, 0, 255));
}

TEST(FlatListBoxHint, TheHintIsTheToolTipTheHintWindowShows)
{
    FlatListBox list;
    list.setHint(QStringLiteral("playing \"x\" by y"));
    EXPECT_EQ(list.hint(), QStringLiteral("playing \"x\" by y"));
    EXPECT_EQ(list.toolTip(), list.hint());
}

TEST(FlatListBoxEntries, EntriesFromASourceAreMadeWhenFirstNeeded)
{
    FlatListBox list;
    list.resize(153, 99); // 5 rows
    std::vector<int> made;
    list.setItems(100000, [&made](int i) {
        made.push_back(i);
        return QStringLiteral("Song %1").arg(i);
    });
    EXPECT_EQ(list.count(), 100000);
    EXPECT_TRUE(made.empty());

    // Drawing makes the rows shown, once each.
    list.setItemIndex(50000);
    list.grab();
    list.grab();
    std::vector<int> shown = made;
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{49996, 49997, 49998, 49999, 50000}));
    EXPECT_EQ(list.item(49996), QStringLiteral("Song 49996"));
    EXPECT_EQ(made.size(), 5u);
    EXPECT_EQ(list.item(-1), QString());
    EXPECT_EQ(list.item(100000), QString());

    // A source that gives nothing gives an empty entry, not a missing one.
    list.setItems(2, [](int) { return QString(); });
    EXPECT_EQ(list.items(), QStringList({"", ""}));
    // A null QString compares equal to an empty one, so the list comparison above would not notice
    // a null entry.
    EXPECT_FALSE(list.item(0).isNull());
    // Entries added one by one follow the made ones; clearing forgets the source.
    list.setItems(2, [](int i) { return QStringLiteral("made %1").arg(i); });
    list.addItem(QStringLiteral("added"));
    EXPECT_EQ(list.items(), QStringList({"made 0", "made 1", "added"}));
    list.clearItems();
    EXPECT_EQ(list.count(), 0);
    EXPECT_TRUE(list.items().isEmpty());
}
