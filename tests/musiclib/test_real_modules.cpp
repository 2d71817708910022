// Real modules nobody here wrote (Debian's heroes-sound-tracks, XM, and
// circuslinux-data, MOD): lengths and positions agree with libopenmpt's.
#include "musiclib/bassmod.h"
#include "tests/musiclib/audio_capture.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

namespace {

// Uses libopenmpt directly as the reference for what the BASSMOD calls report about the same
// files. The fixture collects the installed modules and opens the output; one test then compares
// lengths and seek limits without playing, and the other checks that positions polled during
// playback occur in a full reference rendering. Each test loads a file into the library, queries
// it and frees it before taking the next.
std::vector<std::string> real_modules()
{
    std::vector<std::string> files;
    for (const char* folder : {"/usr/share/games/heroes/mod", "/usr/share/games/circuslinux/data/music"}) {
        // With an error code a missing folder gives an empty iteration instead of an exception, so
        // the fixture can skip the tests.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".xm" || ext == ".mod")
                files.push_back(entry.path().string());
        }
    }
    // Directory order is unspecified; sorting makes the playing test pick the same files on every
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

std::unique_ptr<openmpt::module> open_directly(const std::string& path)
{
    const std::vector<std::uint8_t> bytes = read_file(path);
    std::ostringstream log;
    return std::make_unique<openmpt::module>(bytes, log);
}

class RealModules : public ::testing::Test {
protected:
    void SetUp() override
    {
        files_ = real_modules();
        // The skip leaves SetUp before BASSMOD_Init, yet TearDown still runs and calls
        // BASSMOD_Free without an open output.
        if (files_.size() < 2)
            GTEST_SKIP() << "the packages heroes-sound-tracks and circuslinux-data are not installed";
        // Has to come before BASSMOD_Init, because SDL reads the output settings when the device
        // opens.
        use_disk_output(temp_.file("out.raw"));
        ASSERT_TRUE(BASSMOD_Init(-1, 44100, 32));
    }
    void TearDown() override { BASSMOD_Free(); }

    TempFolder temp_;
    std::vector<std::string> files_;
};

TEST_F(RealModules, LengthsAndSetPositionsAgreeWithLibopenmpt)
{
    for (const std::string& file : files_) {
        SCOPED_TRACE(file);
        const auto reference = open_directly(file);
        ASSERT_TRUE(BASSMOD_MusicLoad(0, file.c_str(), 0, 0, 258)) << BASSMOD_ErrorGetCode();
        const std::int32_t orders = reference->get_num_orders();
        EXPECT_EQ(BASSMOD_MusicGetLength(0), static_cast<std::uint32_t>(orders));
        // The library answers in whole milliseconds, hence the tolerance of 1.
        EXPECT_NEAR(BASSMOD_MusicGetLength(1), reference->get_duration_seconds() * 1000.0, 1.0);
        // First, middle and last order: 0, 4 and 8 for nine orders. A song with a single order
        // just tests order 0 three times.
        for (const std::int32_t order : {0, orders / 2, orders - 1}) {
            const std::int32_t pattern = reference->get_order_pattern(order);
            // An order list may hold skip and stop markers or name patterns the module lacks;
            // these have no rows to seek to.
            if (pattern < 0 || pattern >= reference->get_num_patterns())
                continue;
            // Rows count from 0, so a pattern of 64 rows accepts row 63 and must refuse row 64.
            // For order 4, row 63 is 4 | 63 << 16.
            const std::int32_t last_row = reference->get_pattern_num_rows(pattern) - 1;
            EXPECT_TRUE(BASSMOD_MusicSetPosition(static_cast<std::uint32_t>(order)));
            EXPECT_EQ(BASSMOD_MusicGetPosition(), static_cast<std::uint32_t>(order));
            const std::uint32_t at_last_row =
                static_cast<std::uint32_t>(order) | static_cast<std::uint32_t>(last_row) << 16;
            EXPECT_TRUE(BASSMOD_MusicSetPosition(at_last_row));
            EXPECT_EQ(BASSMOD_MusicGetPosition(), at_last_row);
            EXPECT_FALSE(BASSMOD_MusicSetPosition(
                static_cast<std::uint32_t>(order) | static_cast<std::uint32_t>(last_row + 1) << 16));
        }
        EXPECT_FALSE(BASSMOD_MusicSetPosition(static_cast<std::uint32_t>(orders)));
        BASSMOD_MusicFree();
    }
}

TEST_F(RealModules, PositionsWhilePlayingAreOnesLibopenmptPlays)
{
    // One XM and one MOD, each started from its middle order.
    std::vector<std::string> picked;
    for (const char* ext : {".xm", ".mod"}) {
        const auto it = std::find_if(files_.begin(), files_.end(),
            [ext](const std::string& f) { return std::filesystem::path(f).extension() == ext; });
        if (it != files_.end())
            picked.push_back(*it);
    }
    for (const std::string& file : picked) {
        SCOPED_TRACE(file);
        // Every (order, row) libopenmpt plays, rendering the whole song.
        const auto reference = open_directly(file);
        // Makes the read return 0 at the song's end, which is what ends the loop below.
        reference->ctl_set_text("play.at_end", "stop");
        std::set<std::pair<std::int32_t, std::int32_t>> played;
        // Room for 256 stereo frames, about 5.8 ms. At 20 ms per tick even a one-tick row spans
        // several reads, so the position noted after each read does not step over it.
        std::vector<float> buffer(2 * 256);
        while (reference->read_interleaved_stereo(44100, 256, buffer.data()) > 0)
            played.emplace(reference->get_current_order(), reference->get_current_row());

        ASSERT_TRUE(BASSMOD_MusicLoad(0, file.c_str(), 0, 0, 0));
        const std::uint32_t middle = BASSMOD_MusicGetLength(0) / 2;
        ASSERT_TRUE(BASSMOD_MusicSetPosition(middle));
        ASSERT_TRUE(BASSMOD_MusicPlay());
        std::vector<std::uint32_t> seen;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        while (std::chrono::steady_clock::now() < until) {
            seen.push_back(BASSMOD_MusicGetPosition());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(seen.empty());
        // The low half of a position is the order. Right after the start playback must still be in
        // the order it was sent to.
        EXPECT_EQ(seen.front() & 0xFFFF, middle);
        std::set<std::uint32_t> distinct(seen.begin(), seen.end());
        // Rows of 120 ms would give at most three positions in 150 ms of real time; the check
        // relies on the disk driver running faster than that.
        EXPECT_GT(distinct.size(), 3u); // it moved on
        for (const std::uint32_t position : distinct) {
            const std::pair<std::int32_t, std::int32_t> at{
                static_cast<std::int32_t>(position & 0xFFFF), static_cast<std::int32_t>(position >> 16)};
            // The seek enters the middle order at row 0, but the song played from its beginning
            // may jump over that row, for example by a pattern break into a later one. Only this
            // position is excused.
            const bool start = at.first == static_cast<std::int32_t>(middle) && at.second == 0;
            EXPECT_TRUE(played.count(at) > 0 || start) << "order " << at.first << " row " << at.second;
        }
        BASSMOD_MusicFree();
    }
}

} // namespace
