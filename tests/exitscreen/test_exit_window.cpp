// The exit window: translucent from its creation, closed by a typed key or a left
// press, fading out with the music, then the music paused and the start volume back.
// Also the NFO window's translucency at its creation.
#include "tests/mainwindow/fading_fixture.h"

#include "controls/animation_effect.h"
#include "controls/picture_box.h"
#include "exitscreen/exit_window.h"
#include "exitscreen/tform4.h"
#include "musicbinding/bassmod_dynamic.h"
#include "nfo/nfo_window.h"
#include "nfo/tform2.h"
#include "platform/system_info.h"
#include "tests/support/module_writer.h"

#include <QFile>
#include <QTest>
#include <memory>

using namespace quiltmark;

namespace {

// The alphas of 88, 84, ... 0 percent.
const std::vector<int> kFadeOutAlphas(kFadeInAlphas.rend() - 23, kFadeInAlphas.rend());

// The skin is 120 x 80 while the form is designed at 186 x 181, so a form's size tells whether its
// skin has been loaded.
class ExitWindow : public FadingTest {
protected:
    void SetUp() override
    {
        FadingTest::SetUp();
        write_skin(QStringLiteral("exitskin.ini"), QSize(120, 80));
    }

    // A new exit window, created as the program creates it.
    TForm4& create()
    {
        // A further create() in the same test destroys the previous form, so references from
        // earlier calls end here.
        form = std::make_unique<TForm4>();
        exit_window_create(*form);
        return *form;
    }

    // Shown as the shutdown shows it (without the show animation, which needs X11).
    TForm4& create_and_show()
    {
        create();
        form->AnimationEffect1->animateOnShow = false;
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Drops the opacity change made at creation, so that later checks see only what closing
        // the window does.
        recorded.clear();
        return *form;
    }

    // A song playing at `volume`; sound_ready and music_active as the main window's
    // close sets them.
    void play_song(int volume)
    {
        const QString file = resources.filePath(QStringLiteral("tune.xm"));
        save_file(file.toStdString(), write_xm(tone_module(64)));
        const QByteArray name = QFile::encodeName(file);
        // ASSERT_TRUE returns from the function it stands in, so this helper must stay void. A
        // failure ends the helper but not the test that called it.
        ASSERT_TRUE(BASSMOD_MusicLoad(false, name.constData(), 0, 0, 258));
        ASSERT_TRUE(BASSMOD_MusicPlay());
        BASSMOD_SetVolume(static_cast<std::uint32_t>(volume));
        // Each call sets both flags again, so a test that wants music_active false has to clear it
        // afterwards.
        process_state().sound_ready = true;
        process_state().music_active = true;
    }

    bool closed()
    {
        return wait_until([&] { return !form->isVisible(); });
    }

    std::unique_ptr<TForm4> form;
};

} // namespace

TEST_F(ExitWindow, IsNinetyPercentOpaqueBeforeItsSkinLoadsAndFadesInsteadOfItsHideAnimation)
{
    create();
    // Each recorded change carries the form's size at that moment. The designed size here and the
    // skin's size afterwards show that the opacity was set first.
    const std::vector<RecordedAlpha> changes = changes_of(form.get());
    ASSERT_EQ(changes.size(), 1u);
    // 90 percent of 255 is 229.5, and the fraction is dropped.
    EXPECT_EQ(changes[0].alpha, 229);
    EXPECT_EQ(changes[0].size, QSize(186, 181)); // the designed size: no skin yet
    EXPECT_EQ(form->size(), QSize(120, 80));
    EXPECT_EQ(qRound(form->windowOpacity() * 255), 229);
    EXPECT_FALSE(form->AnimationEffect1->animateOnHide);
    EXPECT_TRUE(form->AnimationEffect1->animateOnShow);
}

TEST_F(ExitWindow, WithoutLayeringOrWithoutItsSkinItStaysOpaqueWithItsHideAnimation)
{
    // exit_window_create() acts on this flag, so it has to be set before create().
    process_state().exit_layered = false;
    create();
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(form->size(), QSize(120, 80));
    EXPECT_TRUE(form->AnimationEffect1->animateOnHide);

    process_state().exit_layered = true;
    // Layering is allowed again and only the skin is missing, so this half shows that the flag
    // alone does not make the window translucent.
    QFile::remove(resources.filePath(QStringLiteral("exitskin.ini")));
    create();
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(form->size(), QSize(186, 181));
    EXPECT_TRUE(form->AnimationEffect1->animateOnHide);
}

TEST_F(ExitWindow, FadeOutStepsTheVolumeDownByFourWhileItStaysAtZeroOrMore)
{
    // The fade has 23 steps, from 88 percent down to 0. From 100, 23 * 4 = 92 is taken off and 8
    // remains. From 10 the volume goes to 6 and 2 and stays, as another 4 would pass zero; 3 and 0
    // do not change at all.
    const std::vector<std::pair<int, int>> cases = {{100, 8}, {10, 2}, {3, 3}, {0, 0}};
    create();
    for (const auto& [from, to] : cases) {
        play_song(from);
        // The same form fades once for each case, so without the clear the alphas of earlier
        // rounds would be counted too. Each round runs through all the steps again, although the
        // last one left the window at 0.
        recorded.clear();
        exit_fade_out(*form);
        EXPECT_EQ(alphas_of(form.get()), kFadeOutAlphas) << "from " << from;
        EXPECT_EQ(static_cast<int>(BASSMOD_GetVolume()), to) << "from " << from;
    }
    // Without music_active only the window fades.
    play_song(50);
    process_state().music_active = false;
    recorded.clear();
    exit_fade_out(*form);
    EXPECT_EQ(alphas_of(form.get()), kFadeOutAlphas);
    EXPECT_EQ(BASSMOD_GetVolume(), 50u);
}

TEST_F(ExitWindow, CloseFadesOutThenPausesAndRestoresTheStartVolume)
{
    // 37 is neither the starting volume nor the 8 at which the fade ends, so reading it at the end
    // proves that the volume was restored.
    process_state().library_start_volume = 37;
    create_and_show();
    play_song(100);
    QTest::keyClick(form.get(), Qt::Key_Space);
    ASSERT_TRUE(closed());
    EXPECT_EQ(alphas_of(form.get()), kFadeOutAlphas);
    // The last of the 23 changes is recorded after 22 volume steps: 100 - 22 * 4 = 12.
    EXPECT_EQ(recorded.back().volume, 12); // before the last step, which leaves 8
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
    EXPECT_EQ(BASSMOD_GetVolume(), 37u);
}

TEST_F(ExitWindow, WithoutFadingNoOpacityIsSetAndTheVolumeStillComesBack)
{
    // As start-up leaves it when windows cannot be translucent.
    set_translucency_available_override(0);
    process_state().fade_available = false;
    process_state().exit_layered = false;
    process_state().nfo_layered = false;
    process_state().library_start_volume = 37;
    create_and_show();
    play_song(80);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    ASSERT_TRUE(closed());
    // create_and_show() cleared the record, so this covers the close alone. The opacity of 1.0
    // below shows that creation did not change it either.
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(form->windowOpacity(), 1.0);
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
    EXPECT_EQ(BASSMOD_GetVolume(), 37u);
}

TEST_F(ExitWindow, EveryTypedKeyClosesItOthersDoNot)
{
    process_state().exit_layered = false; // the close without its fade: quicker
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space, Qt::Key_Q}) {
        create_and_show();
        // None of these four inputs may close the window. They go to the same form as the key that
        // should, so that key is also tested after them.
        QTest::keyClick(form.get(), Qt::Key_Shift);
        QTest::keyClick(form.get(), Qt::Key_F5);
        QTest::mouseClick(form->Image1, Qt::RightButton, Qt::NoModifier, QPoint(60, 40));
        QTest::mouseClick(form->Image1, Qt::MiddleButton, Qt::NoModifier, QPoint(60, 40));
        // Lets the event loop run, so that a close one of these inputs had queued would take
        // effect before the check.
        QTest::qWait(30);
        EXPECT_TRUE(form->isVisible()) << "key " << key;
        QTest::keyClick(form.get(), key);
        EXPECT_TRUE(closed()) << "key " << key;
    }
}

TEST_F(ExitWindow, LeftPressOnTheExitAreaClosesItOnce)
{
    int closes = 0;
    create_and_show();
    // The form's own handler is kept and called from the counting one, so the fade still runs and
    // its alphas can be checked.
    const auto fade_out = form->on_close;
    form->on_close = [&] {
        ++closes;
        fade_out();
    };
    QTest::mouseMove(form->Image1, QPoint(60, 40));
    // The area has to be hovered before the press. A press outside it starts a drag and closes
    // only at the release, as the next test shows.
    ASSERT_TRUE(wait_until([&] { return form->skinned.skin.hovered_area == 1; }));
    QTest::mouseClick(form->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
    ASSERT_TRUE(closed());
    // Gives a second close request time to arrive before they are counted.
    QTest::qWait(50);
    EXPECT_EQ(closes, 1); // the press and the area's command both asked
    EXPECT_EQ(alphas_of(form.get()), kFadeOutAlphas);
}

TEST_F(ExitWindow, LeftPressOutsideTheAreaDragsAndClosesAtTheRelease)
{
    create_and_show();
    const QPoint border(0, 40); // outside the area, inside the window
    QTest::mouseMove(form->Image1, border);
    ASSERT_TRUE(wait_until([&] { return form->skinned.skin.hovered_area == -1; }));
    QTest::mousePress(form->Image1, Qt::LeftButton, Qt::NoModifier, border);
    // Events are handled while the button is down, so a close that did not wait for the release
    // would show here.
    QTest::qWait(100);
    EXPECT_TRUE(form->skinned.dragging());
    EXPECT_TRUE(form->isVisible()) << "closed while the button was still held";
    QTest::mouseRelease(form->Image1, Qt::LeftButton, Qt::NoModifier, border);
    EXPECT_TRUE(closed());
    EXPECT_FALSE(form->skinned.dragging());
    EXPECT_EQ(alphas_of(form.get()), kFadeOutAlphas);
}

TEST_F(FadingTest, NfoWindowIsNinetyPercentOpaqueFromBeforeItsSkinLoads)
{
    write_skin(QStringLiteral("nfoskin.ini"), QSize(200, 150));
    for (const bool layered : {true, false}) {
        process_state().nfo_layered = layered;
        // The layered pass leaves one change behind, which would make the check for an empty
        // record fail in the second pass.
        recorded.clear();
        TForm2 nfo;
        nfo_window_create(nfo);
        EXPECT_EQ(nfo.size(), QSize(200, 150));
        if (layered) {
            ASSERT_EQ(changes_of(&nfo).size(), 1u);
            EXPECT_EQ(changes_of(&nfo)[0].alpha, 229);
            // The designed size, not the skin's 200 x 150, so the opacity was set before the skin
            // was loaded.
            EXPECT_EQ(changes_of(&nfo)[0].size, QSize(465, 270));
            EXPECT_EQ(qRound(nfo.windowOpacity() * 255), 229);
        } else {
            EXPECT_TRUE(recorded.empty());
            EXPECT_EQ(nfo.windowOpacity(), 1.0);
        }
    }
}
