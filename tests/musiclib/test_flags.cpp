// Every music flag changes what the library renders (through the real library
// and SDL's disk driver). Looping has its own test in test_playback.cpp.
#include "musiclib/bassmod.h"
#include "tests/musiclib/audio_capture.h"
#include "tests/support/module_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

constexpr double rate = 44100.0;

enum class Fixture { steps_xm, tone_mod, tone_xm, backward_jump_xm };

// XM, 10 rows per second: the note and its volume change on every row, so
// ramping has sudden steps to soften.
TestModule volume_steps_module()
{
    TestModule m = tone_module(10);
    for (int r = 0; r < 10; ++r) {
        TestCell& c = m.patterns[0].at(r, 0);
        c = TestCell{49 + (r % 3) * 4, 1, r % 2 ? 12 : 64};
    }
    return m;
}

std::vector<std::uint8_t> fixture_bytes(Fixture f)
{
    switch (f) {
    case Fixture::steps_xm:
        return write_xm(volume_steps_module());
    case Fixture::tone_mod:
        return write_mod(tone_module(10));
    case Fixture::tone_xm:
        return write_xm(tone_module(10));
    case Fixture::backward_jump_xm:
        return write_xm(backward_jump_module());
    }
    return {};
}

class Flags : public ::testing::Test {
protected:
    void SetUp() override { use_disk_output(output_); }
    void TearDown() override { BASSMOD_Free(); }

    // The music of `fixture` played through with `flags`, 16-bit stereo,
    // without the silence around it.
    std::vector<float> render(Fixture fixture, std::uint32_t flags)
    {
        const std::string path = temp_.file("fixture");
        save_file(path, fixture_bytes(fixture));
        EXPECT_TRUE(BASSMOD_Init(-1, 44100, 32));
        EXPECT_TRUE(BASSMOD_MusicLoad(0, path.c_str(), 0, 0, flags)) << BASSMOD_ErrorGetCode();
        EXPECT_TRUE(BASSMOD_MusicPlay());
        EXPECT_TRUE(wait_until([] { return BASSMOD_MusicIsActive() == 0; }));
        BASSMOD_Free();
        return trim_silence(decode_samples(read_file(output_), false), 2);
    }

    TempFolder temp_;
    std::string output_ = temp_.file("out.raw");
};

struct FlagCase {
    const char* name;
    std::uint32_t flag;
    Fixture fixture;
};

void PrintTo(const FlagCase& c, std::ostream* out) { *out << c.name; }

class FlagChangesOutput : public Flags, public ::testing::WithParamInterface<FlagCase> { };

TEST_P(FlagChangesOutput, ComparedWithTheFlagOff)
{
    const std::vector<float> off = render(GetParam().fixture, 0);
    const std::vector<float> off_again = render(GetParam().fixture, 0);
    const std::vector<float> on = render(GetParam().fixture, GetParam().flag);
    ASSERT_FALSE(off.empty());
    ASSERT_FALSE(on.empty());
    EXPECT_EQ(off, off_again); // rendering is repeatable, so a difference is the flag's
    EXPECT_NE(on, off);
}

INSTANTIATE_TEST_SUITE_P(MusicFlags, FlagChangesOutput,
    ::testing::Values(FlagCase{"normal_ramping", BASSMOD_MUSIC_RAMP, Fixture::steps_xm},
        FlagCase{"sensitive_ramping", BASSMOD_MUSIC_RAMP_SOFT, Fixture::steps_xm},
        FlagCase{"fasttracker2_mod", BASSMOD_MUSIC_FT2, Fixture::tone_mod},
        FlagCase{"fasttracker2_xm", BASSMOD_MUSIC_FT2, Fixture::tone_xm},
        FlagCase{"protracker1_mod", BASSMOD_MUSIC_PT1, Fixture::tone_mod},
        FlagCase{"protracker1_xm", BASSMOD_MUSIC_PT1, Fixture::tone_xm},
        FlagCase{"surround1", BASSMOD_MUSIC_SURROUND1, Fixture::tone_xm},
        FlagCase{"surround2", BASSMOD_MUSIC_SURROUND2, Fixture::tone_xm},
        FlagCase{"stop_on_backward_jump", BASSMOD_MUSIC_STOP_ON_BACKJUMP, Fixture::backward_jump_xm}),
    [](const ::testing::TestParamInfo<FlagCase>& info) { return std::string(info.param.name); });

TEST_F(Flags, RampingKindsDifferFromEachOther)
{
    EXPECT_NE(render(Fixture::steps_xm, BASSMOD_MUSIC_RAMP), render(Fixture::steps_xm, BASSMOD_MUSIC_RAMP_SOFT));
}

TEST_F(Flags, FastTrackerAndProTrackerStylesDiffer)
{
    EXPECT_NE(render(Fixture::tone_mod, BASSMOD_MUSIC_FT2), render(Fixture::tone_mod, BASSMOD_MUSIC_PT1));
    EXPECT_NE(render(Fixture::tone_xm, BASSMOD_MUSIC_FT2), render(Fixture::tone_xm, BASSMOD_MUSIC_PT1));
}

TEST_F(Flags, SurroundKindsMixTheChannelsAsDocumented)
{
    // A centred tone: left and right are equal without surround.
    const std::vector<float> plain = render(Fixture::tone_xm, 0);
    const std::vector<float> one = render(Fixture::tone_xm, BASSMOD_MUSIC_SURROUND1);
    const std::vector<float> two = render(Fixture::tone_xm, BASSMOD_MUSIC_SURROUND2);
    ASSERT_EQ(channel_of(plain, 2, 0), channel_of(plain, 2, 1));
    ASSERT_EQ(one.size(), plain.size());
    ASSERT_EQ(two.size(), plain.size());
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < plain.size(); i += 2) {
        // Type 1: the right channel phase-inverted.
        mismatches += one[i] != plain[i] || one[i + 1] != -plain[i + 1];
        // Type 2: L - R/2 and R - L/2, half of the centred signal (to 1/32768).
        mismatches +=
            std::abs(two[i] - plain[i] / 2) > 1.5f / 32768 || std::abs(two[i + 1] - plain[i + 1] / 2) > 1.5f / 32768;
    }
    EXPECT_EQ(mismatches, 0u);
}

TEST_F(Flags, StopOnBackwardJumpEndsTheMusicAtTheJump)
{
    // Played through: 0.1 s + 1 s + 1 s. Stopped at the backward jump: 1.1 s.
    EXPECT_NEAR(render(Fixture::backward_jump_xm, 0).size() / 2 / rate, 2.1, 0.02);
    EXPECT_NEAR(render(Fixture::backward_jump_xm, BASSMOD_MUSIC_STOP_ON_BACKJUMP).size() / 2 / rate, 1.1, 0.02);
}

TEST_F(Flags, StopNotesOnPositionChange)
{
    // Order 0 holds one note for 64 rows; order 1 has no notes and ends after
    // 10 rows. Seeking from order 0 to order 1 either stops the note (flag on)
    // or keeps the note that sounds there when played through (flag off).
    TestModule m = tone_module(64);
    m.add_pattern().at(9, 1).effect = 'D';
    m.orders = {0, 1};
    const std::string path = temp_.file("held.xm");
    save_file(path, write_xm(m));

    for (const std::uint32_t flags : {0u, BASSMOD_MUSIC_STOP_NOTES_ON_SEEK}) {
        SCOPED_TRACE(flags);
        ASSERT_TRUE(BASSMOD_Init(-1, 44100, 32));
        ASSERT_TRUE(BASSMOD_MusicLoad(0, path.c_str(), 0, 0, flags));
        ASSERT_TRUE(BASSMOD_MusicPlay());
        ASSERT_TRUE(wait_until([] { return (BASSMOD_MusicGetPosition() >> 16) >= 3; }));
        ASSERT_TRUE(BASSMOD_MusicPause());
        ASSERT_TRUE(BASSMOD_MusicSetPosition(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(30)); // a silent gap
        ASSERT_TRUE(BASSMOD_MusicPlay());
        ASSERT_TRUE(wait_until([] { return BASSMOD_MusicIsActive() == 0; }));
        BASSMOD_Free();
        const std::vector<Segment> parts = sound_segments(decode_samples(read_file(output_), false), 2, 2048);
        if (flags == 0) {
            ASSERT_EQ(parts.size(), 2u);
            EXPECT_NEAR(parts[1].length() / rate, 1.0, 0.01);
        } else {
            EXPECT_EQ(parts.size(), 1u); // nothing sounds after the seek
        }
    }
}

} // namespace
