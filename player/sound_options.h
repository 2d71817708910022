#pragma once
// The sound settings' twelve options and the library's flag words: options 1 to 3
// are output options (init_flags), 4 to 12 playback options (music_flags). Pure
// functions; any thread; none throws.
#include <array>
#include <cstdint>

namespace quiltmark {

// The bit of each option, in the dialog's order. Options 7 and 8 are 32 and 16.
inline constexpr std::array<std::uint32_t, 3> kInitOptionBits = {1, 2, 16};
inline constexpr std::array<std::uint32_t, 9> kMusicOptionBits = {1, 2, 4, 32, 16, 256, 512, 1024, 2048};
// Always part of init_flags; no option shows it.
inline constexpr std::uint32_t kInitAlwaysBit = 32;

using SoundOptionChecks = std::array<bool, kInitOptionBits.size() + kMusicOptionBits.size()>;

struct SoundFlags {
    std::uint32_t init = 0;  // init_flags
    std::uint32_t music = 0; // music_flags
};

// The check marks the flags give: an option is checked when all of its bit is set.
SoundOptionChecks checks_from_flags(SoundFlags flags);
// The flags the check marks give: init_flags always with kInitAlwaysBit; bits of no
// option are dropped.
SoundFlags flags_from_checks(const SoundOptionChecks& checks);

} // namespace quiltmark
