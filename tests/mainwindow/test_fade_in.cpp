// The main window's fade-in at start-up, with the first song's volume.
#include "fading_fixture.h"

#include "controls/animation_effect.h"
#include "controls/flat_list_box.h"
#include "mainwindow/general_settings.h"
#include "mainwindow/playback.h"
#include "mainwindow/tform1.h"
#include "mainwindow/window_fading.h"
#include "musicbinding/bassmod_dynamic.h"
#include "tests/support/module_writer.h"

#include <QDir>
#include <QTimer>
#include <memory>

using namespace quiltmark;

namespace {

class FadeIn : public FadingTest {
protected:
    void SetUp() override
    {
        FadingTest::SetUp();
        ASSERT_TRUE(QDir(resources.path()).mkdir(QStringLiteral("Files")));
        previous_folder_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(resources.path()));
        form = std::make_unique<TForm1>();
        ProcessState& s = process_state();
        s.catalogue.emplace();
        s.music_flags = 258;
        // As start-up leaves it before the fade: the library at volume 0.
        BASSMOD_SetVolume(0);
        s.sound_ready = true;
        // FormShow switches a timer on: it must not run between the steps.
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [this] { ++ticks; });
        form->on_show = [this] {
            ++shows;
            ticker.start();
        };
    }

    void TearDown() override
    {
        ticker.stop();
        form.reset();
        QDir::setCurrent(previous_folder_);
        FadingTest::TearDown();
    }

    // The first song of a one-song catalogue, played as start-up does; its file
    // exists only when `loadable`.
    void play_first(bool loadable)
    {
        if (loadable)
            save_file(resources.filePath(QStringLiteral("Files/tune.xm")).toStdString(), write_xm(tone_module(64)));
        const QString settings = write_resource(
            QStringLiteral("generell.ini"), "[NFO]\ntitle=Disk\n[MODs]\nname1=Tune\nauthor1=Ann\nfile1=tune.xm\n");
        read_general_settings(*form, settings, true);
        play_first_song(*form);
    }

    std::unique_ptr<TForm1> form;
    QTimer ticker;
    int shows = 0;

private:
    QString previous_folder_;
};

// The main window's alphas: invisible before it is shown, the 26 steps, opaque.
std::vector<int> expected_main_alphas()
{
    std::vector<int> out = {0};
    out.insert(out.end(), kFadeInAlphas.begin(), kFadeInAlphas.end());
    out.push_back(-1);
    return out;
}

} // namespace

TEST_F(FadeIn, WindowAndVolumeRiseTogetherWithNothingElseRunningBetweenTheSteps)
{
    play_first(true);
    ASSERT_TRUE(process_state().music_active);

    fade_in_main_window(*form);

    EXPECT_EQ(alphas_of(form.get()), expected_main_alphas());
    // The song list's own window down to 88 percent, left there.
    EXPECT_EQ(alphas_of(form->ListBox1), std::vector<int>(kFadeInAlphas.begin(), kFadeInAlphas.begin() + 23));
    // Each step's volume is set alongside its opacity: the next change finds it.
    const std::vector<RecordedAlpha> changes = changes_of(form.get());
    ASSERT_EQ(changes.size(), 28u);
    EXPECT_EQ(changes[0].volume, 0);
    EXPECT_EQ(changes[1].volume, 0);
    for (int step = 0; step < 26; ++step)
        EXPECT_EQ(changes[static_cast<std::size_t>(step) + 2].volume, 4 * step) << "after step " << step;
    EXPECT_EQ(BASSMOD_GetVolume(), 100u);
    // The window was shown (FormShow ran once) while it was still invisible.
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowOpacity(), 1.0);
    EXPECT_FALSE(form->AnimationEffect1->animateOnShow);
    // No timer tick from the first step to the end.
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_EQ(changes[i].ticks, changes[1].ticks) << "change " << i;
    EXPECT_TRUE(wait_until([&] { return ticks > changes[1].ticks; })) << "the timer runs again afterwards";
}

TEST_F(FadeIn, AFirstSongThatFailedToLoadLeavesTheVolumeAlone)
{
    play_first(false);
    ASSERT_FALSE(process_state().music_active);

    fade_in_main_window(*form);

    EXPECT_EQ(alphas_of(form.get()), expected_main_alphas());
    for (const RecordedAlpha& change : recorded)
        EXPECT_EQ(change.volume, 0);
    EXPECT_EQ(BASSMOD_GetVolume(), 0u);
}
