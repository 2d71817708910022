// The sound options' mapping onto the library's flag words, without a window.
#include "player/sound_options.h"

#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// Options count from 1 but the array from 0, so option 1 sets index 0. at() throws for an option
// past the end, and for 0, whose index wraps to a huge value.
SoundOptionChecks only(std::size_t option)
{
    SoundOptionChecks checks{};
    checks.at(option - 1) = true;
    return checks;
}

SoundOptionChecks all(bool value)
{
    SoundOptionChecks checks{};
    checks.fill(value);
    return checks;
}

} // namespace

TEST(SoundOptions, EachOptionHasItsBit)
{
    struct Case {
        std::size_t option;
        std::uint32_t init;
        std::uint32_t music;
    };
    // Every row expects 32 in init, even where the option belongs to music. Option 3 gives 32 | 16
    // = 48 and no music bit, option 4 leaves init at 32 and sets music to 1.
    const Case cases[] = {{1, 32 | 1, 0}, {2, 32 | 2, 0}, {3, 32 | 16, 0}, {4, 32, 1}, {5, 32, 2}, {6, 32, 4},
        {7, 32, 32}, {8, 32, 16}, {9, 32, 256}, {10, 32, 512}, {11, 32, 1024}, {12, 32, 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE("option " + std::to_string(c.option));
        const SoundFlags flags = flags_from_checks(only(c.option));
        EXPECT_EQ(flags.init, c.init);
        EXPECT_EQ(flags.music, c.music);
        // And back: the flag words check exactly that option.
        EXPECT_EQ(checks_from_flags(flags), only(c.option));
    }
}

TEST(SoundOptions, AllAndNone)
{
    const SoundFlags every = flags_from_checks(all(true));
    // 51 is 32 + 16 + 2 + 1, and 3895 is the sum of the nine music bits in the table above.
    EXPECT_EQ(every.init, 51u);
    EXPECT_EQ(every.music, 3895u);
    const SoundFlags none = flags_from_checks(all(false));
    EXPECT_EQ(none.init, 32u);
    EXPECT_EQ(none.music, 0u);
}

TEST(SoundOptions, StartValuesCheckOptions5And9)
{
    SoundOptionChecks expected{};
    // 258 is 256 + 2, the bits of options 9 and 5, found at indexes 8 and 4.
    expected[4] = expected[8] = true;
    EXPECT_EQ(checks_from_flags({32, 258}), expected);
}

TEST(SoundOptions, BitsOfNoOptionAreDropped)
{
    const SoundOptionChecks checks = checks_from_flags({0xFFFFFFFFu, 0xFFFFFFFFu});
    EXPECT_EQ(checks, all(true));
    const SoundFlags flags = flags_from_checks(checks);
    EXPECT_EQ(flags.init, 51u);
    EXPECT_EQ(flags.music, 3895u);
    // 32 alone in init_flags shows as no option.
    EXPECT_EQ(checks_from_flags({32, 0}), all(false));
}
