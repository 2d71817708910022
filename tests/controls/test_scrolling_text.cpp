#include "controls/scrolling_text.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// A font drawn without smoothing, so that every text pixel has the column's colour.
QFont solid_font()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QString blocks(int n) { return QString(n, QChar(0x2588)); } // full blocks

} // namespace

TEST(ScrollingText, EdgeFadeColourBlendsFromTheBackgroundAtTheOutermostColumn)
{
    const QColor bg(0, 0, 0), text(176, 88, 255);
    EXPECT_EQ(edge_fade_colour(0, 176, 88, bg, text), bg);
    EXPECT_EQ(edge_fade_colour(175, 176, 88, bg, text), bg);
    EXPECT_EQ(edge_fade_colour(44, 176, 88, bg, text), QColor(88, 44, 128)); // half way (127.5 -> 128)
    EXPECT_EQ(edge_fade_colour(131, 176, 88, bg, text), QColor(88, 44, 128));
    EXPECT_EQ(edge_fade_colour(87, 176, 88, bg, text), QColor(174, 87, 252));
    EXPECT_EQ(edge_fade_colour(88, 176, 88, bg, text), QColor(174, 87, 252));
    // A narrower fade leaves the middle in the text colour.
    EXPECT_EQ(edge_fade_colour(20, 176, 20, bg, text), text);
    EXPECT_EQ(edge_fade_colour(155, 176, 20, bg, text), text);
    EXPECT_EQ(edge_fade_colour(10, 176, 20, bg, text), QColor(88, 44, 128));
    EXPECT_EQ(edge_fade_colour(50, 176, 0, bg, text), text);
    // From a coloured background, per channel.
    EXPECT_EQ(edge_fade_colour(1, 100, 4, QColor(100, 0, 200), QColor(0, 100, 200)), QColor(75, 25, 200));
}

TEST(ScrollingText, RenderedFadeOver88PixelsAtBothEdges)
{
    struct Case {
        int fade;
    };
    for (const Case c : {Case{88}, Case{20}}) {
        ScrollingText scroller;
        scroller.resize(176, 18);
        scroller.setFont(solid_font());
        scroller.setBackgroundColor(0);  // black
        scroller.setFontColor(16777215); // white
        scroller.setEdgeFadeWidth(c.fade);
        scroller.setText(blocks(60)); // far wider than the control
        const int text_width = QFontMetrics(scroller.font()).horizontalAdvance(scroller.text());
        ASSERT_GT(text_width, 300);
        // Left to right: the text's left edge sits at offset - text width; put it 50 px left of the control.
        scroller.setScrollOffset(text_width - 50);
        const QImage img = scroller.grab().toImage().convertToFormat(QImage::Format_RGB32);

        int covered = 0;
        for (int x = 0; x < 176; ++x) {
            const QColor want = edge_fade_colour(x, 176, c.fade, Qt::black, Qt::white);
            int brightest = -1;
            QColor seen;
            for (int y = 0; y < 18; ++y) {
                const QColor px(img.pixel(x, y));
                if (px.red() > brightest) {
                    brightest = px.red();
                    seen = px;
                }
                // Only the background and the column's own colour appear.
                ASSERT_TRUE(px == QColor(Qt::black) || px == want) << "fade " << c.fade << " x " << x << " y " << y;
            }
            if (seen != QColor(Qt::black))
                ++covered;
        }
        EXPECT_GT(covered, 150) << "fade " << c.fade;
        if (c.fade == 88) {
            // No column in the middle reaches the full text colour; both sides mirror.
            for (int x = 0; x < 88; ++x) {
                EXPECT_LT(edge_fade_colour(x, 176, 88, Qt::black, Qt::white).red(), 255);
                EXPECT_EQ(edge_fade_colour(x, 176, 88, Qt::black, Qt::white),
                    edge_fade_colour(175 - x, 176, 88, Qt::black, Qt::white));
            }
        }
    }
}

TEST(ScrollingText, LoopEntersLeavesAndComesBackAfterOneControlWidth)
{
    struct Case {
        int offset, text_width, width;
        TextDirection direction;
        int left;
    };
    const Case cases[] = {
        {0, 50, 200, TextDirection::RightToLeft, 200},   // about to enter at the right edge
        {200, 50, 200, TextDirection::RightToLeft, 0},   // fully in, at the left edge
        {249, 50, 200, TextDirection::RightToLeft, -49}, // last pixel column about to leave
        {0, 50, 200, TextDirection::LeftToRight, -50},   // about to enter at the left edge
        {250, 50, 200, TextDirection::LeftToRight, 200}, // gone at the right edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(scrolling_text_left(c.offset, c.text_width, c.width, c.direction), c.left) << c.offset;

    // One loop is text width + control width: after leaving, the next pass starts
    // entering at once, so one control width of gap lies between two passes.
    ScrollingText scroller;
    scroller.resize(200, 18);
    scroller.setText(QStringLiteral("hello"));
    const int loop = QFontMetrics(scroller.font()).horizontalAdvance(QStringLiteral("hello")) + 200;
    scroller.setScrollOffset(loop - 1);
    EXPECT_EQ(scroller.scrollOffset(), loop - 1);
    scroller.setScrollOffset(loop + 3);
    EXPECT_EQ(scroller.scrollOffset(), 3);
}

TEST(ScrollingText, MovesByPixelJumpEverySpeedMilliseconds)
{
    ScrollingText scroller;
    scroller.resize(265, 18);
    scroller.setText(blocks(10));
    scroller.setSpeed(5);
    scroller.setPixelJump(3);
    scroller.setScrollOffset(0);
    scroller.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroller.scrollOffset() >= 30; }, 5000));
    EXPECT_EQ(scroller.scrollOffset() % 3, 0);

    // A new text keeps the place in the loop.
    scroller.setSpeed(100000);
    const int before = scroller.scrollOffset();
    scroller.setText(blocks(12));
    EXPECT_EQ(scroller.scrollOffset(), before);
    EXPECT_EQ(scroller.text(), blocks(12));
}

TEST(ScrollingText, NewTextIsDrawnAtOnce)
{
    ScrollingText scroller;
    scroller.resize(176, 18);
    scroller.setFont(solid_font());
    scroller.setBackgroundColor(0);
    scroller.setFontColor(16777215);
    scroller.setEdgeFadeWidth(0);
    scroller.setText(QString());
    scroller.setScrollOffset(100);
    const QImage empty = scroller.grab().toImage();
    scroller.setText(blocks(40));
    const QImage full = scroller.grab().toImage();
    EXPECT_NE(empty, full);
    EXPECT_EQ(QColor(full.pixel(88, 9)), QColor(Qt::white));
}

TEST(ScrollingText, ReportsPresses)
{
    ScrollingText scroller;
    scroller.resize(265, 18);
    scroller.show();
    QSignalSpy spy(&scroller, &ScrollingText::mousePressed);
    QTest::mouseClick(&scroller, Qt::LeftButton, Qt::NoModifier, QPoint(12, 5));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 12);
}
