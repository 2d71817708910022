// The music calls of the engine (user threads).
#include "musiclib/engine.h"

#include "musiclib/engine_internal.h"
#include "musiclib/module_file.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <algorithm>
#include <new>

namespace quiltmark {

namespace {

constexpr int max_channels = 256; // every channel libopenmpt mixes, background ones included

} // namespace

// Reading and parsing run without a lock, so the current music plays on meanwhile. The new module
// is set up completely while only this thread can reach it, then swapped in under the locks. A
// failure before the swap leaves the old music, its syncs and its state as they were.
int Engine::music_load(int mem, const void* file, std::uint32_t offset, std::uint32_t length, std::uint32_t flags)
{
    {
        std::lock_guard lock(lock_);
        if (!initialised_)
            return fail(BASSMOD_ERROR_NOT_INIT, 0);
    }
    if (file == nullptr)
        return fail(BASSMOD_ERROR_PARAMETER, 0);

    // A module prepared ahead from the same file is taken as it is.
    std::unique_ptr<openmpt::module_ext> module;
    // Only a whole file given by name can match a prepared one; a memory block or a part of a file
    // is read afresh.
    if (!mem && offset == 0 && length == 0)
        module = preparation_.take(static_cast<const char*>(file));
    if (!module) {
        const int error = read_and_parse_module(mem, file, offset, length, module);
        if (error != BASSMOD_OK)
            return fail(error, 0);
    }

    const PlaybackSettings settings = playback_settings(flags);
    openmpt::ext::interactive* interactive = nullptr;
    try {
        apply_playback_settings(*module, settings);
        // The pointer belongs to the module, so interactive_ and music_ have to change together;
        // stop_all_notes copes with null.
        interactive = static_cast<openmpt::ext::interactive*>(module->get_interface(openmpt::ext::interactive_id));
        if (module->get_num_orders() <= 0)
            return fail(BASSMOD_ERROR_FORMAT, 0);
    } catch (const std::bad_alloc&) {
        return fail(BASSMOD_ERROR_MEMORY, 0);
    } catch (...) {
        return fail(BASSMOD_ERROR_FORMAT, 0);
    }

    std::unique_ptr<openmpt::module_ext> old;
    {
        SyncCallGuard calls(*this);
        std::lock_guard lock(lock_);
        // Checked again because the output may have been freed during the parsing; the new module
        // is then dropped on return.
        if (!initialised_)
            return fail(BASSMOD_ERROR_NOT_INIT, 0);
        old = std::move(music_);
        music_ = std::move(module);
        interactive_ = interactive;
        settings_ = settings;
        amplify_ = 50;
        pan_separation_ = 100;
        position_scaler_ = 1;
        state_ = State::stopped;
        ended_ = false;
        syncs_.clear();
        reset_tracking(0, 0);
    }
    return ok(); // `old` is destroyed here, outside the locks
}

// Taking call_mutex_ first means no sync procedure is still running when the music leaves, unless
// the caller is inside one. The return value is moved out before the two locks are released. With
// no music loaded the result is null.
std::unique_ptr<openmpt::module_ext> Engine::detach_music()
{
    SyncCallGuard calls(*this);
    std::lock_guard lock(lock_);
    interactive_ = nullptr;
    syncs_.clear();
    state_ = State::stopped;
    ended_ = false;
    return std::move(music_);
}

void Engine::music_free()
{
    const std::unique_ptr<openmpt::module_ext> old = detach_music();
    t_error = BASSMOD_OK;
} // `old` is destroyed here, outside the locks

int Engine::music_prepare(const char* file)
{
    if (file == nullptr)
        return fail(BASSMOD_ERROR_PARAMETER, 0);
    preparation_.begin(file);
    return ok();
}

// Setting order_ and row_ to the target makes observe_position see no move after a seek: a
// backward seek is not taken for a backjump, and a position sync on the target row does not fire
// for it.
void Engine::reset_tracking(std::int32_t order, std::int32_t row)
{
    order_ = order;
    row_ = row;
    frames_in_row_ = 0;
    end_reported_ = false;
    after_loop_ = false;
    zero_reads_ = 0;
}

void Engine::stop_all_notes()
{
    if (!interactive_)
        return;
    for (int channel = 0; channel < max_channels; ++channel) {
        try {
            interactive_->stop_note(channel);
        } catch (...) {
            break; // beyond the channels this libopenmpt mixes
        }
    }
}

// Needs lock_ and loaded music. An order entry may be a marker instead of a pattern, so its number
// is checked before the row count is asked for.
bool Engine::position_valid(std::int32_t order, std::int32_t row) const
{
    if (order < 0 || order >= music_->get_num_orders())
        return false;
    const std::int32_t pattern = music_->get_order_pattern(order);
    if (pattern < 0 || pattern >= music_->get_num_patterns())
        return false;
    return row >= 0 && row < music_->get_pattern_num_rows(pattern);
}

// Expects a position that position_valid accepted. Clearing ended_ makes a later music_play start
// from here instead of from the beginning.
void Engine::seek(std::int32_t order, std::int32_t row)
{
    music_->set_position_order_row(order, row);
    if (settings_.stop_notes_on_seek)
        stop_all_notes();
    reset_tracking(order, row);
    ended_ = false;
}

void Engine::restart_from_beginning()
{
    music_->set_position_seconds(0.0);
    // The order is read back, since the first one that plays need not be order 0.
    reset_tracking(music_->get_current_order(), 0);
    ended_ = false;
}

int Engine::music_play()
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, 0);
    if (!initialised_)
        return fail(BASSMOD_ERROR_NOT_INIT, 0);
    if (state_ == State::playing)
        return ok();
    // Without ended_, play goes on from where a stop or pause left it.
    try {
        if (ended_)
            restart_from_beginning();
    } catch (...) {
        return fail(BASSMOD_ERROR_UNKNOWN, 0);
    }
    applied_gain_ = output_gain(volume_, amplify_); // starting from silence: no ramp
    state_ = State::playing;
    return ok();
}

int Engine::music_play_ex(std::uint32_t pos, std::int32_t flags, int reset)
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, 0);
    if (!initialised_)
        return fail(BASSMOD_ERROR_NOT_INIT, 0);
    // The low half of pos is the order and the high half the row: 0x00100002 is order 2, row 16.
    // The value no_position keeps the current place.
    const auto order = static_cast<std::int32_t>(pos & 0xFFFF);
    const auto row = static_cast<std::int32_t>(pos >> 16);
    try {
        // Tested before anything changes, so a refused position leaves settings and notes alone.
        if (pos != no_position && !position_valid(order, row))
            return fail(BASSMOD_ERROR_POSITION, 0);
        if (flags != -1) {
            // New settings come before the seek, which reads stop_notes_on_seek from them.
            settings_ = playback_settings(static_cast<std::uint32_t>(flags));
            apply_playback_settings(*music_, settings_);
        }
        if (reset)
            stop_all_notes();
        if (pos != no_position)
            seek(order, row);
        else if (ended_)
            restart_from_beginning();
    } catch (...) {
        return fail(BASSMOD_ERROR_UNKNOWN, 0);
    }
    if (state_ != State::playing)
        applied_gain_ = output_gain(volume_, amplify_); // starting from silence: no ramp
    state_ = State::playing;
    return ok();
}

int Engine::music_set_amplify(std::uint32_t amp)
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, 0);
    if (amp > 100)
        return fail(BASSMOD_ERROR_PARAMETER, 0);
    // The audio thread picks this up with its next buffer and moves to the new gain over one
    // chunk.
    amplify_ = amp;
    return ok();
}

int Engine::music_set_pan_sep(std::uint32_t pan)
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, 0);
    if (pan > 100)
        return fail(BASSMOD_ERROR_PARAMETER, 0);
    try {
        music_->set_render_param(openmpt::module::RENDER_STEREOSEPARATION_PERCENT, static_cast<std::int32_t>(pan));
    } catch (...) {
        return fail(BASSMOD_ERROR_UNKNOWN, 0);
    }
    pan_separation_ = pan;
    return ok();
}

int Engine::music_set_position_scaler(std::uint32_t scale)
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, 0);
    if (scale < 1 || scale > 256)
        return fail(BASSMOD_ERROR_PARAMETER, 0);
    position_scaler_ = scale;
    return ok();
}

std::uint32_t Engine::music_is_active()
{
    std::lock_guard lock(lock_);
    t_error = BASSMOD_OK;
    return initialised_ && music_ && state_ == State::playing ? 1u : 0u;
}

int Engine::music_stop()
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, 0);
    // The position is kept, so music_play carries on from it unless the song had ended. The notes
    // are silenced so that they do not ring on then, while music_pause leaves them to resume.
    state_ = State::stopped;
    stop_all_notes();
    return ok();
}

int Engine::music_pause()
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, 0);
    if (state_ != State::playing)
        return fail(BASSMOD_ERROR_NOT_PLAYING, 0);
    state_ = State::paused;
    return ok();
}

std::uint32_t Engine::music_get_length(int playlen)
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, no_position);
    t_error = BASSMOD_OK;
    if (!playlen)
        return static_cast<std::uint32_t>(music_->get_num_orders());
    // Rounded to the nearest millisecond: 61.2346 s gives 61235. The upper bound keeps the
    // conversion within 32 bits, and an infinite or NaN duration fails the test too.
    const double ms = music_->get_duration_seconds() * 1000.0;
    return ms >= 0 && ms < 4.0e9 ? static_cast<std::uint32_t>(ms + 0.5) : no_position;
}

int Engine::music_set_position(std::uint32_t pos)
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, 0);
    const auto order = static_cast<std::int32_t>(pos & 0xFFFF);
    const auto row = static_cast<std::int32_t>(pos >> 16);
    try {
        if (!position_valid(order, row))
            return fail(BASSMOD_ERROR_POSITION, 0);
        seek(order, row);
    } catch (...) {
        return fail(BASSMOD_ERROR_UNKNOWN, 0);
    }
    return ok();
}

std::uint32_t Engine::music_get_position()
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, no_position);
    std::uint64_t row_part = static_cast<std::uint64_t>(row_) * position_scaler_;
    if (position_scaler_ > 1) {
        // The part of the row played so far, from speed and tempo.
        const double row_frames = row_seconds() * format_.rate;
        // With scaler 4, row 10 and 2646 of 5292 frames played, part is 2 and the high half
        // becomes 42. The cap at scaler - 1 keeps a row that lasts longer than computed below the
        // next row's value.
        const auto part = static_cast<std::uint64_t>(frames_in_row_ * position_scaler_ / std::max(1.0, row_frames));
        row_part += std::min<std::uint64_t>(part, position_scaler_ - 1);
    }
    // Row 300 at scaler 256 would give 76800 and spill past 16 bits, so it is held at 65535.
    row_part = std::min<std::uint64_t>(row_part, 0xFFFF);
    t_error = BASSMOD_OK;
    return static_cast<std::uint32_t>(order_ & 0xFFFF) | static_cast<std::uint32_t>(row_part << 16);
}

std::uint32_t Engine::music_set_sync(
    std::uint32_t type, std::uint32_t param, BASSMOD_SYNCPROC* proc, std::uint32_t user)
{
    if (type != BASSMOD_SYNC_POSITION && type != BASSMOD_SYNC_END)
        return fail(BASSMOD_ERROR_SYNC_TYPE, 0u);
    if (proc == nullptr)
        return fail(BASSMOD_ERROR_PARAMETER, 0u);
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, 0u);
    const std::uint32_t handle = next_sync_handle_;
    // Zero stands for failure in the return value, so the count wraps to 1.
    next_sync_handle_ = next_sync_handle_ == 0xFFFFFFFFu ? 1 : next_sync_handle_ + 1;
    try {
        syncs_.push_back(Sync{handle, type, param, proc, user});
    } catch (const std::bad_alloc&) {
        return fail(BASSMOD_ERROR_MEMORY, 0u);
    }
    t_error = BASSMOD_OK;
    return handle;
}

// Taking call_mutex_ waits for running sync procedures to end. A sync already queued for this
// buffer is skipped afterwards, because run_syncs looks up each handle again.
int Engine::music_remove_sync(std::uint32_t handle)
{
    SyncCallGuard calls(*this);
    std::lock_guard lock(lock_);
    const auto it = std::find_if(syncs_.begin(), syncs_.end(), [handle](const Sync& s) { return s.handle == handle; });
    if (it == syncs_.end())
        return fail(BASSMOD_ERROR_HANDLE, 0);
    syncs_.erase(it);
    return ok();
}

} // namespace quiltmark
