// Plays through the real library (build/lib/bassmod.so) into SDL's disk
// driver and checks what it wrote.
#include "musiclib/bassmod.h"
#include "tests/musiclib/audio_capture.h"
#include "tests/support/module_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace {

constexpr double rate = 44100.0;

// What sync procedures saw; the `user` value of a sync selects the recorder.
struct SyncRecorder {
    std::atomic<int> calls{0};
    std::atomic<std::uint32_t> last_data{0xFFFFFFFF};
    std::atomic<std::uint32_t> last_user{0};
    std::atomic<std::uint32_t> active_inside{0xFFFFFFFF};
    std::atomic<bool> on_other_thread{false};
    std::thread::id test_thread = std::this_thread::get_id();
};
SyncRecorder* g_recorder = nullptr;

void record_sync(std::uint32_t, std::uint32_t data, std::uint32_t user)
{
    SyncRecorder& r = *g_recorder;
    r.last_data = data;
    r.last_user = user;
    r.on_other_thread = std::this_thread::get_id() != r.test_thread;
    r.active_inside = BASSMOD_MusicIsActive(); // calling back in must not deadlock
    ++r.calls;
}

// XM, 10 rows per second: row r plays note 49 + r % 12, so every moment of
// the music differs from the moments around it.
TestModule melody_module(int rows)
{
    TestModule m = tone_module(rows);
    for (int r = 0; r < rows; ++r)
        m.patterns[0].at(r, 0) = TestCell{49 + r % 12, 1};
    return m;
}

class Playback : public ::testing::Test {
protected:
    void SetUp() override
    {
        use_disk_output(output_);
        g_recorder = &recorder_;
        BASSMOD_SetVolume(100); // the library keeps its volume for the whole process
    }
    void TearDown() override
    {
        BASSMOD_Free();
        g_recorder = nullptr;
    }

    std::string save(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = temp_.file(name);
        save_file(path, bytes);
        return path;
    }

    void init(std::uint32_t init_flags = 0)
    {
        ASSERT_TRUE(BASSMOD_Init(-1, 44100, init_flags)) << BASSMOD_ErrorGetCode();
    }

    void load(const std::string& path, std::uint32_t music_flags)
    {
        ASSERT_TRUE(BASSMOD_MusicLoad(0, path.c_str(), 0, 0, music_flags)) << BASSMOD_ErrorGetCode();
    }

    // Plays the loaded music until it stops by itself.
    void play_to_end()
    {
        ASSERT_TRUE(BASSMOD_MusicPlay());
        ASSERT_TRUE(wait_until([] { return BASSMOD_MusicIsActive() == 0; }));
    }

    // Ends the output and returns what it wrote.
    std::vector<float> finish(bool eight_bit = false)
    {
        BASSMOD_Free();
        return decode_samples(read_file(output_), eight_bit);
    }

    // Init, load, play to the end, free: the whole capture, 16-bit stereo.
    std::vector<float> play_through(const std::string& path, std::uint32_t music_flags, std::uint32_t volume = 100)
    {
        init();
        EXPECT_TRUE(BASSMOD_SetVolume(volume));
        load(path, music_flags);
        play_to_end();
        return finish();
    }

    TempFolder temp_;
    std::string output_ = temp_.file("out.raw");
    SyncRecorder recorder_;
};

TEST_F(Playback, VolumeScalesTheOutputLinearly)
{
    const std::string path = save("tone.xm", write_xm(tone_module(10)));
    const std::vector<float> loud = trim_silence(play_through(path, 0, 100), 2);
    const std::vector<float> half = trim_silence(play_through(path, 0, 50), 2);
    const std::vector<float> muted = play_through(path, 0, 0);

    EXPECT_NEAR(loud.size() / 2 / rate, 1.0, 0.01);
    EXPECT_GT(rms(loud), 0.05);
    EXPECT_NEAR(rms(half) / rms(loud), 0.5, 0.005);
    EXPECT_NEAR(peak(half) / peak(loud), 0.5, 0.005);
    EXPECT_EQ(peak(muted), 0.0);
}

TEST_F(Playback, SetVolumeIsWhatGetVolumeReturns)
{
    init();
    EXPECT_EQ(BASSMOD_GetVolume(), 100u); // the library's own setting starts at full
    for (std::uint32_t v : {0u, 37u, 100u}) {
        EXPECT_TRUE(BASSMOD_SetVolume(v));
        EXPECT_EQ(BASSMOD_GetVolume(), v);
    }
    EXPECT_FALSE(BASSMOD_SetVolume(101));
    EXPECT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_PARAMETER);
    EXPECT_EQ(BASSMOD_GetVolume(), 100u);
}

TEST_F(Playback, PauseIsSilentAndPlayResumesWhereItStopped)
{
    const std::string path = save("melody.xm", write_xm(melody_module(20)));
    const std::vector<float> reference = trim_silence(play_through(path, 0), 2);

    init();
    load(path, 0);
    ASSERT_TRUE(BASSMOD_MusicPlay());
    ASSERT_TRUE(wait_until([] { return (BASSMOD_MusicGetPosition() >> 16) >= 6; }));
    ASSERT_TRUE(BASSMOD_MusicPause());
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
    const std::uint32_t paused_at = BASSMOD_MusicGetPosition();
    std::this_thread::sleep_for(std::chrono::milliseconds(60)); // many buffers at the disk driver's pace
    EXPECT_EQ(BASSMOD_MusicGetPosition(), paused_at);
    ASSERT_TRUE(BASSMOD_MusicPlay());
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
    ASSERT_TRUE(wait_until([] { return BASSMOD_MusicIsActive() == 0; }));
    const std::vector<float> capture = finish();

    // Two stretches of music with silence between them: before and after the pause.
    const std::vector<Segment> parts = sound_segments(capture, 2, 4096);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_GT(parts[1].begin - parts[0].end, 4096u);
    std::vector<float> joined(capture.begin() + static_cast<std::ptrdiff_t>(parts[0].begin * 2),
        capture.begin() + static_cast<std::ptrdiff_t>(parts[0].end * 2));
    joined.insert(joined.end(), capture.begin() + static_cast<std::ptrdiff_t>(parts[1].begin * 2),
        capture.begin() + static_cast<std::ptrdiff_t>(parts[1].end * 2));
    // Together they are the music played without a pause, sample for sample.
    ASSERT_EQ(joined.size(), reference.size());
    EXPECT_EQ(joined, reference);
}

TEST_F(Playback, PlayWithoutMusicFailsHarmlessly)
{
    EXPECT_FALSE(BASSMOD_MusicLoad(0, "x.mod", 0, 0, 0)); // before BASSMOD_Init
    EXPECT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_NOT_INIT);
    init();
    BASSMOD_MusicFree();
    EXPECT_FALSE(BASSMOD_MusicPlay());
    EXPECT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_NO_MUSIC);
    EXPECT_FALSE(BASSMOD_MusicPause());
    EXPECT_FALSE(BASSMOD_MusicStop());
    EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
    EXPECT_EQ(BASSMOD_MusicGetPosition(), 0xFFFFFFFFu);
    EXPECT_EQ(BASSMOD_MusicGetLength(0), 0xFFFFFFFFu);
    EXPECT_FALSE(BASSMOD_MusicSetPosition(0));
    EXPECT_EQ(BASSMOD_MusicSetSync(BASSMOD_SYNC_END, 0, record_sync, 0), 0u);
    EXPECT_FALSE(BASSMOD_MusicRemoveSync(1));
    EXPECT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_HANDLE);
    BASSMOD_Free();
    BASSMOD_Free(); // twice is harmless
}

struct EndSyncCase {
    std::uint32_t init_flags;
    int expected_calls;
};

void PrintTo(const EndSyncCase& c, std::ostream* out) { *out << "init flags " << c.init_flags; }

class EndSync : public Playback, public ::testing::WithParamInterface<EndSyncCase> { };

TEST_P(EndSync, FiresAtTheEndOnTheAudioThreadUnlessSyncsAreDisabled)
{
    const std::string path = save("second.xm", write_xm(tone_module(10)));
    init(GetParam().init_flags);
    load(path, BASSMOD_MUSIC_RAMP_SOFT | BASSMOD_MUSIC_STOP_NOTES_ON_SEEK);
    ASSERT_NE(BASSMOD_MusicSetSync(BASSMOD_SYNC_END, 0, record_sync, 1234), 0u);
    play_to_end();
    // Let the output run on a little: a late or repeated sync would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::vector<float> capture = finish();

    ASSERT_EQ(recorder_.calls.load(), GetParam().expected_calls);
    if (GetParam().expected_calls > 0) {
        EXPECT_TRUE(recorder_.on_other_thread.load());
        EXPECT_EQ(recorder_.last_data.load(), 0u);
        EXPECT_EQ(recorder_.last_user.load(), 1234u);
        EXPECT_EQ(recorder_.active_inside.load(), 0u); // already ended, and no deadlock
    }
    // The module lasts one second, in both cases.
    const std::vector<Segment> parts = sound_segments(capture, 2, 4096);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NEAR(parts[0].length() / rate, 1.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, EndSync, ::testing::Values(EndSyncCase{32, 1}, EndSyncCase{32 | BASSMOD_INIT_NO_SYNCS, 0}));

// Many real modules end early: the last sample, or the last pattern and every
// sample, is cut short. They play to their end like complete ones; what is
// missing of a sample is silent.
struct CutCase {
    const char* what;
    bool mod;
    std::size_t cut_from_end; // bytes taken off the written module
    bool heard;               // part of the sample is left
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.what; }

class CutShort : public Playback, public ::testing::WithParamInterface<CutCase> { };

TEST_P(CutShort, PlaysThroughToItsEnd)
{
    const CutCase& c = GetParam();
    // Ten rows of 0.1 s, each striking a short unlooped sample (the module's
    // last 400 bytes) anew: each row is heard on its own.
    TestModule module = tone_module(10);
    module.samples[0].loop = false;
    module.samples[0].length = 400;
    for (int row = 0; row < 10; ++row) {
        module.patterns[0].at(row, 0).note = 49;
        module.patterns[0].at(row, 0).instrument = 1;
    }
    std::vector<std::uint8_t> bytes = c.mod ? write_mod(module) : write_xm(module);
    bytes.resize(bytes.size() - c.cut_from_end);
    const std::string path = save(c.mod ? "cut.mod" : "cut.xm", bytes);
    init();
    load(path, BASSMOD_MUSIC_RAMP_SOFT);
    EXPECT_EQ(BASSMOD_MusicGetLength(0), 1u);
    ASSERT_NE(BASSMOD_MusicSetSync(BASSMOD_SYNC_END, 0, record_sync, 5), 0u);
    play_to_end();
    const std::vector<float> capture = finish();

    EXPECT_EQ(recorder_.calls.load(), 1);
    if (c.heard) {
        // Every row is heard, the last one 0.9 s after the first.
        const std::vector<Segment> rows = sound_segments(capture, 2, 1000);
        ASSERT_EQ(rows.size(), 10u);
        EXPECT_NEAR((rows.back().begin - rows.front().begin) / rate, 0.9, 0.01);
    } else {
        EXPECT_EQ(peak(capture), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, CutShort,
    ::testing::Values(CutCase{"MOD, half its sample", true, 200, true},
        CutCase{"XM, half its sample", false, 200, true}, CutCase{"MOD, all of its sample", true, 400, false},
        CutCase{"XM, all of its sample", false, 400, false}));

TEST_F(Playback, LoopFlagPlaysOnAndReportsEachLoop)
{
    const std::string path = save("second.xm", write_xm(tone_module(10)));
    init();
    load(path, BASSMOD_MUSIC_LOOP);
    ASSERT_NE(BASSMOD_MusicSetSync(BASSMOD_SYNC_END, 0, record_sync, 7), 0u);
    ASSERT_TRUE(BASSMOD_MusicPlay());
    ASSERT_TRUE(wait_until([this] { return recorder_.calls.load() >= 2; }));
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
    EXPECT_EQ(recorder_.last_data.load(), 1u);
    EXPECT_NE(recorder_.active_inside.load(), 0u);
    const std::vector<float> capture = finish();

    // One unbroken stretch of music, longer than two rounds of the song.
    const std::vector<Segment> parts = sound_segments(capture, 2, 4096);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_GT(parts[0].length() / rate, 2.0);
}

TEST_F(Playback, SecondInitReopensTheOutputWithEightBitAndMono)
{
    // A tone panned hard left: in stereo the right channel stays silent.
    TestModule m = tone_module(10);
    m.samples[0].panning = 0;
    const std::string path = save("left.xm", write_xm(m));
    const double expected_cycle = rate / (xm_note_rate(49) / 32.0);

    struct Case {
        std::uint32_t flags;
        bool eight_bit;
        int channels;
    };
    const Case cases[] = {{0, false, 2}, {BASSMOD_INIT_8BIT, true, 2}, {BASSMOD_INIT_MONO, false, 1},
        {BASSMOD_INIT_8BIT | BASSMOD_INIT_MONO, true, 1}};
    std::vector<std::string> files;
    for (const Case& c : cases) {
        files.push_back(temp_.file("out" + std::to_string(c.flags) + ".raw"));
        use_disk_output(files.back()); // read by SDL when the output opens
        init(32 | c.flags);            // the second and later calls reopen the output
        load(path, 0);
        play_to_end();
    }
    BASSMOD_Free();

    double stereo_peak = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("flags " + std::to_string(cases[i].flags));
        // Read in the format the flags ask for, the music must come out right:
        // a tone of the expected pitch and length at the expected level.
        const std::vector<float> samples =
            trim_silence(decode_samples(read_file(files[i]), cases[i].eight_bit), cases[i].channels);
        const std::vector<float> left = channel_of(samples, cases[i].channels, 0);
        EXPECT_NEAR(frames_per_cycle(left), expected_cycle, expected_cycle * 0.02);
        EXPECT_NEAR(left.size() / rate, 1.0, 0.01);
        const double precision = cases[i].eight_bit ? 1.0 / 128 : 1.0 / 32768;
        if (i == 0)
            stereo_peak = peak(left);
        ASSERT_GT(stereo_peak, 0.1);
        if (cases[i].channels == 2) {
            EXPECT_EQ(peak(channel_of(samples, 2, 1)), 0.0);
            EXPECT_NEAR(peak(left), stereo_peak, precision);
        } else {
            EXPECT_NEAR(peak(left), stereo_peak / 2, precision); // (left + silent right) / 2
        }
    }
}

TEST_F(Playback, SetPositionContinuesFromThatOrder)
{
    // Order 0 plays C-4, order 1 plays C-5 (twice the frequency).
    TestModule m = tone_module(10);
    m.add_pattern().at(0, 0) = TestCell{61, 1};
    m.patterns[1].at(9, 1).effect = 'D';
    m.orders = {0, 1};
    const std::string path = save("two.xm", write_xm(m));

    init();
    load(path, 0);
    EXPECT_EQ(BASSMOD_MusicGetLength(0), 2u);
    EXPECT_EQ(BASSMOD_MusicGetPosition(), 0u);
    EXPECT_FALSE(BASSMOD_MusicSetPosition(2));
    EXPECT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_POSITION);
    EXPECT_FALSE(BASSMOD_MusicSetPosition(1 | (64u << 16)));
    ASSERT_TRUE(BASSMOD_MusicSetPosition(1));
    EXPECT_EQ(BASSMOD_MusicGetPosition(), 1u);
    play_to_end();
    const std::vector<float> music = trim_silence(finish(), 2);

    const double expected_cycle = rate / (xm_note_rate(61) / 32.0);
    EXPECT_NEAR(frames_per_cycle(channel_of(music, 2, 0)), expected_cycle, expected_cycle * 0.02);
    EXPECT_NEAR(music.size() / 2 / rate, 1.0, 0.01); // only order 1 played
}

TEST_F(Playback, TimeCallsTellAndSetTheTimeByRows)
{
    // Two orders: a pattern broken off after 20 rows, then one of 40 (10 rows per second).
    TestModule m = tone_module(20);
    m.add_pattern(40).at(0, 0) = TestCell{61, 1};
    m.orders = {0, 1};
    const std::string path = save("two.xm", write_xm(m));

    init();
    EXPECT_EQ(BASSMOD_MusicGetTime(), 0xFFFFFFFFu);
    EXPECT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_NO_MUSIC);
    EXPECT_FALSE(BASSMOD_MusicSetTime(0));
    EXPECT_EQ(BASSMOD_MusicGetOrderRows(0), 0xFFFFFFFFu);
    load(path, 0);
    EXPECT_EQ(BASSMOD_MusicGetOrderRows(0), 64u); // the pattern's rows, though a break ends it early
    EXPECT_EQ(BASSMOD_MusicGetOrderRows(1), 40u);
    EXPECT_EQ(BASSMOD_MusicGetOrderRows(2), 0xFFFFFFFFu);
    EXPECT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_POSITION);
    EXPECT_EQ(BASSMOD_MusicGetTime(), 0u);
    EXPECT_EQ(BASSMOD_MusicGetLength(1), 6000u);

    // To the nearest row: 2.54 s is row 5 of order 1 (2.5 s), 2.56 s row 6 (2.6 s).
    const struct {
        std::uint32_t ms;
        std::uint32_t position; // order | row << 16
        std::uint32_t time;
    } seeks[] = {
        {2540, 1 | (5u << 16), 2500},
        {2560, 1 | (6u << 16), 2600},
        {1000, 0 | (10u << 16), 1000},
        {1949, 0 | (19u << 16), 1900},
        {1951, 1, 2000},
        {0, 0, 0},
        {30, 0, 0},
        {6000, 1 | (39u << 16), 5900},
    };
    for (const auto& s : seeks) {
        ASSERT_TRUE(BASSMOD_MusicSetTime(s.ms)) << s.ms;
        EXPECT_EQ(BASSMOD_MusicGetPosition(), s.position) << s.ms;
        EXPECT_EQ(BASSMOD_MusicGetTime(), s.time) << s.ms;
    }
    EXPECT_FALSE(BASSMOD_MusicSetTime(6100));
    EXPECT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_POSITION);

    // Playing, the time moves on within the row; paused, it stands.
    ASSERT_TRUE(BASSMOD_MusicSetTime(3000));
    ASSERT_TRUE(BASSMOD_MusicPlay());
    ASSERT_TRUE(wait_until([] { return BASSMOD_MusicGetTime() >= 3400; }));
    ASSERT_TRUE(BASSMOD_MusicPause());
    const std::uint32_t paused_at = BASSMOD_MusicGetTime();
    EXPECT_NE(paused_at % 100, 0u) << "only whole rows";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(BASSMOD_MusicGetTime(), paused_at);
    BASSMOD_Free();

    // What plays after a seek: the last 3 s of the song (a fresh output: the
    // pause above wrote silence into the old one).
    init();
    load(path, 0);
    ASSERT_TRUE(BASSMOD_MusicSetTime(3000));
    play_to_end();
    const std::vector<float> music = trim_silence(finish(), 2);
    EXPECT_NEAR(music.size() / 2 / rate, 3.0, 0.05);
}

TEST_F(Playback, RemoveSyncWaitsForARunningSyncProcedure)
{
    static std::atomic<bool> inside{false};
    static std::atomic<int> calls{0};
    auto slow = [](std::uint32_t, std::uint32_t, std::uint32_t) {
        inside = true;
        ++calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        inside = false;
    };
    const std::string path = save("short.xm", write_xm(tone_module(2)));
    init();
    load(path, BASSMOD_MUSIC_LOOP);
    const std::uint32_t sync = BASSMOD_MusicSetSync(BASSMOD_SYNC_END, 0, slow, 0);
    ASSERT_NE(sync, 0u);
    ASSERT_TRUE(BASSMOD_MusicPlay());
    ASSERT_TRUE(wait_until([] { return inside.load(); }));
    ASSERT_TRUE(BASSMOD_MusicRemoveSync(sync));
    EXPECT_FALSE(inside.load());
    const int calls_after_removal = calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // several more loops
    EXPECT_EQ(calls.load(), calls_after_removal);
    EXPECT_NE(BASSMOD_MusicIsActive(), 0u);
}

TEST_F(Playback, PositionSyncFiresWhenThePositionIsReached)
{
    const std::string path = save("tone.xm", write_xm(tone_module(10)));
    init();
    load(path, 0);
    ASSERT_NE(BASSMOD_MusicSetSync(BASSMOD_SYNC_POSITION, 0 | (5u << 16), record_sync, 5), 0u);
    play_to_end();
    EXPECT_EQ(recorder_.calls.load(), 1);
    EXPECT_EQ(recorder_.last_data.load(), 0u | (5u << 16));
    EXPECT_EQ(recorder_.last_user.load(), 5u);
}

TEST_F(Playback, CallsFromManyThreadsWhilePlayingNeitherCrashNorDeadlock)
{
    const std::string a = save("a.xm", write_xm(tone_module(3)));
    const std::string b = save("b.mod", write_mod(tone_module(4)));
    init();
    load(a, BASSMOD_MUSIC_LOOP);
    ASSERT_TRUE(BASSMOD_MusicPlay());
    std::atomic<bool> stop{false};
    // A sync that calls back into the library, removing and setting syncs.
    static auto reenter = [](std::uint32_t handle, std::uint32_t, std::uint32_t) {
        BASSMOD_MusicRemoveSync(handle);
        BASSMOD_MusicGetPosition();
        BASSMOD_SetVolume(BASSMOD_GetVolume());
    };
    std::thread loader([&] {
        for (int i = 0; !stop; ++i) {
            BASSMOD_MusicLoad(0, (i % 2 ? a : b).c_str(), 0, 0, BASSMOD_MUSIC_LOOP);
            BASSMOD_MusicSetSync(BASSMOD_SYNC_END, 0, reenter, 0);
            BASSMOD_MusicSetSync(BASSMOD_SYNC_POSITION, 1u << 16, reenter, 0);
            BASSMOD_MusicPlay();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            if (i % 5 == 0)
                BASSMOD_MusicFree();
        }
    });
    std::thread poker([&] {
        for (int i = 0; !stop; ++i) {
            BASSMOD_MusicGetPosition();
            BASSMOD_MusicIsActive();
            BASSMOD_SetVolume(static_cast<std::uint32_t>(i % 101));
            if (i % 7 == 0)
                BASSMOD_MusicPause();
            if (i % 11 == 0)
                BASSMOD_MusicSetPosition(0);
            BASSMOD_MusicPlay();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    stop = true;
    loader.join();
    poker.join();
    BASSMOD_Free();
    SUCCEED();
}

} // namespace
