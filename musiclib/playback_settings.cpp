/*
 * Works in two steps: the flag word is decoded into a plain struct without touching a module, and
 * that struct is then written to libopenmpt. Surround and the two stop settings are not passed on
 * to the module; they are left for other code to act on.
 */
#include "musiclib/playback_settings.h"

#include "musiclib/bassmod.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

namespace quiltmark {

PlaybackSettings playback_settings(std::uint32_t flags)
{
    PlaybackSettings s;
    // The softer ramp wins when both flags are set; with neither, ramping is off.
    if (flags & BASSMOD_MUSIC_RAMP_SOFT)
        s.ramping_strength = 5;
    else if (flags & BASSMOD_MUSIC_RAMP)
        s.ramping_strength = -1;
    else
        s.ramping_strength = 0;

    // PT1 wins over FT2. With neither, the struct's default of 8 taps stays.
    if (flags & BASSMOD_MUSIC_PT1) {
        s.emulate_amiga = true;
        s.amiga_a500 = true;
        s.interpolation_filter_length = 1;
    } else if (flags & BASSMOD_MUSIC_FT2) {
        s.interpolation_filter_length = 2;
    }

    s.loop = (flags & BASSMOD_MUSIC_LOOP) != 0;
    s.stop_notes_on_seek = (flags & BASSMOD_MUSIC_STOP_NOTES_ON_SEEK) != 0;
    s.sync_samples_on_seek = !s.stop_notes_on_seek;

    if (flags & BASSMOD_MUSIC_SURROUND2)
        s.surround = Surround::inverted_crossfeed;
    else if (flags & BASSMOD_MUSIC_SURROUND1)
        s.surround = Surround::invert_right;

    s.stop_on_backjump = (flags & BASSMOD_MUSIC_STOP_ON_BACKJUMP) != 0;
    return s;
}

void apply_playback_settings(openmpt::module_ext& module, const PlaybackSettings& s)
{
    // Values are written even when they are defaults, so applying new settings to a module also
    // undoes earlier ones, such as "a500" going back to "auto".
    module.set_render_param(openmpt::module::RENDER_VOLUMERAMPING_STRENGTH, s.ramping_strength);
    module.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, s.interpolation_filter_length);
    module.ctl_set_boolean("render.resampler.emulate_amiga", s.emulate_amiga);
    module.ctl_set_text("render.resampler.emulate_amiga_type", s.amiga_a500 ? "a500" : "auto");
    module.ctl_set_text("play.at_end", s.loop ? "continue" : "stop");
    module.ctl_set_boolean("seek.sync_samples", s.sync_samples_on_seek);
    module.ctl_set_integer("dither", 0); // no noise added: the same music renders the same samples
    module.set_repeat_count(0);
}

} // namespace quiltmark
