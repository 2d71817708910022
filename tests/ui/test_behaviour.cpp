/*
 * Sends synthetic mouse and key input to the four windows and checks what comes out: calls of
 * their hooks, clipboard text, skin hover state, check marks and window positions. The memo tests
 * share a fixture that shows the window, fills the memo and records typed characters; the other
 * tests build their own window. Hooks are set before the input they are to catch. Results that may
 * arrive through the event loop are polled with a time limit, the others are read straight after
 * the event.
 */
#include "controls/animation_effect.h"
#include "controls/picture_box.h"
#include "controls/scrolling_text.h"
#include "controls/text_label.h"
#include "exitscreen/tform4.h"
#include "mainwindow/tform1.h"
#include "nfo/tform2.h"
#include "soundsettings/tform3.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// Shows a window without its show animation and waits until it is on screen.
template <class Form>
void show_plain(Form& form)
{
    // Both flags are cleared before show(), so that neither the first appearance nor a later
    // close() is animated. ShowAndCloseRunTheHooks relies on this when it reads isVisible()
    // straight after close().
    form.AnimationEffect1->animateOnShow = false;
    form.AnimationEffect1->animateOnHide = false;
    form.show();
    // ASSERT_TRUE needs a function returning void, so this helper returns nothing. On a timeout it
    // leaves the helper and marks the running test as failed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

// GoogleTest builds a fresh fixture for each test, so keys starts empty and no font or selection
// carries over. The clipboard belongs to the application and does carry over, which is why SetUp
// overwrites it.
struct NfoFixture : ::testing::Test {
    TForm2 nfo;
    std::vector<int> keys;
    void SetUp() override
    {
        // The cast keeps characters above 127 from turning negative where char is signed, so keys
        // can be compared with plain codes such as 27 for Escape.
        nfo.on_key_press = [this](char c) { keys.push_back(static_cast<unsigned char>(c)); };
        show_plain(nfo);
        // A widget has the keyboard focus only while its window is active, so activation comes
        // before the setFocus() below.
        nfo.activateWindow();
        // The tests count positions in this text: "first line" fills 0 to 9, the line break is
        // position 10 and "Quilt" starts at 11.
        nfo.nfomemo->setPlainText(QStringLiteral("first line\nQuilt second line"));
        nfo.nfomemo->setFocus();
        // A known value that no test expects as a copy, so a copy that does nothing cannot pass on
        // text left by an earlier test.
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    // Selects length characters from position from: the first setPosition() drops the anchor, the
    // second moves away from it. textCursor() returns a copy, so the change counts only after
    // setTextCursor().
    void select(int from, int length)
    {
        QTextCursor cursor = nfo.nfomemo->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(from + length, QTextCursor::KeepAnchor);
        nfo.nfomemo->setTextCursor(cursor);
    }
};

} // namespace

// Ctrl+V is the copy item's shortcut here. Had the memo pasted instead, "before" would have
// replaced the selected "Quilt", which the check of the full text would show.
TEST_F(NfoFixture, CtrlVCopiesTheSelection)
{
    select(11, 5); // "Quilt"
    QTest::keyClick(nfo.nfomemo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Quilt"));
    EXPECT_EQ(nfo.nfomemo->toPlainText(), QStringLiteral("first line\nQuilt second line")); // nothing pasted
    EXPECT_TRUE(keys.empty()); // a shortcut, not a typed key
}

// The copy item answers to Ctrl+V, so this copy does not come from its shortcut; QTextEdit handles
// the platform's copy key by itself.
TEST_F(NfoFixture, CtrlCCopiesAsInEveryTextControl)
{
    select(0, 5);
    QTest::keyClick(nfo.nfomemo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("first"));
}

TEST_F(NfoFixture, MenuItemsCopyAndSelectAll)
{
    select(6, 4);
    nfo.Copy1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("line"));
    QTest::keyClick(nfo.nfomemo, Qt::Key_A, Qt::ControlModifier);
    // Sizes are compared because selectedText() gives the line break as U+2029 and toPlainText()
    // gives it as a newline. Both count as one character: 10 + 1 + 17 = 28.
    EXPECT_EQ(nfo.nfomemo->textCursor().selectedText().size(), nfo.nfomemo->toPlainText().size());
    // Shrinks the selection first, or the next check would pass on what Ctrl+A had left.
    select(0, 1);
    nfo.SelectAll1->trigger();
    EXPECT_EQ(nfo.nfomemo->textCursor().selectedText().size(), nfo.nfomemo->toPlainText().size());
}

TEST_F(NfoFixture, TypedKeysOfTheMemoAndTheWindowReachTheHandlerOnce)
{
    QTest::keyClick(nfo.nfomemo, Qt::Key_Escape);
    QTest::keyClick(nfo.nfomemo, Qt::Key_Return);
    QTest::keyClick(nfo.nfomemo, Qt::Key_Q);
    QTest::keyClick(nfo.nfomemo, Qt::Key_Left); // types nothing
    // Q without Shift types a lower-case q. Comparing the whole list also catches a key reported
    // twice, once by the memo and again by the window around it.
    EXPECT_EQ(keys, (std::vector<int>{27, 13, 'q'}));
    keys.clear();
    nfo.setFocus();
    nfo.nfomemo->clearFocus();
    // Sent to the window itself after the memo has lost the focus, so this covers the route that
    // does not pass through the memo.
    QTest::keyClick(&nfo, Qt::Key_Escape);
    EXPECT_EQ(keys, (std::vector<int>{27}));
}

TEST_F(NfoFixture, TheMemosMenuIsPopupMenu1)
{
    // The event goes to the viewport because a QTextEdit, being a scroll area, gets its mouse and
    // context menu events there. It carries the same point in viewport and in screen coordinates.
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, QPoint(20, 20), nfo.nfomemo->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(nfo.nfomemo->viewport(), &event);
    EXPECT_TRUE(QTest::qWaitFor([&] { return nfo.PopupMenu1->isVisible(); }, 3000));
    nfo.PopupMenu1->hide();
}

TEST_F(NfoFixture, ChangeFontStartsFromTheMemosFontAndSetsTheChosenOne)
{
    QFont memo_font(QStringLiteral("DejaVu Sans"));
    memo_font.setPixelSize(1);
    nfo.nfomemo->setFont(memo_font);
    QFont seen_at_start;
    // Queued before the trigger because font1->trigger() returns only when the dialog has closed.
    // The timer fires inside the dialog's own event loop, where FontDialog1 is set, and closes it;
    // without it the test would hang.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(nfo.FontDialog1, nullptr);
        seen_at_start = nfo.FontDialog1->currentFont();
        QFont chosen(QStringLiteral("DejaVu Serif"));
        chosen.setPointSize(12);
        nfo.FontDialog1->setCurrentFont(chosen);
        nfo.FontDialog1->accept();
    });
    nfo.font1->trigger();
    EXPECT_EQ(seen_at_start.family(), QStringLiteral("DejaVu Sans"));
    // One pixel at 96 per inch is 0.75 point, which has to reach the dialog as 1 and not as 0.
    EXPECT_EQ(seen_at_start.pointSize(), 1);
    EXPECT_EQ(nfo.nfomemo->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(nfo.nfomemo->font().pixelSize(), 16); // 12 pt at 96 per inch
    EXPECT_EQ(nfo.FontDialog1, nullptr);

    // Cancel leaves the font alone.
    QTimer::singleShot(0, [&] { nfo.FontDialog1->reject(); });
    nfo.font1->trigger();
    EXPECT_EQ(nfo.nfomemo->font().family(), QStringLiteral("DejaVu Serif"));
}

TEST(MainWindow, PressesOfPictureScrollerAndTitleGoToTheSkinEngine)
{
    TForm1 f;
    show_plain(f);
    int left_presses = 0;
    f.skinned.on_left_press = [&] { ++left_presses; };
    // Positions are relative to the widget that is clicked. The three clicks feed one counter, so
    // a press that got lost or was passed on twice would change the total.
    QTest::mouseClick(f.Image1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 240));
    QTest::mouseClick(f.scrl, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(f.title, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(left_presses, 3);
}

TEST(MainWindow, PictureMovesGoToTheHoverUpdate)
{
    TForm1 f;
    WindowSkin& skin = f.skinned.skin;
    QImage picture(377, 251, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    // The skin is filled in by hand instead of being loaded. Areas are numbered from 1, and
    // hovered_area is -1 when the pointer is over none.
    skin.mouse_up = skin.mouse_on = skin.mouse_down = picture;
    f.Image1->setPicture(picture);
    skin.area_count = 1;
    skin.area(1).left = 10;
    skin.area(1).top = 200;
    skin.area(1).width = 30;
    skin.area(1).height = 30;
    skin.area(1).id = QStringLiteral("BUTTON_NEXT");
    show_plain(f);
    // Area 1 starts at (10, 200) and is 30 by 30, so (20, 210) is inside it and (100, 100) is not.
    // Waiting for 1 first makes the later -1 a real change.
    QTest::mouseMove(f.Image1, QPoint(20, 210));
    EXPECT_TRUE(QTest::qWaitFor([&] { return skin.hovered_area == 1; }, 2000));
    QTest::mouseMove(f.Image1, QPoint(100, 100));
    EXPECT_TRUE(QTest::qWaitFor([&] { return skin.hovered_area == -1; }, 2000));
}

TEST(MainWindow, RightPressOnPictureOrTitleOpensPopupMenu1)
{
    TForm1 f;
    show_plain(f);
    for (QWidget* target : {static_cast<QWidget*>(f.Image1), static_cast<QWidget*>(f.title)}) {
        // The menu has to open at the press, before any release. It is hidden again in each round
        // so that the title cannot pass on the menu opened by the picture.
        QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.PopupMenu1->isVisible(); }, 3000));
        f.PopupMenu1->hide();
        QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    }
}

TEST(MainWindow, ShowAndCloseRunTheHooks)
{
    TForm1 f;
    int shows = 0, closes = 0;
    f.on_show = [&] { ++shows; };
    f.on_close = [&] { ++closes; };
    show_plain(f);
    EXPECT_EQ(shows, 1);
    f.close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(f.isVisible());
}

TEST(ExitWindow, TypedKeysAndCloseRunTheHooks)
{
    TForm4 f;
    std::vector<int> keys;
    int closes = 0;
    f.on_key_press = [&](char c) { keys.push_back(static_cast<unsigned char>(c)); };
    f.on_close = [&] { ++closes; };
    show_plain(f);
    QTest::keyClick(&f, Qt::Key_Space);
    QTest::keyClick(&f, Qt::Key_A);
    QTest::keyClick(&f, Qt::Key_Shift); // types nothing
    QTest::keyClick(&f, Qt::Key_Escape);
    // Space and A arrive as 32 and 97, Escape as 27; Shift alone produces no character and must
    // leave no entry.
    EXPECT_EQ(keys, (std::vector<int>{' ', 'a', 27}));
    f.close();
    EXPECT_EQ(closes, 1);
}

TEST(SoundSettingsWindow, ClicksOnBoxOrTextToggleAndEveryPressDragsTheWindow)
{
    TForm3 f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    std::vector<int> clicked;
    f.on_click_check = [&](int i) { clicked.push_back(i); };
    QListWidget* list = f.soundchecklistbox;
    QWidget* viewport = list->viewport();
    const QRect row4 = list->visualItemRect(list->item(4));

    // On the text: selects, and toggles at the release.
    const QPoint text(200, row4.center().y());
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, text);
    EXPECT_EQ(list->currentRow(), 4);
    EXPECT_EQ(list->item(4)->checkState(), Qt::Unchecked);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, text);
    EXPECT_EQ(list->item(4)->checkState(), Qt::Checked);
    EXPECT_EQ(clicked, std::vector<int>{4});

    // On the check box: toggles at the press, once.
    const QPoint box(row4.left() + 2 + 6, row4.center().y());
    // The point is 8 pixels from the row's left edge. The mark changes at the press, and the
    // second check shows that the release does not change it back.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(list->item(4)->checkState(), Qt::Unchecked);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(list->item(4)->checkState(), Qt::Unchecked);
    EXPECT_EQ(clicked, (std::vector<int>{4, 4}));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, box);
    EXPECT_EQ(list->item(4)->checkState(), Qt::Checked);
    // The space key toggles the current entry.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->item(4)->checkState(), Qt::Unchecked);
    // Four toggles so far, each reported once with its row: the click on the text, two on the box
    // and the space key.
    EXPECT_EQ(clicked, (std::vector<int>{4, 4, 4, 4}));
    // A right click on the text toggles nothing.
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, text);
    EXPECT_EQ(list->item(4)->checkState(), Qt::Unchecked);
    // Setting marks in code is no click.
    list->item(0)->setCheckState(Qt::Checked);
    // QListWidget also signals changes made in code, so the hook must tell user clicks from those.
    EXPECT_EQ(clicked.size(), 4u);

    // Any button drags: the window follows the pointer while the button is held.
    const QPoint start = f.pos();
    const QPoint grip(200, list->visualItemRect(list->item(8)).center().y());
    // Puts the real pointer where the press will be, so the event and QCursor::pos() agree.
    QCursor::setPos(viewport->mapToGlobal(grip));
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, grip);
    // Built by hand to state that the right button is held during the move; a move event itself
    // names no button.
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(30, 20)),
        QPointF(viewport->mapToGlobal(grip) + QPoint(30, 20)), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, grip + QPoint(30, 20));
    EXPECT_EQ(list->item(8)->checkState(), Qt::Unchecked);
    EXPECT_EQ(f.pos(), start + QPoint(30, 20));
}

TEST(SoundSettingsWindow, EscapeClosesReturnAndEnterPressOk)
{
    TForm3 f;
    int oks = 0;
    QObject::connect(f.Button1, &QPushButton::clicked, [&] { ++oks; });
    struct Case {
        QWidget* focus;
        Qt::Key key;
        int oks;
    };
    for (const Case& c : {Case{f.soundchecklistbox, Qt::Key_Escape, 0}, Case{f.soundchecklistbox, Qt::Key_Return, 1},
             Case{f.Button1, Qt::Key_Escape, 0}, Case{f.Button1, Qt::Key_Return, 1},
             Case{f.soundchecklistbox, Qt::Key_Enter, 1}}) {
        // One window serves all rows, so the counter starts afresh and the window is shown again
        // after each close.
        oks = 0;
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        c.focus->setFocus();
        QTest::keyClick(c.focus, c.key);
        EXPECT_EQ(oks, c.oks) << c.key;
        // The rows expecting no OK are the Escape rows; for Return and Enter only the button's
        // click is checked.
        if (c.oks == 0) {
            EXPECT_FALSE(f.isVisible()) << "Escape closes the window";
        }
        f.hide();
    }
}
