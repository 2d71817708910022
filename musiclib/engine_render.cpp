// The engine's audio thread: rendering and syncs.
#include "musiclib/engine.h"

#include "musiclib/engine_internal.h"
#include "musiclib/vector_state.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace quiltmark {

// ---- Audio thread ----

void Engine::render_callback(std::uint8_t* stream, int length)
{
    clear_upper_vector_state(); // SDL's thread starts as the program's left it
    const auto started = std::chrono::steady_clock::now();
    PendingSyncs pending;
    std::size_t frames = 0;
    std::uint32_t rate = 44100;
    {
        std::lock_guard lock(lock_);
        const std::size_t frame_bytes = bytes_per_frame(format_);
        // A 16-bit stereo frame has 4 bytes, so 16384 bytes make 4096 frames.
        frames = static_cast<std::size_t>(length) / frame_bytes;
        rate = format_.rate;
        const std::size_t done = render_locked(stream, frames, pending);
        fill_silence(stream + done * frame_bytes, frames - done, format_);
        const std::size_t tail = static_cast<std::size_t>(length) - frames * frame_bytes;
        if (tail > 0)
            std::memset(stream + frames * frame_bytes, format_.eight_bit ? 0x80 : 0, tail);
    }
    // lock_ is released by now, because a sync procedure may call back into the engine, which
    // takes it.
    if (pending.count > 0)
        run_syncs(pending);

    if (frames > 0) {
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        // Time spent against the time the buffer plays: 4096 frames at 44100 Hz last 92.9 ms, so
        // 9.29 ms of work is 10 percent. A tenth of each new value enters the average, so from 0
        // it moves to 1. Sync procedures count towards the time.
        const double percent = 100.0 * spent * rate / static_cast<double>(frames);
        const float previous = cpu_.load(std::memory_order_relaxed);
        cpu_.store(static_cast<float>(previous * 0.9 + percent * 0.1), std::memory_order_relaxed);
    }
}

// Returns the frames written, fewer than asked when the music stops; the caller fills the rest
// with silence. Reading in chunks lets the position be looked at between them.
std::size_t Engine::render_locked(std::uint8_t* out, std::size_t frames, PendingSyncs& pending)
{
    if (!music_ || state_ != State::playing) {
        applied_gain_ = output_gain(volume_, amplify_); // silence: nothing to move from
        return 0;
    }
    const std::size_t frame_bytes = bytes_per_frame(format_);
    const std::uint32_t gain = output_gain(volume_, amplify_);
    // A changed gain moves over the first chunk instead of jumping.
    std::uint32_t gain_from = applied_gain_;
    applied_gain_ = gain;
    std::size_t done = 0;
    while (done < frames && state_ == State::playing) {
        const std::size_t wanted = std::min(chunk_frames, frames - done);
        // 16-bit stereo at unity gain without surround: straight into the output.
        const bool direct = !format_.eight_bit && !format_.mono && gain_from == unity_gain && gain == unity_gain
            && settings_.surround == Surround::none;
        std::int16_t* const target = direct ? reinterpret_cast<std::int16_t*>(out + done * frame_bytes) : chunk_.data();
        std::size_t got = 0;
        try {
            got = music_->read_interleaved_stereo(static_cast<std::int32_t>(format_.rate), wanted, target);
        } catch (...) {
            got = 0; // libopenmpt does not throw here; should it, the music ends
        }
        if (got > 0) {
            if (!direct)
                convert_frames(
                    chunk_.data(), got, gain_from, gain, settings_.surround, format_, out + done * frame_bytes);
            // Only the first chunk with frames carries the ramp; later ones start and end at the
            // new gain.
            gain_from = gain;
            done += got;
            frames_in_row_ += got;
        }
        // after_loop_ is cleared only after observe_position has used it, so the jump back to the
        // loop point is not taken for a backjump.
        if (got == wanted) {
            end_reported_ = false;
            zero_reads_ = 0;
            observe_position(pending);
            after_loop_ = false;
            continue;
        }
        // A short read: the song's end. When looping, libopenmpt answers the
        // next read with 0 frames and then plays on from the loop point.
        zero_reads_ = got == 0 ? zero_reads_ + 1 : 0;
        // When a partial read is followed by an empty one, end_reported_ keeps the pair from
        // reporting the same end twice.
        if (got > 0 || !end_reported_)
            handle_song_end(pending);
        if (got > 0)
            observe_position(pending);
        // Without this limit a looping song that yields no frames would keep the audio thread in
        // this loop for good, with lock_ held.
        if (zero_reads_ >= 3) { // renders nothing at all
            state_ = State::stopped;
            ended_ = true;
        }
    }
    return done;
}

void Engine::handle_song_end(PendingSyncs& pending)
{
    end_reported_ = true;
    if (settings_.loop) {
        after_loop_ = true;
        fire_syncs_of_type(BASSMOD_SYNC_END, 1, pending);
    } else {
        state_ = State::stopped;
        ended_ = true;
        fire_syncs_of_type(BASSMOD_SYNC_END, 0, pending);
    }
}

// An unchanged order and row return early, so a move is reported once. Only a lower order counts
// as a backjump; a jump to an earlier row of the same order does not stop the music.
void Engine::observe_position(PendingSyncs& pending)
{
    const std::int32_t order = music_->get_current_order();
    const std::int32_t row = music_->get_current_row();
    if (order == order_ && row == row_)
        return;
    const bool entered_order = order != order_;
    const bool backward = order < order_;
    order_ = order;
    row_ = row;
    frames_in_row_ = 0;
    if (backward && !after_loop_ && settings_.stop_on_backjump && state_ == State::playing) {
        state_ = State::stopped;
        ended_ = true;
        fire_syncs_of_type(BASSMOD_SYNC_END, 0, pending);
        return;
    }
    const std::uint32_t position = static_cast<std::uint32_t>(order & 0xFFFF) | (static_cast<std::uint32_t>(row) << 16);
    for (const Sync& sync : syncs_) {
        if (sync.type != BASSMOD_SYNC_POSITION)
            continue;
        const std::uint32_t wanted_order = sync.param & 0xFFFF;
        const std::uint32_t wanted_row = sync.param >> 16;
        if (wanted_order != static_cast<std::uint32_t>(order))
            continue;
        // A wanted row of 0xFFFF means any row on entering the order: param 0xFFFF0002 matches
        // when order 2 is entered, while 0x00100002 matches at its row 16.
        if (wanted_row == 0xFFFF ? entered_order : wanted_row == static_cast<std::uint32_t>(row))
            pending.push(sync.handle, position);
    }
}

void Engine::fire_syncs_of_type(std::uint32_t type, std::uint32_t data, PendingSyncs& pending)
{
    if (syncs_disabled_)
        return;
    for (const Sync& sync : syncs_)
        if (sync.type == type)
            pending.push(sync.handle, data);
}

// Pending entries hold handles, not pointers, because a procedure may add or remove syncs while
// the batch runs. proc and user are copied under lock_ and the call is made without it;
// call_mutex_ stays held for the whole batch, which makes a removal from another thread wait.
void Engine::run_syncs(const PendingSyncs& pending)
{
    std::lock_guard calls(call_mutex_);
    for (std::size_t i = 0; i < pending.count; ++i) {
        const PendingSync& p = pending.items[i];
        BASSMOD_SYNCPROC* proc = nullptr;
        std::uint32_t user = 0;
        {
            std::lock_guard lock(lock_);
            // Position syncs are queued even when syncs are disabled, so the flag has to be tested
            // here as well.
            if (syncs_disabled_)
                return;
            for (const Sync& sync : syncs_) {
                if (sync.handle == p.handle) {
                    proc = sync.proc;
                    user = sync.user;
                    break;
                }
            }
        }
        if (!proc)
            continue; // removed meanwhile
        // Tells SyncCallGuard on this thread that call_mutex_ is already held, so the procedure
        // may itself remove syncs or free the music.
        t_in_sync = true;
        try {
            proc(p.handle, p.data, user);
        } catch (...) {
            // A sync procedure must not throw; the sound goes on regardless.
        }
        t_in_sync = false;
    }
}

} // namespace quiltmark
