#include "musiclib/engine.h"

#include "musiclib/module_check.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>

namespace {

thread_local int t_error = BASSMOD_OK;
thread_local bool t_on_audio_thread = false;
thread_local bool t_in_sync = false;
thread_local std::string t_device_name;

constexpr std::uint64_t max_module_bytes = 256ull << 20;
constexpr std::uint32_t no_position = 0xFFFFFFFFu;
constexpr std::uint16_t samples_per_buffer = 1024;
constexpr int max_channels = 256; // every channel libopenmpt mixes, background ones included

template <typename T>
T fail(int error, T result)
{
    t_error = error;
    return result;
}

int ok()
{
    t_error = BASSMOD_OK;
    return 1;
}

// Swallows libopenmpt's log.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

class StdFile {
public:
    explicit StdFile(std::FILE* file) : file_(file) {}
    ~StdFile()
    {
        if (file_)
            std::fclose(file_);
    }
    StdFile(const StdFile&) = delete;
    StdFile& operator=(const StdFile&) = delete;
    std::FILE* get() const { return file_; }

private:
    std::FILE* file_;
};

// Reads `length` bytes (0 = to the end) from `offset` of a regular file into
// `data`. Returns BASSMOD_OK or an error code.
int read_regular_file(const std::filesystem::path& path, std::uint64_t offset, std::uint64_t length,
                      std::vector<std::uint8_t>& data)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || ec)
        return BASSMOD_ERROR_FILE_OPEN;
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    if (ec || offset > size)
        return BASSMOD_ERROR_FILE_OPEN;
    const std::uint64_t available = size - offset;
    const std::uint64_t wanted = length == 0 ? available : length;
    if (wanted > available)
        return BASSMOD_ERROR_FILE_OPEN;
    if (wanted > max_module_bytes)
        return BASSMOD_ERROR_MEMORY;
    StdFile file(std::fopen(path.c_str(), "rb"));
    if (!file.get())
        return BASSMOD_ERROR_FILE_OPEN;
    if (offset > 0 && std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0)
        return BASSMOD_ERROR_FILE_OPEN;
    try {
        data.resize(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc&) {
        return BASSMOD_ERROR_MEMORY;
    }
    if (wanted > 0 && std::fread(data.data(), 1, data.size(), file.get()) != data.size())
        return BASSMOD_ERROR_FILE_OPEN;
    return BASSMOD_OK;
}

int read_module_file(const char* path, std::uint32_t offset, std::uint32_t length,
                     std::vector<std::uint8_t>& data)
{
    const std::string given(path);
    if (given.empty())
        return BASSMOD_ERROR_FILE_OPEN;
    std::error_code ec;
    std::string name = given;
    if (!std::filesystem::exists(name, ec) && given.find('\\') != std::string::npos) {
        std::replace(name.begin(), name.end(), '\\', '/');
        if (!std::filesystem::exists(name, ec))
            name = given;
    }
    return read_regular_file(name, offset, length, data);
}

void SDLCALL audio_callback(void* userdata, Uint8* stream, int length)
{
    t_on_audio_thread = true;
    static_cast<Engine*>(userdata)->render_callback(stream, length);
}

} // namespace

int last_error() { return t_error; }
void set_last_error(int error) { t_error = error; }

Engine& Engine::instance()
{
    static Engine engine;
    return engine;
}

Engine::~Engine() { free_all(); }

Engine::SyncCallGuard::SyncCallGuard(Engine& engine) : engine_(engine), locked_(!t_in_sync)
{
    if (locked_)
        engine_.call_mutex_.lock();
}

Engine::SyncCallGuard::~SyncCallGuard()
{
    if (locked_)
        engine_.call_mutex_.unlock();
}

// ---- Output ----

const char* Engine::device_description(int device)
{
    auto describe = [device]() -> const char* {
        if (device < 0 || device >= SDL_GetNumAudioDevices(0))
            return nullptr;
        const char* name = SDL_GetAudioDeviceName(device, 0);
        if (!name)
            return nullptr;
        t_device_name = name;
        return t_device_name.c_str();
    };
    auto result = [](const char* name) {
        t_error = name ? BASSMOD_OK : BASSMOD_ERROR_DEVICE;
        return name;
    };
    if (t_on_audio_thread) // SDL is running: its callback called us
        return result(describe());
    std::lock_guard device_lock(device_mutex_);
    bool started_here = false;
    if (!sdl_audio_started_) {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return fail<const char*>(BASSMOD_ERROR_DRIVER, nullptr);
        started_here = true;
    }
    const char* name = describe();
    if (started_here)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return result(name);
}

void Engine::close_device()
{
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for the audio thread to finish
        device_ = 0;
    }
    std::lock_guard lock(lock_);
    initialised_ = false;
}

int Engine::init(int device, std::uint32_t freq, std::uint32_t flags)
{
    if (t_on_audio_thread)
        return fail(BASSMOD_ERROR_WRONG_THREAD, 0);
    if (freq < 8000 || freq > 192000)
        return fail(BASSMOD_ERROR_PARAMETER, 0);
    if (device < -1)
        return fail(BASSMOD_ERROR_DEVICE, 0);

    std::lock_guard device_lock(device_mutex_);
    close_device();
    if (!sdl_audio_started_) {
        // The program handles its own signals; SDL must not install handlers.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return fail(BASSMOD_ERROR_DRIVER, 0);
        sdl_audio_started_ = true;
    }
    std::string device_name;
    if (device >= 0) {
        const char* name = device < SDL_GetNumAudioDevices(0) ? SDL_GetAudioDeviceName(device, 0) : nullptr;
        if (!name)
            return fail(BASSMOD_ERROR_DEVICE, 0);
        device_name = name;
    }

    OutputFormat format;
    format.rate = freq;
    format.eight_bit = (flags & BASSMOD_INIT_8BIT) != 0;
    format.mono = (flags & BASSMOD_INIT_MONO) != 0;
    {
        std::lock_guard lock(lock_);
        format_ = format;
        syncs_disabled_ = (flags & BASSMOD_INIT_NO_SYNCS) != 0;
    }

    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(freq);
    wanted.format = format.eight_bit ? AUDIO_U8 : AUDIO_S16SYS;
    wanted.channels = format.mono ? 1 : 2;
    wanted.samples = samples_per_buffer;
    wanted.callback = audio_callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(device_name.empty() ? nullptr : device_name.c_str(), 0,
                                                     &wanted, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0)
        return fail(BASSMOD_ERROR_DRIVER, 0);
    device_ = id;
    {
        std::lock_guard lock(lock_);
        initialised_ = true;
    }
    SDL_PauseAudioDevice(id, 0);
    return ok();
}

void Engine::free_all()
{
    if (t_on_audio_thread) {
        t_error = BASSMOD_ERROR_WRONG_THREAD;
        return;
    }
    std::lock_guard device_lock(device_mutex_);
    close_device();
    std::unique_ptr<openmpt::module_ext> old;
    {
        SyncCallGuard calls(*this);
        std::lock_guard lock(lock_);
        old = std::move(music_);
        interactive_ = nullptr;
        syncs_.clear();
        state_ = State::stopped;
    }
    old.reset();
    if (sdl_audio_started_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdl_audio_started_ = false;
    }
    cpu_.store(0.0f, std::memory_order_relaxed);
    t_error = BASSMOD_OK;
}

std::uint32_t Engine::volume()
{
    std::lock_guard lock(lock_);
    t_error = BASSMOD_OK;
    return volume_;
}

int Engine::set_volume(std::uint32_t volume)
{
    if (volume > 100)
        return fail(BASSMOD_ERROR_PARAMETER, 0);
    std::lock_guard lock(lock_);
    volume_ = volume;
    return ok();
}

// ---- Music ----

int Engine::music_load(int mem, const void* file, std::uint32_t offset, std::uint32_t length,
                       std::uint32_t flags)
{
    {
        std::lock_guard lock(lock_);
        if (!initialised_)
            return fail(BASSMOD_ERROR_NOT_INIT, 0);
    }
    if (file == nullptr)
        return fail(BASSMOD_ERROR_PARAMETER, 0);

    std::vector<std::uint8_t> data;
    if (mem) {
        if (length == 0)
            return fail(BASSMOD_ERROR_PARAMETER, 0);
        if (length > max_module_bytes)
            return fail(BASSMOD_ERROR_MEMORY, 0);
        const auto* begin = static_cast<const std::uint8_t*>(file) + offset;
        try {
            data.assign(begin, begin + length);
        } catch (const std::bad_alloc&) {
            return fail(BASSMOD_ERROR_MEMORY, 0);
        }
    } else {
        const int error = read_module_file(static_cast<const char*>(file), offset, length, data);
        if (error != BASSMOD_OK)
            return fail(error, 0);
    }
    if (data.empty() || module_is_truncated(data.data(), data.size()))
        return fail(BASSMOD_ERROR_FORMAT, 0);

    const PlaybackSettings settings = playback_settings(flags);
    std::unique_ptr<openmpt::module_ext> module;
    openmpt::ext::interactive* interactive = nullptr;
    try {
        NullBuffer null_buffer;
        std::ostream null_log(&null_buffer);
        module = std::make_unique<openmpt::module_ext>(data.data(), data.size(), null_log);
        apply_playback_settings(*module, settings);
        interactive = static_cast<openmpt::ext::interactive*>(module->get_interface(openmpt::ext::interactive_id));
        if (module->get_num_orders() <= 0)
            return fail(BASSMOD_ERROR_FORMAT, 0);
    } catch (const std::bad_alloc&) {
        return fail(BASSMOD_ERROR_MEMORY, 0);
    } catch (...) {
        return fail(BASSMOD_ERROR_FORMAT, 0);
    }
    data = {};

    std::unique_ptr<openmpt::module_ext> old;
    {
        SyncCallGuard calls(*this);
        std::lock_guard lock(lock_);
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

void Engine::music_free()
{
    std::unique_ptr<openmpt::module_ext> old;
    {
        SyncCallGuard calls(*this);
        std::lock_guard lock(lock_);
        old = std::move(music_);
        interactive_ = nullptr;
        syncs_.clear();
        state_ = State::stopped;
        ended_ = false;
    }
    t_error = BASSMOD_OK;
}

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

bool Engine::position_valid(std::int32_t order, std::int32_t row) const
{
    if (order < 0 || order >= music_->get_num_orders())
        return false;
    const std::int32_t pattern = music_->get_order_pattern(order);
    if (pattern < 0 || pattern >= music_->get_num_patterns())
        return false;
    return row >= 0 && row < music_->get_pattern_num_rows(pattern);
}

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
    try {
        if (ended_)
            restart_from_beginning();
    } catch (...) {
        return fail(BASSMOD_ERROR_UNKNOWN, 0);
    }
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
    const auto order = static_cast<std::int32_t>(pos & 0xFFFF);
    const auto row = static_cast<std::int32_t>(pos >> 16);
    try {
        if (pos != no_position && !position_valid(order, row))
            return fail(BASSMOD_ERROR_POSITION, 0);
        if (flags != -1) {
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
        const double speed = std::max(1, music_->get_current_speed());
        const double tempo = std::max(1, music_->get_current_tempo());
        const double row_frames = speed * 2.5 / tempo * format_.rate;
        const auto part = static_cast<std::uint64_t>(frames_in_row_ * position_scaler_ / std::max(1.0, row_frames));
        row_part += std::min<std::uint64_t>(part, position_scaler_ - 1);
    }
    row_part = std::min<std::uint64_t>(row_part, 0xFFFF);
    t_error = BASSMOD_OK;
    return static_cast<std::uint32_t>(order_ & 0xFFFF) | static_cast<std::uint32_t>(row_part << 16);
}

std::uint32_t Engine::music_set_sync(std::uint32_t type, std::uint32_t param, BASSMOD_SYNCPROC* proc,
                                     std::uint32_t user)
{
    if (type != BASSMOD_SYNC_POSITION && type != BASSMOD_SYNC_END)
        return fail(BASSMOD_ERROR_SYNC_TYPE, 0u);
    if (proc == nullptr)
        return fail(BASSMOD_ERROR_PARAMETER, 0u);
    std::lock_guard lock(lock_);
    if (!music_)
        return fail(BASSMOD_ERROR_NO_MUSIC, 0u);
    const std::uint32_t handle = next_sync_handle_;
    next_sync_handle_ = next_sync_handle_ == 0xFFFFFFFFu ? 1 : next_sync_handle_ + 1;
    try {
        syncs_.push_back(Sync{handle, type, param, proc, user});
    } catch (const std::bad_alloc&) {
        return fail(BASSMOD_ERROR_MEMORY, 0u);
    }
    t_error = BASSMOD_OK;
    return handle;
}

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

// ---- Audio thread ----

void Engine::render_callback(std::uint8_t* stream, int length)
{
    const auto started = std::chrono::steady_clock::now();
    PendingSyncs pending;
    std::size_t frames = 0;
    std::uint32_t rate = 44100;
    {
        std::lock_guard lock(lock_);
        const std::size_t frame_bytes = bytes_per_frame(format_);
        frames = static_cast<std::size_t>(length) / frame_bytes;
        rate = format_.rate;
        const std::size_t done = render_locked(stream, frames, pending);
        fill_silence(stream + done * frame_bytes, frames - done, format_);
        const std::size_t tail = static_cast<std::size_t>(length) - frames * frame_bytes;
        if (tail > 0)
            std::memset(stream + frames * frame_bytes, format_.eight_bit ? 0x80 : 0, tail);
    }
    if (pending.count > 0)
        run_syncs(pending);

    if (frames > 0) {
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        const double percent = 100.0 * spent * rate / static_cast<double>(frames);
        const float previous = cpu_.load(std::memory_order_relaxed);
        cpu_.store(static_cast<float>(previous * 0.9 + percent * 0.1), std::memory_order_relaxed);
    }
}

std::size_t Engine::render_locked(std::uint8_t* out, std::size_t frames, PendingSyncs& pending)
{
    if (!music_ || state_ != State::playing)
        return 0;
    const std::size_t frame_bytes = bytes_per_frame(format_);
    const float gain = static_cast<float>(volume_) / 100.0f * static_cast<float>(amplify_) / 50.0f;
    std::size_t done = 0;
    while (done < frames && state_ == State::playing) {
        const std::size_t wanted = std::min(chunk_frames, frames - done);
        std::size_t got = 0;
        try {
            got = music_->read_interleaved_stereo(static_cast<std::int32_t>(format_.rate), wanted, chunk_.data());
        } catch (...) {
            got = 0; // libopenmpt does not throw here; should it, the music ends
        }
        if (got > 0) {
            convert_frames(chunk_.data(), got, gain, settings_.surround, format_, out + done * frame_bytes);
            done += got;
            frames_in_row_ += got;
        }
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
        if (got > 0 || !end_reported_)
            handle_song_end(pending);
        if (got > 0)
            observe_position(pending);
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

void Engine::run_syncs(const PendingSyncs& pending)
{
    std::lock_guard calls(call_mutex_);
    for (std::size_t i = 0; i < pending.count; ++i) {
        const PendingSync& p = pending.items[i];
        BASSMOD_SYNCPROC* proc = nullptr;
        std::uint32_t user = 0;
        {
            std::lock_guard lock(lock_);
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
        t_in_sync = true;
        try {
            proc(p.handle, p.data, user);
        } catch (...) {
            // A sync procedure must not throw; the sound goes on regardless.
        }
        t_in_sync = false;
    }
}
