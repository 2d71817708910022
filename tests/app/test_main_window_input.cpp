// The main window's keys and wheel as the program wires them (app/main_window_input.h),
// on a real main window with the real music library: which keys repeat, what a
// pile-up of repeats does, that nothing acts while the window is hidden, Return
// and the keys that move the list's highlight, that the keys act whichever part of
// the window has the focus, and the wheel over the volume areas only.
#include "app/main_window_input.h"
#include "controls/flat_list_box.h"
#include "controls/picture_box.h"
#include "controls/position_bar.h"
#include "controls/scrolling_text.h"
#include "controls/text_label.h"
#include "mainwindow/playback.h"
#include "musicbinding/bassmod_dynamic.h"
#include "skin/main_input.h"
#include "tests/mainwindow/playback_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

using namespace quiltmark;

namespace {

class MainWindowInput : public Playback {
protected:
    void SetUp() override
    {
        Playback::SetUp();
        connect_main_window_input(*form);
        three_songs();
        form->show();
        play_first_song(*form);
        ASSERT_NE(BASSMOD_MusicIsActive(), 0u);
    }

    // A key press as the window system delivers it, `repeat` for one of a key held down.
    bool key(int qt_key, bool repeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return key_to(form.get(), qt_key, repeat, modifiers);
    }
    // The same, to `receiver` (the widget that has the focus).
    static bool key_to(
        QWidget* receiver, int qt_key, bool repeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, qt_key, modifiers, QString(), repeat);
        QApplication::sendEvent(receiver, &press);
        return press.isAccepted();
    }

    // A wheel turn of `delta` (120 a notch, positive away from the listener) at
    // `at` in the main window's picture.
    void wheel(QPoint at, int delta)
    {
        QWheelEvent turn(at, form->Image1->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(form->Image1, &turn);
    }

    static int volume() { return static_cast<int>(BASSMOD_GetVolume()); }
    int playing() const { return form->ListBox1->tag(); }
};

} // namespace

TEST_F(MainWindowInput, HeldKeysRepeatOnlyForTheVolume)
{
    // Held, Space and Right act once: no flipping pause, no skipping on.
    EXPECT_TRUE(key(Qt::Key_Space));
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
    EXPECT_TRUE(key(Qt::Key_Space, true));
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
    key(Qt::Key_Space);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
    key(Qt::Key_Right);
    EXPECT_EQ(playing(), 1);
    key(Qt::Key_Right, true);
    EXPECT_EQ(playing(), 1);

    // Held, Down steps at the keyboard's rate (here some 40 ms apart).
    key(Qt::Key_Down);
    for (int i = 0; i < 3; ++i) {
        QTest::qWait(40);
        key(Qt::Key_Down, true);
    }
    EXPECT_EQ(volume(), 100 - 4 * 7);
    // Repeats that piled up while the program was busy arrive at once: they count
    // as one step (a few at most, should this test itself be held up between two).
    QTest::qWait(40);
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_Down, true);
    EXPECT_LE(volume(), 100 - 5 * 7);
    EXPECT_GE(volume(), 100 - 7 * 7);
    // Never below 0, never above 100.
    for (int i = 0; i < 20; ++i)
        key(Qt::Key_Minus, false, Qt::KeypadModifier);
    EXPECT_EQ(volume(), 0);
    for (int i = 0; i < 20; ++i)
        key(Qt::Key_Plus, false, Qt::ShiftModifier);
    EXPECT_EQ(volume(), 100);
}

TEST_F(MainWindowInput, ReturnPlaysTheSelectedSong)
{
    form->ListBox1->setItemIndex(2);
    EXPECT_TRUE(key(Qt::Key_Return));
    EXPECT_EQ(playing(), 2);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("\"Three\""))) << form->windowTitle().toStdString();
}

TEST_F(MainWindowInput, PageHomeAndEndMoveTheHighlightWithoutPlaying)
{
    FlatListBox& list = *form->ListBox1;
    const QString title = form->windowTitle();
    struct Step {
        int key;
        int highlighted;
    };
    for (const Step& step : {Step{Qt::Key_PageDown, 1}, Step{Qt::Key_PageDown, 2}, Step{Qt::Key_PageDown, 2},
             Step{Qt::Key_Home, 0}, Step{Qt::Key_PageUp, 0}, Step{Qt::Key_End, 2}, Step{Qt::Key_PageUp, 1}}) {
        EXPECT_TRUE(key(step.key)) << std::hex << step.key;
        EXPECT_EQ(list.itemIndex(), step.highlighted) << std::hex << step.key;
    }
    // Held, Page Down goes on.
    key(Qt::Key_Home);
    key(Qt::Key_PageDown);
    QTest::qWait(40);
    key(Qt::Key_PageDown, true);
    EXPECT_EQ(list.itemIndex(), 2);
    // The first song plays on all the while.
    EXPECT_EQ(playing(), 0);
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);

    // Return plays the highlighted song.
    key(Qt::Key_PageUp);
    key(Qt::Key_Return);
    EXPECT_EQ(playing(), 1);
}

TEST_F(MainWindowInput, NextAndPreviousGoOnFromThePlayingSongWhereverTheHighlightRests)
{
    FlatListBox& list = *form->ListBox1;
    key(Qt::Key_End); // highlights the third song while the first plays
    key(Qt::Key_Right);
    EXPECT_EQ(playing(), 1);
    EXPECT_EQ(list.itemIndex(), 1);
    key(Qt::Key_Home);
    key(Qt::Key_Left);
    EXPECT_EQ(playing(), 0);
    // So does the end of a song.
    key(Qt::Key_End);
    on_song_end(*form);
    EXPECT_EQ(playing(), 1);
}

TEST_F(MainWindowInput, TheKeysActWhicheverPartOfTheWindowHasTheFocus)
{
    QWidget* const parts[] = {form->ListBox1, form->scrl, form->title, form->ProgressBar1, form->Image1};
    int expected = 100;
    for (QWidget* part : parts) {
        SCOPED_TRACE(part->objectName().toStdString());
        EXPECT_TRUE(key_to(part, Qt::Key_Down));
        expected -= 7;
        EXPECT_EQ(volume(), expected);
        key_to(part, Qt::Key_Space);
        EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
        key_to(part, Qt::Key_Space);
        EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
    }
    // A key the window does not take still reaches the part.
    EXPECT_FALSE(key_to(form->ListBox1, Qt::Key_Escape));
    // The popup menu is a window of its own: its keys are its own.
    key_to(form->PopupMenu1, Qt::Key_Down);
    EXPECT_EQ(volume(), expected);
}

TEST_F(MainWindowInput, ShortcutsAndOtherKeysPassAndAHiddenWindowTakesNone)
{
    EXPECT_FALSE(key(Qt::Key_Right, false, Qt::ControlModifier));
    EXPECT_FALSE(key(Qt::Key_Escape));
    EXPECT_EQ(playing(), 0);

    // Hidden (the goodbye window shows), the window's keys do nothing.
    form->hide();
    key(Qt::Key_Space);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
    EXPECT_EQ(playing(), 0);
    EXPECT_EQ(volume(), 100);
}

TEST_F(MainWindowInput, WheelStepsTheVolumeOverTheVolumeAreasOnly)
{
    WindowSkin& skin = form->skinned.skin;
    skin.area_count = 3;
    skin.area(1) = HotArea{10, 10, 40, 20, QStringLiteral("BUTTON_NEXT"), false, false};
    skin.area(2) = HotArea{60, 10, 40, 20, QStringLiteral("BUTTON_UP"), false, false};
    skin.area(3) = HotArea{110, 10, 40, 20, QStringLiteral("BUTTON_DOWN"), false, false};

    // Down over either volume area lowers, up raises: a step a notch.
    wheel(QPoint(80, 20), -240);
    EXPECT_EQ(volume(), 86);
    wheel(QPoint(130, 20), -120);
    EXPECT_EQ(volume(), 79);
    wheel(QPoint(130, 20), 120);
    EXPECT_EQ(volume(), 86);
    // Half notches add up.
    wheel(QPoint(80, 20), -60);
    EXPECT_EQ(volume(), 86);
    wheel(QPoint(80, 20), -60);
    EXPECT_EQ(volume(), 79);

    // Elsewhere the wheel is not the volume's: not over the other area, not on the
    // volume area's outer column (the strict hot-area test).
    wheel(QPoint(30, 20), -120);
    wheel(QPoint(60, 20), -120);
    wheel(QPoint(200, 100), -120);
    EXPECT_EQ(volume(), 79);
    EXPECT_EQ(playing(), 0);
}

TEST_F(MainWindowInput, TheDiskTitlesHintListsTheKeys) { EXPECT_EQ(form->title->toolTip(), main_keys_hint()); }
