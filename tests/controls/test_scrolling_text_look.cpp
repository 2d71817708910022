// The scroller draws its text and fade once and repaints only the columns that
// change; what it shows must stay exactly what a full drawing of every frame shows.
#include "controls/scrolling_text.h"
#include "tests/support/scroller_frame.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

const QString kLongText =
    QStringLiteral("Electric Dream by Tnk  ~  from the game Heroes  ~  press nfo for the credits");

} // namespace

TEST(ScrollingTextLook, EveryFrameMatchesAFullDrawing)
{
    struct Case {
        QString text;
        TextDirection direction;
        int fade;
    };
    const Case cases[] = {
        {kLongText, TextDirection::RightToLeft, 100},
        {QStringLiteral("short"), TextDirection::LeftToRight, 15},
        {QStringLiteral("Wj|"), TextDirection::RightToLeft, 0},
    };
    for (const Case& c : cases) {
        ScrollingText s;
        set_up_like_the_main_window(s, c.text);
        s.setTextDirection(c.direction);
        s.setEdgeFadeWidth(c.fade);
        const int loop = QFontMetrics(s.font(), &s).horizontalAdvance(c.text) + s.width();
        for (int offset = 0; offset < loop; offset += 7) {
            s.setScrollOffset(offset);
            ASSERT_EQ(s.grab().toImage().convertToFormat(QImage::Format_RGB32), full_scroller_frame(s))
                << c.text.toStdString() << " offset " << offset;
        }
    }
}

TEST(ScrollingTextLook, RepaintingOnlyWhatChangedLeavesTheFullPicture)
{
    ScrollingText s;
    set_up_like_the_main_window(s, kLongText);
    s.setScrollOffset(230); // the text crosses the right edge's fade zone
    s.setSpeed(1);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    // Many single-pixel moves, each repainting only its changed columns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.scrollOffset() >= 330; }, 10000));
    s.setSpeed(1000000);
    QTest::qWait(20);
    const QImage on_screen = s.screen()->grabWindow(s.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(on_screen, full_scroller_frame(s)) << "offset " << s.scrollOffset();
}
