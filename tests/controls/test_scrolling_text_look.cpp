// The scroller draws its text and fade once and repaints only the columns that
// change; what it shows must stay exactly what a full drawing of every frame shows.
#include "controls/scrolling_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// One frame drawn in full: the background, then the text as a coverage mask with
// every column tinted in its edge fade colour.
QImage full_frame(const ScrollingText& s)
{
    const int w = s.width(), h = s.height();
    const QColor background = colour_from_number(s.backgroundColor());
    const QColor text_colour = colour_from_number(s.fontColor());
    QImage frame(w, h, QImage::Format_ARGB32_Premultiplied);
    frame.fill(background);
    QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setFont(s.font());
        p.setPen(Qt::white);
        const QFontMetrics metrics(s.font(), &s);
        const int text_width = metrics.horizontalAdvance(s.text());
        const int top = (h - metrics.height()) / 2;
        p.drawText(
            scrolling_text_left(s.scrollOffset(), text_width, w, s.textDirection()), top + metrics.ascent(), s.text());
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        for (int x = 0; x < w; ++x)
            p.fillRect(x, 0, 1, h, edge_fade_colour(x, w, s.edgeFadeWidth(), background, text_colour));
    }
    QPainter(&frame).drawImage(0, 0, layer);
    return frame.convertToFormat(QImage::Format_RGB32);
}

void set_up_like_the_main_window(ScrollingText& s, const QString& text)
{
    s.resize(265, 18);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11); // smoothed, as on screen
    s.setFont(font);
    s.setBackgroundColor(5121539);
    s.setFontColor(16777215);
    s.setEdgeFadeWidth(100);
    s.setTextDirection(TextDirection::RightToLeft);
    s.setText(text);
}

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
            ASSERT_EQ(s.grab().toImage().convertToFormat(QImage::Format_RGB32), full_frame(s))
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
    EXPECT_EQ(on_screen, full_frame(s)) << "offset " << s.scrollOffset();
}
