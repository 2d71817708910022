// The engine's time calls (user threads): the time played, seeking to a time,
// and the rows of an order.
#include "musiclib/engine.h"

#include "musiclib/engine_internal.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <algorithm>

namespace quiltmark {

namespace {

// Seconds as whole milliseconds, rounded; no_position when they do not fit.
std::uint32_t milliseconds(double seconds)
{
    const double ms = seconds * 1000.0;
    return ms >= 0 && ms < 4.0e9 ? static_cast<std::uint32_t>(ms + 0.5) : no_position;
}

} // namespace

std::uint32_t Engine::music_get_time()
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, no_position);
    try {
        const std::uint32_t ms = milliseconds(music_->get_position_seconds());
        if (ms == no_position)
            return fail(BASSMOD_ERROR_UNKNOWN, no_position);
        t_error = BASSMOD_OK;
        return ms;
    } catch (...) {
        return fail(BASSMOD_ERROR_UNKNOWN, no_position);
    }
}

double Engine::row_seconds() const
{
    const double speed = std::max(1, music_->get_current_speed());
    const double tempo = std::max(1, music_->get_current_tempo());
    return speed * 2.5 / tempo;
}

int Engine::music_set_time(std::uint32_t ms)
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, 0);
    try {
        const double duration = music_->get_duration_seconds();
        if (ms > milliseconds(duration))
            return fail(BASSMOD_ERROR_POSITION, 0);
        const double target = std::min(ms / 1000.0, duration);
        // libopenmpt lands on the start of a row next to the time asked for: the
        // first row that starts after it. Asking for half a row earlier lands on
        // the row whose start is nearest. Should it land before the time asked for
        // (the row that holds it), ask for half a row later instead. The row's
        // length is the one at the target.
        music_->set_position_seconds(target);
        const double half_row = row_seconds() / 2;
        // No row starts in the last half row before the end: the last row is nearest.
        const double earlier = std::min(target, duration - 1.5 * half_row) - half_row;
        const double landed = music_->set_position_seconds(std::max(0.0, earlier));
        if (earlier > 0 && landed < earlier - 1e-6)
            music_->set_position_seconds(std::min(target + half_row, duration - 1e-3));
        // Near the end of a short song libopenmpt may land past its last order:
        // then the last row before the end, and failing that the song's start,
        // so that the position always names an order of the song.
        const auto past_the_orders = [this] {
            const std::int32_t order = music_->get_current_order();
            return order < 0 || order >= music_->get_num_orders();
        };
        if (past_the_orders())
            music_->set_position_seconds(std::max(0.0, duration - 3 * half_row));
        if (past_the_orders())
            music_->set_position_order_row(0, 0);
        if (settings_.stop_notes_on_seek)
            stop_all_notes();
        reset_tracking(music_->get_current_order(), music_->get_current_row());
        ended_ = false;
    } catch (...) {
        return fail(BASSMOD_ERROR_UNKNOWN, 0);
    }
    return ok();
}

std::uint32_t Engine::music_get_order_rows(std::uint32_t order)
{
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, no_position);
    try {
        if (order >= static_cast<std::uint32_t>(music_->get_num_orders()))
            return fail(BASSMOD_ERROR_POSITION, no_position);
        const std::int32_t pattern = music_->get_order_pattern(static_cast<std::int32_t>(order));
        t_error = BASSMOD_OK;
        if (pattern < 0 || pattern >= music_->get_num_patterns())
            return 0; // a skip or end marker: no rows of its own
        return static_cast<std::uint32_t>(std::max(0, music_->get_pattern_num_rows(pattern)));
    } catch (...) {
        return fail(BASSMOD_ERROR_UNKNOWN, no_position);
    }
}

} // namespace quiltmark
