// Hover and press sequences on a real window: painting, cursor, hooks, commands
// and dragging.
#include "skin/commands.h"
#include "skin/window_drag.h"

#include "skinned_window_fixture.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

using namespace quiltmark;

namespace {

// Area rectangles as painted (left, top, width, height).
const QRect kArea1(10, 5, 20, 10);  // plain, BUTTON_NEXT
const QRect kArea2(40, 5, 10, 10);  // toggle FALSE
const QRect kArea3(40, 20, 10, 10); // toggle TRUE

QString three_areas()
{
    return QStringLiteral(
        "Count=3\r\n1=BUTTON_NEXT,10,5,20,10\r\n2=BUTTON_MUSIC,40,5,10,10,,FALSE\r\n"
        "3=BUTTON_LOOP,40,20,10,10,,TRUE");
}

void send_move(QWidget& target, QPoint global, Qt::MouseButtons buttons)
{
    const QPointF local = target.mapFromGlobal(global);
    QMouseEvent move(QEvent::MouseMove, local, local, QPointF(global), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
}

void send_release(QWidget& target, QPoint global)
{
    const QPointF local = target.mapFromGlobal(global);
    QMouseEvent release(
        QEvent::MouseButtonRelease, local, local, QPointF(global), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
}

} // namespace

class HotAreaPointerTest : public SkinnedWindowTest {
protected:
    void SetUp() override
    {
        write_pictures();
        skinned.loadskin(write_skin(three_areas()));
        skinned.on_area_hovered = [this](const HotArea& a) { log.push_back("hovered " + a.id.toStdString()); };
        skinned.on_areas_left = [this] { log.push_back("left"); };
    }
    bool hand_cursor() const
    {
        return image1->testAttribute(Qt::WA_SetCursor) && image1->cursor().shape() == Qt::PointingHandCursor;
    }
};

TEST_F(HotAreaPointerTest, StrictEdgesDecideTheHoverLook)
{
    skinned.Image1MouseMove(10, 8); // X = left: outside
    EXPECT_EQ(skinned.skin.hovered_area, -1);
    EXPECT_EQ(shown_rect(kArea1), kUp);
    EXPECT_FALSE(hand_cursor());

    skinned.Image1MouseMove(11, 8); // left + 1: inside
    EXPECT_EQ(skinned.skin.hovered_area, 1);
    EXPECT_EQ(shown_rect(kArea1), kOn); // painting covers the whole rectangle, edges included
    EXPECT_EQ(shown(9, 8), kUp);
    EXPECT_EQ(shown(30, 8), kUp);
    EXPECT_TRUE(hand_cursor());

    skinned.Image1MouseMove(30, 8); // left + width: outside
    EXPECT_EQ(skinned.skin.hovered_area, -1);
    EXPECT_EQ(shown_rect(kArea1), kUp);
    EXPECT_FALSE(image1->testAttribute(Qt::WA_SetCursor)); // back to the default cursor

    skinned.Image1MouseMove(20, 5); // y = top: outside
    EXPECT_EQ(skinned.skin.hovered_area, -1);
    skinned.Image1MouseMove(20, 14); // top + height - 1: inside
    EXPECT_EQ(skinned.skin.hovered_area, 1);
}

TEST_F(HotAreaPointerTest, HooksRunOnEveryHoverAndOnceOnLeaving)
{
    skinned.Image1MouseMove(12, 8);
    skinned.Image1MouseMove(13, 8); // same area again: the hook runs again
    skinned.Image1MouseMove(45, 10);
    skinned.Image1MouseMove(1, 1);
    skinned.Image1MouseMove(2, 1); // nothing hovered any more: no second "left"
    EXPECT_EQ(
        log, (std::vector<std::string>{"hovered BUTTON_NEXT", "hovered BUTTON_NEXT", "hovered BUTTON_MUSIC", "left"}));
}

TEST_F(HotAreaPointerTest, OverlappingAreasLowerNumberWinsForHoverAndPress)
{
    skinned.loadskin(write_skin(QStringLiteral("Count=2\r\n1=FIRST,10,5,20,10\r\n2=SECOND,20,5,20,10")));
    skinned.Image1MouseMove(25, 8);
    EXPECT_EQ(skinned.skin.hovered_area, 1);
    skinned.Image1MouseDown(Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"hovered FIRST", "command FIRST"}));
    skinned.Image1MouseMove(35, 8);
    EXPECT_EQ(skinned.skin.hovered_area, 2);
}

TEST_F(HotAreaPointerTest, MovingFromAreaTwoToAreaFivePaintsInThatOrder)
{
    // Areas 2 and 5 share the columns 30..34: what is painted last shows there.
    skinned.loadskin(
        write_skin(QStringLiteral("Count=5\r\n1=A,0,30,2,2\r\n2=TWO,20,5,15,10\r\n3=C,0,33,2,2\r\n"
                                  "4=D,0,36,2,2\r\n5=FIVE,30,5,15,10")));
    skinned.Image1MouseMove(22, 8);
    EXPECT_EQ(skinned.skin.hovered_area, 2);
    skinned.Image1MouseMove(40, 8);
    EXPECT_EQ(skinned.skin.hovered_area, 5);
    EXPECT_EQ(shown_rect(QRect(20, 5, 10, 10)), kUp); // area 2 alone: restored
    EXPECT_EQ(shown_rect(QRect(30, 5, 15, 10)), kOn); // area 5, the shared part included
}

TEST_F(HotAreaPointerTest, PlainAreaShowsThePressedLookBeforeItsCommand)
{
    QRgb during = 0;
    skinned.do_button_command = [&](const QString& id) {
        log.push_back("command " + id.toStdString());
        during = shown_rect(kArea1);
    };
    skinned.Image1MouseMove(15, 8);
    skinned.Image1MouseDown(Qt::LeftButton);
    EXPECT_EQ(during, kDown);
    EXPECT_EQ(log.back(), "command BUTTON_NEXT");
    EXPECT_EQ(skinned.skin.hovered_area, -1);
    EXPECT_EQ(shown_rect(kArea1), kDown); // stays pressed until the next hover update
    skinned.Image1MouseMove(15, 8);       // still inside: the hover look comes back
    EXPECT_EQ(skinned.skin.hovered_area, 1);
    EXPECT_EQ(shown_rect(kArea1), kOn);
}

TEST_F(HotAreaPointerTest, FalseToggleNeverShowsThePressedLook)
{
    QRgb during = 0;
    skinned.do_button_command = [&](const QString&) { during = shown_rect(kArea2); };
    skinned.Image1MouseMove(45, 10);
    skinned.Image1MouseDown(Qt::LeftButton);
    EXPECT_EQ(during, kOn); // the command runs first
    EXPECT_EQ(shown_rect(kArea2), kUp);
    skinned.Image1MouseMove(45, 10);
    skinned.Image1MouseMove(1, 1);
    EXPECT_EQ(shown_rect(kArea2), kUp);
}

TEST_F(HotAreaPointerTest, TrueToggleShowsThePressedLookAfterPressAndWhenLeft)
{
    EXPECT_EQ(shown_rect(kArea3), kUp); // after loading, every area shows MouseUp
    skinned.Image1MouseMove(45, 25);
    EXPECT_EQ(shown_rect(kArea3), kOn);
    skinned.Image1MouseMove(1, 1);
    EXPECT_EQ(shown_rect(kArea3), kDown); // its restore picture
    skinned.Image1MouseMove(45, 25);
    skinned.Image1MouseDown(Qt::LeftButton);
    EXPECT_EQ(shown_rect(kArea3), kDown);
    EXPECT_EQ(log.back(), "command BUTTON_LOOP");
}

TEST_F(HotAreaPointerTest, CommandThatSwitchesTheStateShowsAtOnce)
{
    skinned.do_button_command = [&](const QString&) { skinned.skin.area(2).toggled_on = true; };
    skinned.Image1MouseMove(45, 10);
    skinned.Image1MouseDown(Qt::LeftButton);
    EXPECT_EQ(shown_rect(kArea2), kDown);
}

TEST_F(HotAreaPointerTest, OtherButtonsDoNothing)
{
    window.move(200, 150);
    QCursor::setPos(215, 160);
    skinned.Image1MouseMove(15, 8);
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        skinned.Image1MouseDown(button);
        EXPECT_EQ(skinned.skin.hovered_area, 1);
        EXPECT_EQ(shown_rect(kArea1), kOn);
    }
    skinned.Image1MouseMove(1, 1);
    skinned.Image1MouseDown(Qt::RightButton); // outside every area: no drag either
    send_move(*image1, QPoint(260, 190), Qt::LeftButton);
    EXPECT_EQ(window.pos(), QPoint(200, 150));
    EXPECT_EQ(log, (std::vector<std::string>{"hovered BUTTON_NEXT", "left"}));
}

TEST_F(HotAreaPointerTest, LowerCaseIdRunsNoCommand)
{
    skinned.loadskin(write_skin(QStringLiteral("Count=1\r\n1=button_next,10,5,20,10")));
    MainCommand ran = MainCommand::Quit;
    skinned.do_button_command = [&](const QString& id) { ran = main_command_for(id); };
    skinned.Image1MouseMove(15, 8);
    skinned.Image1MouseDown(Qt::LeftButton);
    EXPECT_EQ(ran, MainCommand::None);
}

TEST_F(HotAreaPointerTest, LeftPressOutsideAreasDragsTheWindowWhileTheButtonIsHeld)
{
    window.move(200, 150);
    window.show();
    QCursor::setPos(215, 160);
    skinned.Image1MouseMove(1, 1);
    log.clear();
    skinned.Image1MouseDown(Qt::LeftButton);
    EXPECT_TRUE(log.empty()); // no command
    send_move(*image1, QPoint(245, 175), Qt::LeftButton);
    EXPECT_EQ(window.pos(), QPoint(230, 165));
    send_move(*image1, QPoint(205, 140), Qt::LeftButton);
    EXPECT_EQ(window.pos(), QPoint(190, 130));
    send_release(*image1, QPoint(205, 140));
    send_move(*image1, QPoint(300, 300), Qt::LeftButton); // after the release: no more moving
    EXPECT_EQ(window.pos(), QPoint(190, 130));
    window.hide();
}

// A tap (press and release at once) or a press with the pointer trembling by less
// than the drag distance moves nothing, then or later.
TEST_F(HotAreaPointerTest, TapOrTremblingPressMovesNothing)
{
    window.move(200, 150);
    window.show();
    QCursor::setPos(215, 160);
    skinned.Image1MouseMove(1, 1);
    skinned.Image1MouseDown(Qt::LeftButton);
    send_release(*image1, QPoint(215, 160));
    send_move(*image1, QPoint(260, 200), Qt::NoButton);
    send_move(*image1, QPoint(280, 220), Qt::LeftButton); // a button held again: no drag of old
    EXPECT_EQ(window.pos(), QPoint(200, 150));

    QCursor::setPos(215, 160);
    skinned.Image1MouseMove(1, 1);
    skinned.Image1MouseDown(Qt::LeftButton);
    const int short_of = kDragStartDistance - 1;
    send_move(*image1, QPoint(215 + short_of, 160 - short_of), Qt::LeftButton);
    EXPECT_EQ(window.pos(), QPoint(200, 150));
    // Once the pointer has gone far enough, the window catches up with all of its way.
    send_move(*image1, QPoint(215 + short_of + 1, 160 - short_of), Qt::LeftButton);
    EXPECT_EQ(window.pos(), QPoint(200 + short_of + 1, 150 - short_of));
    send_release(*image1, QPoint(215 + short_of + 1, 160 - short_of));
    window.hide();
}

TEST_F(HotAreaPointerTest, ExitWindowClosesFirstThenRunsTheAreaOrDrags)
{
    skinned.on_left_press = [this] { log.push_back("close request"); };
    skinned.Image1MouseMove(15, 8);
    log.clear();
    skinned.Image1MouseDown(Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"close request", "command BUTTON_NEXT"}));

    window.move(100, 100);
    QCursor::setPos(110, 110);
    skinned.Image1MouseMove(1, 1);
    log.clear();
    skinned.Image1MouseDown(Qt::LeftButton);
    EXPECT_EQ(log, std::vector<std::string>{"close request"});
    send_move(*image1, QPoint(120, 130), Qt::LeftButton); // and a drag started
    EXPECT_EQ(window.pos(), QPoint(110, 120));
    send_release(*image1, QPoint(120, 130));
}

TEST_F(HotAreaPointerTest, HoverPollTakesThePointerRelativeToTheWindow)
{
    window.move(300, 200);
    QCursor::setPos(300 + 15, 200 + 8);
    skinned.hover_poll();
    EXPECT_EQ(skinned.skin.hovered_area, 1);
    QCursor::setPos(10, 10); // outside the window
    skinned.hover_poll();
    EXPECT_EQ(skinned.skin.hovered_area, -1);
}

TEST_F(HotAreaPointerTest, SkinSwitchKeepsTheHoveredNumberAndRestoresFromTheNewPictures)
{
    skinned.Image1MouseMove(15, 8);
    ASSERT_EQ(skinned.skin.hovered_area, 1);
    // A second skin whose MouseUp is another colour and whose area 1 lies elsewhere.
    write_file(file(QStringLiteral("up2.bmp")), write_bmp(solid(60, 40, 0xFF0000FFu)));
    write_text(file(QStringLiteral("second.ini")),
        QStringLiteral("[BITMAPINFO]\nMouseUpBitmap=up2.bmp\nMouseOnBitmap=on.bmp\nMouseDownBitmap=down.bmp\n"
                       "[HOTAREAINFO]\nCount=1\n1=OTHER,0,20,10,10\n"));
    skinned.loadskin(file(QStringLiteral("second.ini")));
    EXPECT_EQ(skinned.skin.hovered_area, 1);
    skinned.Image1MouseMove(50, 35); // outside: entry 1 as the table holds it now is painted back
    EXPECT_EQ(skinned.skin.hovered_area, -1);
    EXPECT_EQ(shown_rect(QRect(0, 20, 10, 10)), 0x0000FFu);
}
