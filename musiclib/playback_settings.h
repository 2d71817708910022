#pragma once
// How the music flags (BASSMOD_MUSIC_* in bassmod.h) map onto libopenmpt's
// render parameters and ctls, plus the effects the library adds itself
// (surround, stopping at a backward jump). Plain data and functions; the
// caller serialises access to the module.
#include <cstdint>

namespace openmpt {
class module_ext;
}

namespace quiltmark {

enum class Surround {
    none,
    invert_right,      // R' = -R
    inverted_crossfeed // L' = L - R/2, R' = R - L/2
};

struct PlaybackSettings {
    int ramping_strength = 0;            // RENDER_VOLUMERAMPING_STRENGTH: 0 off, -1 default, 1..10 softer
    int interpolation_filter_length = 8; // RENDER_INTERPOLATIONFILTER_LENGTH: 1, 2, 4 or 8 taps
    bool emulate_amiga = false;          // "render.resampler.emulate_amiga"
    bool amiga_a500 = false;             // "render.resampler.emulate_amiga_type": "a500", else "auto"
    bool loop = false;                   // "play.at_end": "continue", else "stop"
    bool stop_notes_on_seek = false;     // stop every note after a position change
    bool sync_samples_on_seek = true;    // "seek.sync_samples" (the opposite of the above)
    Surround surround = Surround::none;  // applied when converting to the output format
    bool stop_on_backjump = false;       // checked by the renderer after each chunk

    bool operator==(const PlaybackSettings&) const = default;
};

// The settings for a music flag word. Unknown bits are ignored.
PlaybackSettings playback_settings(std::uint32_t music_flags);

// Sets the module's render parameters and ctls to `settings` (and its repeat
// count to 0: looping is done through "play.at_end"; no dither). Throws what libopenmpt
// throws (openmpt::exception) - only for a module that lacks a ctl.
void apply_playback_settings(openmpt::module_ext& module, const PlaybackSettings& settings);

} // namespace quiltmark
