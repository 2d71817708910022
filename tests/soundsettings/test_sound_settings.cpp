// The sound settings dialog on real windows, playing through the real music
// library into SDL's disk driver (playback_fixture.h). OK with changes reopens the
// output, which starts a new output file: the tests that listen to the new output
// name a file of their own before pressing OK. (wait_until is given its limit
// everywhere here: the capture helpers have one of their own with a default.)
#include "controls/flat_list_box.h"
#include "mainwindow/playback.h"
#include "musicbinding/bassmod_dynamic.h"
#include "soundsettings/sound_settings.h"
#include "soundsettings/tform3.h"
#include "tests/mainwindow/playback_fixture.h"
#include "tests/musiclib/audio_capture.h"
#include "tests/support/module_writer.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <memory>

using namespace quiltmark;

namespace {

constexpr double kRate = 44100;

std::atomic<int> end_syncs{0};
void count_end_sync(std::uint32_t, std::uint32_t, std::uint32_t) { ++end_syncs; }

class SoundSettings : public Playback {
protected:
    void SetUp() override
    {
        Playback::SetUp();
        if (HasFatalFailure())
            return;
        original_output_ = sound_file();
        dialog = std::make_unique<TForm3>();
        connect_sound_settings(*dialog, *form);
    }

    void TearDown() override
    {
        dialog.reset();
        // Back to the output the other tests expect.
        qputenv("SDL_DISKAUDIOFILE", original_output_.toLocal8Bit());
        BASSMOD_Init(-1, 44100, 32);
        for (const QString& file : outputs_)
            QFile::remove(file);
        Playback::TearDown();
    }

    // The next opening of the output writes to a new file of this test; returns it.
    QString next_output(const QString& name)
    {
        outputs_.append(dir.filePath(name));
        qputenv("SDL_DISKAUDIOFILE", outputs_.last().toLocal8Bit());
        return outputs_.last();
    }

    bool checked(int option) const { return dialog->soundchecklistbox->item(option - 1)->checkState() == Qt::Checked; }
    void click_option(int option) { dialog->click_check(option - 1); }
    void show_dialog()
    {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }
    void press_ok() { QTest::mouseClick(dialog->Button1, Qt::LeftButton); }

    // The song of the list's first entry plays: one long tone, panned hard left.
    void left_tone_song()
    {
        TestModule m = tone_module(64, 49, 127);
        m.samples[0].panning = 0;
        m.orders.assign(10, 0);
        add_module("left.xm", write_xm(m));
        load_songs({QStringLiteral("Left|Ann|left.xm|")});
        play_first_song(*form);
    }

    // At least `seconds` of what the output wrote to `file`, decoded.
    std::vector<float> listen(const QString& file, double seconds, bool eight_bit, int channels) const
    {
        const qint64 bytes = static_cast<qint64>(seconds * kRate) * channels * (eight_bit ? 1 : 2);
        EXPECT_TRUE(wait_until([&] { return QFileInfo(file).size() >= bytes; }, 10000)) << file.toStdString();
        return decode_samples(read_file(file.toStdString()), eight_bit);
    }

    std::unique_ptr<TForm3> dialog;

private:
    QString original_output_;
    QStringList outputs_;
};

} // namespace

TEST_F(SoundSettings, ChecksShowTheFlagsAtEveryShowing)
{
    show_dialog();
    for (int option = 1; option <= 12; ++option)
        EXPECT_EQ(checked(option), option == 5 || option == 9) << option;
    EXPECT_FALSE(dialog->options_changed);
    click_option(1);
    EXPECT_TRUE(dialog->options_changed);
    dialog->hide();

    // A showing after other flags shows those, and nothing counts as changed yet.
    process_state().init_flags = 32 | 2;
    process_state().music_flags = 32 | 4;
    show_dialog();
    EXPECT_FALSE(dialog->options_changed);
    for (int option = 1; option <= 12; ++option)
        EXPECT_EQ(checked(option), option == 2 || option == 6 || option == 7) << option;
}

TEST_F(SoundSettings, OkWithoutChangesOnlyCloses)
{
    three_songs();
    play_first_song(*form);
    ASSERT_TRUE(wait_until([&] { return (BASSMOD_MusicGetPosition() >> 16) >= 5; }, 10000));
    const std::uint32_t sync = process_state().song_end_sync;
    show_dialog();
    const qint64 written = sound_size();
    press_ok();
    // Reopening the output would have begun its file anew.
    EXPECT_GE(sound_size(), written);

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(process_state().init_flags, 32u);
    EXPECT_EQ(process_state().music_flags, 258u);
    EXPECT_EQ(process_state().song_end_sync, sync);
    // Not started again: the song goes on past the rows it had reached...
    EXPECT_GE(BASSMOD_MusicGetPosition() >> 16, 5u);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
    // ...and the same output goes on with it.
    EXPECT_TRUE(wait_until([&] { return sound_size() > written + 8192; }, 10000));
    EXPECT_TRUE(sound_after(written));
}

TEST_F(SoundSettings, ToggledTwiceRestartsTheSelectedSongFromItsStart)
{
    three_songs();
    play_first_song(*form);
    SpeedButton3Click(*form); // the second song, two orders
    BASSMOD_MusicSetPosition(1);
    ASSERT_EQ(order(), 1);
    show_dialog();
    click_option(1);
    click_option(1);
    const QString output = next_output(QStringLiteral("restart.raw"));
    press_ok();

    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(process_state().init_flags, 32u);
    EXPECT_EQ(process_state().music_flags, 258u);
    EXPECT_EQ(form->ListBox1->tag(), 1);
    EXPECT_EQ(playing_length(), 2);
    EXPECT_EQ(order(), 0);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
    EXPECT_NE(process_state().song_end_sync, 0u);
    // The output was opened again, and plays.
    const std::vector<float> heard = listen(output, 0.5, false, 2);
    EXPECT_GT(peak(heard), 0.1);
}

TEST_F(SoundSettings, OkRestartsThePlayingSongWhereverTheHighlightRests)
{
    three_songs();
    play_first_song(*form);
    SpeedButton3Click(*form);        // the second song plays
    form->ListBox1->setItemIndex(2); // the keys moved the highlight to the third
    show_dialog();
    click_option(4);
    next_output(QStringLiteral("playing.raw"));
    press_ok();
    EXPECT_EQ(form->ListBox1->tag(), 1);
    EXPECT_EQ(form->ListBox1->itemIndex(), 1);
    EXPECT_EQ(playing_length(), 2);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
}

TEST_F(SoundSettings, EveryOptionOrNoneGiveTheirFlagWords)
{
    three_songs();
    play_first_song(*form);
    show_dialog();
    for (int option = 1; option <= 12; ++option)
        if (!checked(option))
            click_option(option);
    next_output(QStringLiteral("all.raw"));
    press_ok();
    EXPECT_EQ(process_state().init_flags, 51u);
    EXPECT_EQ(process_state().music_flags, 3895u);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u) << "the song plays with every option";

    show_dialog();
    for (int option = 1; option <= 12; ++option) {
        EXPECT_TRUE(checked(option)) << option;
        click_option(option);
    }
    next_output(QStringLiteral("none.raw"));
    press_ok();
    EXPECT_EQ(process_state().init_flags, 32u);
    EXPECT_EQ(process_state().music_flags, 0u);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
}

TEST_F(SoundSettings, LoopOptionKeepsTheSongAtItsEnd)
{
    add_module("short.xm", module_bytes(1, 3)); // 0.3 s
    add_module("long.xm", module_bytes(2, 64));
    load_songs({QStringLiteral("Short|Ann|short.xm|"), QStringLiteral("Long|Bob|long.xm|")});
    form->ListBox1->setItemIndex(0); // chosen, not yet played
    show_dialog();
    click_option(6);
    press_ok();
    EXPECT_EQ(process_state().music_flags, 258u | 4u);
    ASSERT_EQ(form->ListBox1->tag(), 0);

    // Our own end sync beside the player's: it tells when the end has passed twice.
    end_syncs = 0;
    ASSERT_NE(BASSMOD_MusicSetSync(kSyncEnd, 0, &count_end_sync, 0), 0u);
    ASSERT_TRUE(wait_until([&] { return end_syncs >= 2 || form->ListBox1->tag() != 0; }, 10000));
    QCoreApplication::processEvents(); // the player's relayed syncs
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(form->ListBox1->tag(), 0) << "the next song started";
    EXPECT_EQ(playing_length(), 1);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
}

TEST_F(SoundSettings, OkWithNoSongSelectedLeavesSilence)
{
    three_songs();
    play_first_song(*form);
    form->ListBox1->setItemIndex(-1);
    show_dialog();
    click_option(4);
    const QString output = next_output(QStringLiteral("silence.raw"));
    press_ok();

    EXPECT_EQ(form->ListBox1->tag(), -1);
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
    EXPECT_EQ(BASSMOD_MusicGetLength(false), kNoPosition);
    const std::vector<float> heard = listen(output, 0.5, false, 2);
    EXPECT_EQ(peak(heard), 0.0);
}

TEST_F(SoundSettings, EightBitAndMonoChangeWhatIsPlayed)
{
    // A square tone of 32 sample points at the sample's own rate.
    const double cycle = kRate / (xm_note_rate(49) / 32.0);
    left_tone_song();
    const QString stereo_file = next_output(QStringLiteral("stereo.raw"));
    BASSMOD_Init(-1, 44100, 32); // the usual output, into a file of this test
    const std::vector<float> stereo = trim_silence(listen(stereo_file, 1.0, false, 2), 2);
    const double stereo_peak = peak(channel_of(stereo, 2, 0));
    ASSERT_GT(stereo_peak, 0.1);
    ASSERT_EQ(peak(channel_of(stereo, 2, 1)), 0.0); // hard left

    // 8 bit: unsigned bytes, 128 for silence; the tone is the same, in 256 levels.
    show_dialog();
    click_option(1);
    const QString eight_bit_file = next_output(QStringLiteral("eight.raw"));
    press_ok();
    EXPECT_EQ(process_state().init_flags, 33u);
    {
        const std::vector<float> eight = trim_silence(listen(eight_bit_file, 1.0, true, 2), 2);
        const std::vector<float> left = channel_of(eight, 2, 0);
        EXPECT_NEAR(frames_per_cycle(left), cycle, cycle * 0.02);
        EXPECT_NEAR(peak(left), stereo_peak, 1.0 / 128);
        EXPECT_EQ(peak(channel_of(eight, 2, 1)), 0.0); // every right byte is 128
    }

    // Mono: one channel, which both speakers play; the left-only tone at half level.
    show_dialog();
    click_option(1);
    click_option(2);
    const QString mono_file = next_output(QStringLiteral("mono.raw"));
    press_ok();
    EXPECT_EQ(process_state().init_flags, 34u);
    {
        const std::vector<float> mono = trim_silence(listen(mono_file, 1.0, false, 1), 1);
        EXPECT_NEAR(frames_per_cycle(mono), cycle, cycle * 0.02);
        EXPECT_NEAR(peak(mono), stereo_peak / 2, 1.0 / 16384);
    }
}
