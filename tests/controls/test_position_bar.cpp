/*
 * Checks PositionBar through two free functions, one for the filled width and one for the colour
 * of a column, and then through the widget. The functions are tested against worked numbers, and
 * the drawing tests take their expected pixels from the colour function, so they rely on the
 * gradient tests. The other tests cover the position rules, the hover hint, whose text comes from
 * a callback, and the reported presses.
 */
#include "controls/position_bar.h"

#include "controls/flat_hint.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace quiltmark;

namespace {

QColor rgb(ColourNumber n) { return colour_from_number(n); }

// The fixed format drops alpha and gives both sides of an image comparison the same layout; QImage
// counts images of different formats as unequal. grab also draws a bar that was never shown.
QImage render(PositionBar& bar) { return bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

TEST(PositionBar, FilledWidthRoundsHalvesToEven)
{
    struct Case {
        int min, max, position, inner, expected;
    };
    // The width is (position - min) * inner / (max - min), with halves going to the even
    // neighbour. A position at or below min gives 0, and so does an empty range, where the
    // division would be by zero. In the last case the product is 263000000000, too large for a
    // 32-bit int.
    const Case cases[] = {
        {0, 100, 0, 263, 0},
        {0, 100, 100, 263, 263},
        {0, 100, 50, 263, 132}, // 131.5 -> 132
        {0, 100, 50, 261, 130}, // 130.5 -> 130
        {0, 4, 1, 10, 2},       // 2.5 -> 2
        {0, 4, 3, 10, 8},       // 7.5 -> 8
        {0, 3, 1, 10, 3},       // 3.33 -> 3
        {0, 3, 2, 10, 7},       // 6.67 -> 7
        {10, 20, 10, 100, 0},   // not above Min
        {10, 20, 5, 100, 0},
        {5, 5, 5, 100, 0}, // empty range
        {-50, 50, 0, 263, 132},
        {0, 2000000000, 1000000000, 263, 132},
    };
    for (const Case& c : cases)
        EXPECT_EQ(position_bar_filled_width(c.min, c.max, c.position, c.inner), c.expected)
            << c.min << ".." << c.max << " at " << c.position << " over " << c.inner;
}

TEST(PositionBar, FinePositionFillsTheFractionOfAUnit)
{
    struct Case {
        double position;
        int expected; // over 0..4 and 263 columns
    };
    for (const Case c :
        {Case{3.5, 230}, Case{3.0, 197}, Case{0.25, 16}, Case{0.0, 0}, Case{4.0, 263}}) // 230.1, 197.25, 16.4
        EXPECT_EQ(position_bar_filled_width(0, 4, c.position, 263), c.expected) << c.position;

    PositionBar bar;
    bar.setMax(4);
    bar.setFinePosition(3.5);
    EXPECT_EQ(bar.position(), 3); // the whole part, in the range's unit
    EXPECT_DOUBLE_EQ(bar.finePosition(), 3.5);
    // The range has to be checked on the double: cut to whole numbers, -0.5 would be 0 and 4.25
    // would be 4, both inside 0..4. NaN fails every ordered comparison, so a test for below or
    // above the range would let it through.
    for (const double outside : {-0.5, 4.25, std::nan("")}) {
        bar.setFinePosition(outside);
        EXPECT_DOUBLE_EQ(bar.finePosition(), 3.5) << outside;
    }
    bar.setPosition(2);
    EXPECT_DOUBLE_EQ(bar.finePosition(), 2.0);
    bar.setMax(1); // a smaller range pulls the position in, as before
    EXPECT_EQ(bar.position(), 1);
}

TEST(PositionBar, HintFollowsItsSourceWhenHovered)
{
    FlatHint hints;
    QWidget window;
    window.setGeometry(QGuiApplication::primaryScreen()->geometry().adjusted(100, 100, -100, -100));
    auto* bar = new PositionBar(&window);
    bar->setGeometry(16, 24, 265, 11);
    int asked = 0;
    QString text = QStringLiteral("0:01 / 2:52");
    bar->setHintSource([&] {
        ++asked;
        return text;
    });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The text changes after the pointer came to rest: the hint shows the new one.
    QTest::mouseMove(bar, QPoint(40, 5));
    EXPECT_EQ(bar->toolTip(), QStringLiteral("0:01 / 2:52"));
    // Changed before the hint appears, so the new text can only come from a further call of the
    // source; that is why asked must reach 2.
    text = QStringLiteral("1:23 / 2:52");
    ASSERT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_window() != nullptr; }, 5000));
    EXPECT_EQ(FlatHint::active_hint_text(), QStringLiteral("1:23 / 2:52"));
    EXPECT_GE(asked, 2);
    FlatHint::hide_active_hint();

    // An empty text: no hint at all.
    text.clear();
    QTest::mouseMove(&window, QPoint(300, 200));
    QTest::mouseMove(bar, QPoint(60, 5));
    // The wait outlasts the hint pause by 300 ms; a shorter one would find no hint even if one
    // were still to come.
    QTest::qWait(FlatHint::kHintPauseMs + 300);
    EXPECT_EQ(FlatHint::active_hint_window(), nullptr);
}

TEST(PositionBar, ThreeColourGradientOver265Columns)
{
    // Colours chosen so that an even run changes by exactly 1 per column:
    // 132 columns from c1 to c2 (131 steps), 133 columns from c2 to c3 (132 steps).
    const QColor c1(0, 0, 0), c2(131, 0, 0), c3(131, 132, 0);
    const int width = 265;
    for (int x = 0; x < 132; ++x)
        ASSERT_EQ(position_bar_gradient(BarColorStyle::ThreeColors, x, width, c1, c2, c3), QColor(x, 0, 0)) << x;
    // The middle colour stands twice, at columns 131 and 132: the first run ends on it and the
    // second starts from it.
    for (int x = 132; x < 265; ++x)
        ASSERT_EQ(position_bar_gradient(BarColorStyle::ThreeColors, x, width, c1, c2, c3), QColor(131, x - 132, 0))
            << x;
}

TEST(PositionBar, TwoAndOneColourStyles)
{
    const QColor c1(0, 0, 0), c2(200, 100, 50), c3(1, 2, 3);
    EXPECT_EQ(position_bar_gradient(BarColorStyle::TwoColors, 0, 5, c1, c2, c3), c1);
    // Five columns make four steps, so column 2 is half way.
    EXPECT_EQ(position_bar_gradient(BarColorStyle::TwoColors, 2, 5, c1, c2, c3), QColor(100, 50, 25));
    EXPECT_EQ(position_bar_gradient(BarColorStyle::TwoColors, 4, 5, c1, c2, c3), c2);
    EXPECT_EQ(position_bar_gradient(BarColorStyle::OneColor, 3, 5, c2, c1, c3), c2);
}

TEST(PositionBar, RenderedFullBarWithoutBorderShowsBothRuns)
{
    PositionBar bar;
    bar.resize(265, 11);
    bar.setShowBorder(false);
    bar.setBarColor1(colours::green);
    bar.setBarColor2(colours::yellow);
    bar.setBarColor3(colours::red);
    bar.setPosition(100); // = Max
    const QImage img = render(bar);
    for (int x = 0; x < 265; ++x) {
        const QColor want = position_bar_gradient(
            BarColorStyle::ThreeColors, x, 265, rgb(colours::green), rgb(colours::yellow), rgb(colours::red));
        ASSERT_EQ(QColor(img.pixel(x, 5)), want) << "column " << x;
    }
    EXPECT_EQ(QColor(img.pixel(0, 5)), rgb(colours::green));
    EXPECT_EQ(QColor(img.pixel(131, 5)), rgb(colours::yellow));
    EXPECT_EQ(QColor(img.pixel(132, 5)), rgb(colours::yellow));
    EXPECT_EQ(QColor(img.pixel(264, 5)), rgb(colours::red));
}

TEST(PositionBar, BorderAndFillAsTheMainWindowSetsThem)
{
    PositionBar bar;
    bar.resize(265, 11);
    bar.setBackgroundColor(colours::black);
    bar.setBarColor3(colours::green);
    bar.setBorderColor1(255);      // red top and left
    bar.setBorderColor2(16711680); // blue bottom and right
    bar.setPosition(100);
    QImage img = render(bar);
    EXPECT_EQ(QColor(img.pixel(10, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(img.pixel(0, 5)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(img.pixel(10, 10)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(img.pixel(264, 5)), QColor(0, 0, 255));
    // Full at Max: every inner column is gradient, none shows the background.
    for (int x = 1; x <= 263; ++x)
        ASSERT_EQ(QColor(img.pixel(x, 5)),
            position_bar_gradient(
                BarColorStyle::ThreeColors, x, 265, rgb(colours::green), rgb(colours::yellow), rgb(colours::green)))
            << x;

    bar.setPosition(50); // 131.5 of 263 -> 132 columns filled
    img = render(bar);
    EXPECT_NE(QColor(img.pixel(132, 5)), QColor(0, 0, 0));
    // Filled columns start behind the one-pixel border, so 132 of them are 1 to 132, and 133 is
    // the first background column.
    EXPECT_EQ(QColor(img.pixel(133, 5)), QColor(0, 0, 0));
}

TEST(PositionBar, PositionOutsideTheRangeLeavesTheBarUnchanged)
{
    PositionBar bar;
    bar.resize(265, 11);
    bar.setPosition(40);
    const QImage before = render(bar);
    // A position outside 0..100 is dropped, not moved to the nearest end: 101 leaves 40, not 100.
    // setMax below does clamp, since the old position would otherwise lie outside the new range.
    for (int p : {-1, 101, 1000, -1000}) {
        bar.setPosition(p);
        EXPECT_EQ(bar.position(), 40) << p;
        EXPECT_EQ(render(bar), before) << p;
    }
    bar.setMax(30); // a smaller range takes the position along
    EXPECT_EQ(bar.position(), 30);
}

TEST(PositionBar, PressesAreReportedInBarPixels)
{
    PositionBar bar;
    bar.resize(265, 11);
    bar.show();
    QSignalSpy spy(&bar, &PositionBar::mousePressed);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 4));
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(100, 4));
    QTest::mousePress(&bar, Qt::RightButton, Qt::NoModifier, QPoint(7, 9));
    QTest::mouseRelease(&bar, Qt::RightButton, Qt::NoModifier, QPoint(7, 9));
    // Two presses and two releases give two signals, so a release adds none.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 100);
    EXPECT_EQ(spy.at(0).at(2).toInt(), 4);
    EXPECT_EQ(spy.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(spy.at(1).at(1).toInt(), 7);
}
