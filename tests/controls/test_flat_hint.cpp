#include "controls/flat_hint.h"
#include "controls/flat_hint_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

using namespace quiltmark;

TEST(FlatHintPlacement, DiagonallyAwayFromThePointerTowardsTheMiddle)
{
    const QRect screen(0, 0, 800, 600);
    const QSize size(100, 30);
    struct Case {
        QPoint cursor;
        QPoint expected;
    };
    const Case cases[] = {
        {{100, 100}, {112, 112}},           // upper left: 12 below and right
        {{700, 100}, {700 - 5 - 100, 105}}, // upper right: 5 below, to the left
        {{100, 500}, {105, 500 - 5 - 30}},  // lower left: 5 above, to the right
        {{700, 500}, {595, 465}},           // lower right: 5 above, to the left
        {{399, 299}, {411, 311}},           // just inside the upper-left quarter
        {{400, 300}, {295, 265}},           // the middle counts as lower right
    };
    for (const Case& c : cases)
        EXPECT_EQ(flat_hint_position(c.cursor, screen, size), c.expected) << c.cursor.x() << "," << c.cursor.y();
    // A screen that does not start at 0.
    EXPECT_EQ(flat_hint_position(QPoint(1000, 100), QRect(800, 0, 800, 600), size), QPoint(1012, 112));
}

TEST(FlatHintLayout, WrapsWithinMaxHintWidthWithTheArrowColumnFacingThePointer)
{
    FlatHintLook look;
    look.font = QFont(QStringLiteral("DejaVu Sans"));
    look.font.setPixelSize(11);
    look.max_width = 200;
    const QString long_text = QStringLiteral("playing \"A rather long song title for a small hint\" by Somebody Else");
    for (HintPointer side :
        {HintPointer::UpLeft, HintPointer::UpRight, HintPointer::DownLeft, HintPointer::DownRight}) {
        const FlatHintLayout layout = flat_hint_layout(long_text, look, side);
        EXPECT_LE(layout.size.width(), 200);
        EXPECT_GT(layout.size.height(), QFontMetrics(look.font).height() * 2); // wrapped
        const bool left = side == HintPointer::UpLeft || side == HintPointer::DownLeft;
        if (left)
            EXPECT_EQ(layout.arrow_column.left(), 1);
        else
            EXPECT_EQ(layout.arrow_column.right(), layout.size.width() - 2);
        EXPECT_FALSE(layout.arrow_column.intersects(layout.text_rect));
    }
    // One word longer than a line is broken inside the word.
    const FlatHintLayout word = flat_hint_layout(QString(80, QLatin1Char('W')), look, HintPointer::UpLeft);
    EXPECT_LE(word.size.width(), 200);
    // A short text makes a small hint.
    const FlatHintLayout small = flat_hint_layout(QStringLiteral("57%"), look, HintPointer::UpLeft);
    EXPECT_LT(small.size.width(), 100);
}

namespace {

struct HintFixture : ::testing::Test {
    QWidget window;
    QWidget* child = nullptr;
    std::unique_ptr<FlatHint> hint;
    void SetUp() override
    {
        hint = std::make_unique<FlatHint>();
        hint->setPartColour(FlatHint::ColorBackground, 65535);      // yellow
        hint->setPartColour(FlatHint::ColorBorder, 255);            // red
        hint->setPartColour(FlatHint::ColorArrowBackground, 65280); // green
        hint->setPartColour(FlatHint::ColorArrow, 16711680);        // blue
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        window.setGeometry(screen);
        child = new QWidget(&window);
        child->setGeometry(window.rect());
        child->setToolTip(QStringLiteral("57%"));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { FlatHint::hide_active_hint(); }
};

} // namespace

TEST_F(HintFixture, HintShowsInEachQuarterAtItsPlaceInItsColours)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint points[] = {
        screen.topLeft() + QPoint(100, 100),
        QPoint(screen.right() - 100, screen.top() + 100),
        QPoint(screen.left() + 100, screen.bottom() - 100),
        screen.bottomRight() - QPoint(100, 100),
    };
    for (const QPoint& global : points) {
        FlatHint::hide_active_hint();
        QTest::mouseMove(child, child->mapFromGlobal(global));
        ASSERT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_window() != nullptr; }, 5000));
        QWidget* shown = FlatHint::active_hint_window();
        EXPECT_EQ(FlatHint::active_hint_text(), QStringLiteral("57%"));
        EXPECT_EQ(shown->pos(), flat_hint_position(global, screen, shown->size()));
        EXPECT_FALSE(QToolTip::isVisible()); // Qt's own tool tip never shows

        const QImage img = shown->grab().toImage();
        EXPECT_EQ(QColor(img.pixel(0, 0)), QColor(255, 0, 0)); // frame
        const bool arrow_left = global.x() < screen.center().x();
        const int arrow_x = arrow_left ? 1 : img.width() - 2;
        const int text_x = arrow_left ? img.width() - 2 : 1;
        EXPECT_EQ(QColor(img.pixel(arrow_x, img.height() / 2)), QColor(0, 255, 0)) << "arrow column";
        EXPECT_EQ(QColor(img.pixel(text_x, img.height() - 2)), QColor(255, 255, 0)) << "text area";
        // The arrow sits in the corner facing the pointer.
        const bool arrow_top = global.y() < screen.center().y();
        const int ay = arrow_top ? 3 + 1 : img.height() - 4 - 1;
        const int ax = arrow_left ? 3 + 1 : img.width() - 4 - 1;
        EXPECT_EQ(QColor(img.pixel(ax, ay)), QColor(0, 0, 255)) << "arrow";
    }
}

TEST_F(HintFixture, PressHidesTheHintAndDisablingKeepsItAway)
{
    QTest::mouseMove(child, QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_window() != nullptr; }, 5000));
    QTest::mousePress(child, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(FlatHint::active_hint_window(), nullptr);
    QTest::mouseRelease(child, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));

    FlatHint::set_hints_enabled(false);
    QTest::mouseMove(child, QPoint(60, 60));
    QTest::qWait(FlatHint::kHintPauseMs + 300);
    EXPECT_EQ(FlatHint::active_hint_window(), nullptr);
    FlatHint::set_hints_enabled(true);
    QTest::mouseMove(child, QPoint(70, 70));
    EXPECT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_window() != nullptr; }, 5000));
}

// A widget whose hint depends on where the pointer is on it (the main window's
// picture over its volume areas) changes its text while the pointer stays on it.
TEST_F(HintFixture, TextTakenAwayUnderThePointerClosesTheHintAtOnceAnotherReplacesIt)
{
    QTest::mouseMove(child, QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_window() != nullptr; }, 5000));
    child->setToolTip(QStringLiteral("57%")); // the same text again: the hint stays
    EXPECT_EQ(FlatHint::active_hint_text(), QStringLiteral("57%"));

    child->setToolTip(QStringLiteral("64%"));
    EXPECT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_text() == QStringLiteral("64%"); }, 2000));

    child->setToolTip(QString());
    EXPECT_EQ(FlatHint::active_hint_window(), nullptr);
    QTest::mouseMove(child, QPoint(60, 60));
    QTest::qWait(FlatHint::kHintPauseMs + 300);
    EXPECT_EQ(FlatHint::active_hint_window(), nullptr) << "no text, no hint";

    // A text given again shows after the usual pause once the pointer moves.
    child->setToolTip(QStringLiteral("71%"));
    QTest::mouseMove(child, QPoint(70, 70));
    EXPECT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_text() == QStringLiteral("71%"); }, 5000));
}

TEST_F(HintFixture, NoHintWithoutText)
{
    child->setToolTip(QString());
    QTest::mouseMove(child, QPoint(50, 50));
    QTest::qWait(FlatHint::kHintPauseMs + 300);
    EXPECT_EQ(FlatHint::active_hint_window(), nullptr);
}

// A widget that does not take a move hands it on to its parent, which has no
// hint; the move is still over the child. Moves made in the program's first
// millisecond carry the time stamp 0, as does this one.
TEST_F(HintFixture, AMoveHandedOnToTheParentKeepsTheChildsHint)
{
    child->setMouseTracking(true); // a move without buttons reaches it and goes on
    const QPoint local(50, 50);
    QMouseEvent move(QEvent::MouseMove, local, child->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    ASSERT_EQ(move.timestamp(), 0u);
    QApplication::sendEvent(child, &move);
    EXPECT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_window() != nullptr; }, 5000));
}

namespace {

// A widget whose hint text follows the pointer, set while it handles the move:
// "left" over its left half, nothing over its right half.
class HalfHinted : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        setToolTip(event->position().x() < width() / 2 ? QStringLiteral("left") : QString());
    }
};

} // namespace

// The application sees a move before the widget does; a hint set in answer to
// that very move still shows, with no second move.
TEST_F(HintFixture, ATextSetInAnswerToTheOneMoveThatBroughtThePointerShows)
{
    auto* half = new HalfHinted(&window);
    half->setGeometry(0, 0, 200, 100);
    half->setMouseTracking(true);
    half->show();
    half->raise();
    QTest::mouseMove(half, QPoint(20, 50));
    EXPECT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_text() == QStringLiteral("left"); }, 3000));
    QTest::mouseMove(half, QPoint(150, 50));
    EXPECT_EQ(FlatHint::active_hint_window(), nullptr) << "a text taken away closes the hint at once";
    delete half;
}

// A text that changes while the hint shows (a time going on) is shown in place;
// once the hint has had its time, a turn of the wheel brings it back.
TEST_F(HintFixture, TheShownHintFollowsItsTextAndTheWheelBringsItBack)
{
    QTest::mouseMove(child, QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_window() != nullptr; }, 5000));
    QWidget* shown = FlatHint::active_hint_window();
    child->setToolTip(QStringLiteral("64%"));
    EXPECT_EQ(FlatHint::active_hint_text(), QStringLiteral("64%"));
    EXPECT_EQ(FlatHint::active_hint_window(), shown) << "the hint stays on screen";

    ASSERT_TRUE(
        QTest::qWaitFor([] { return FlatHint::active_hint_window() == nullptr; }, FlatHint::kHintHidePauseMs + 1000));
    QTest::mouseMove(child, QPoint(55, 55));
    QTest::qWait(FlatHint::kHintPauseMs + 200);
    EXPECT_EQ(FlatHint::active_hint_window(), nullptr) << "moves over the same widget do not bring it back";
    QWheelEvent wheel(QPointF(55, 55), child->mapToGlobal(QPointF(55, 55)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(child, &wheel);
    child->setToolTip(QStringLiteral("57%"));
    EXPECT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_text() == QStringLiteral("57%"); }, 2000));
}

// Closing one widget's hint leaves another's alone, and keeps its own away over
// the widget until its text is set again.
TEST_F(HintFixture, ClosingOneWidgetsHintKeepsItAwayUntilItsTextIsSetAgain)
{
    auto* other = new QWidget(&window);
    other->setGeometry(300, 0, 100, 100);
    other->setToolTip(QStringLiteral("Keys"));
    other->show();
    other->raise();
    QTest::mouseMove(other, QPoint(50, 50));
    FlatHint::close_hint_of(child);
    EXPECT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_text() == QStringLiteral("Keys"); }, 3000))
        << FlatHint::active_hint_text().toStdString();

    child->setToolTip(QStringLiteral("57%"));
    QTest::mouseMove(child, QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_text() == QStringLiteral("57%"); }, 3000));
    FlatHint::close_hint_of(child);
    EXPECT_EQ(FlatHint::active_hint_window(), nullptr);
    QTest::mouseMove(child, QPoint(60, 60));
    QTest::qWait(FlatHint::kHintPauseMs + 200);
    EXPECT_EQ(FlatHint::active_hint_window(), nullptr);
    child->setToolTip(QStringLiteral("57%"));
    EXPECT_TRUE(QTest::qWaitFor([] { return FlatHint::active_hint_text() == QStringLiteral("57%"); }, 3000));
    delete other;
}

TEST(FlatHintComponent, TheFirstComponentGivesTheLookAndFontsAreCopied)
{
    FlatHint first;
    FlatHint second;
    second.setPartColour(FlatHint::ColorBorder, 12345);
    EXPECT_EQ(second.partColour(FlatHint::ColorBorder), 12345);
    EXPECT_EQ(first.partColour(FlatHint::ColorBorder), 5493503);
    QFont font(QStringLiteral("Courier"));
    font.setPixelSize(11);
    first.setFont(font);
    font.setPixelSize(30);
    EXPECT_EQ(first.font().pixelSize(), 11);
    EXPECT_EQ(FlatHint::kHintPauseMs, 500);
    EXPECT_EQ(FlatHint::kHintShortPauseMs, 25);
    EXPECT_EQ(FlatHint::kHintHidePauseMs, 5000);
}
