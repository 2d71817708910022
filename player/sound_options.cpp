/*
 * Translates between the check marks and the two flag words. One index runs over both bit tables,
 * output options first, and option_bit finds its bit for either direction.
 */
#include "player/sound_options.h"

namespace quiltmark {

namespace {

constexpr std::size_t kInitOptions = kInitOptionBits.size();

std::uint32_t option_bit(std::size_t option)
{
    // Index 6 is past the three output options, so it reads playback entry 3, which is 32.
    return option < kInitOptions ? kInitOptionBits[option] : kMusicOptionBits[option - kInitOptions];
}

} // namespace

SoundOptionChecks checks_from_flags(SoundFlags flags)
{
    SoundOptionChecks checks{};
    for (std::size_t i = 0; i < checks.size(); ++i) {
        const std::uint32_t word = i < kInitOptions ? flags.init : flags.music;
        checks[i] = (word & option_bit(i)) == option_bit(i);
    }
    return checks;
}

SoundFlags flags_from_checks(const SoundOptionChecks& checks)
{
    // Marks at indexes 0 and 6 give init 33 and music 32.
    SoundFlags flags{kInitAlwaysBit, 0};
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (!checks[i])
            continue;
        (i < kInitOptions ? flags.init : flags.music) |= option_bit(i);
    }
    return flags;
}

} // namespace quiltmark
