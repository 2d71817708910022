/*
 * Opens and closes the SDL output device, keeps the master volume and connects SDL's audio
 * callback to the single engine object. init stores the output format, opens a paused device and
 * then lets it run; from there SDL's thread enters audio_callback, which renders through
 * render_callback, until close_device ends it. Calls leave their error code in a per-thread
 * variable. Opening and closing are serialised by device_mutex_, while the play state that the
 * callback shares changes under lock_, which must not be held while a device is being closed.
 */
#include "musiclib/engine.h"

#include "musiclib/engine_internal.h"

#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <string>

namespace quiltmark {

namespace {

// Holds a copy of the name that device_description returns, so the pointer stays valid until the
// same thread asks again, even after SDL's audio has been shut down.
thread_local std::string t_device_name;

// Frames per output buffer (93 ms at 44100 Hz): each buffer wakes the audio
// thread once, and that costs more CPU than rendering a little ahead.
constexpr std::uint16_t samples_per_buffer = 4096;

void SDLCALL audio_callback(void* userdata, Uint8* stream, int length)
{
    t_on_audio_thread = true;
    static_cast<Engine*>(userdata)->render_callback(stream, length);
}

// Ends SDL's audio; when nothing else of SDL is in use, all of SDL (its
// hints too), so that unloading the library leaves nothing behind.
void stop_sdl_audio()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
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

// locked_ remembers whether this guard took the mutex, so the destructor releases just what was
// taken. A thread inside a sync procedure already holds call_mutex_, which is not recursive, and
// locking it again would deadlock.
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
    // The device lock is left alone here: its holder may be in SDL_CloseAudioDevice, waiting for
    // this very thread to finish.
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
        stop_sdl_audio();
    return result(name);
}

void Engine::close_device()
{
    if (device_ != 0) {
        // lock_ must be free at this point: a callback in progress needs it to finish, and the
        // close waits for that callback.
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
    // The checks above leave a running output untouched; from here on the old device is gone, so a
    // later failure leaves the engine uninitialised, though loaded music stays.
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
        // Set before the device opens, because the callback computes its frame size from format_.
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
    // An empty name, as with device -1, selects SDL's default device. Only the buffer size may
    // differ from the request; SDL converts the rest, so format_ describes what the callback must
    // deliver.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
        device_name.empty() ? nullptr : device_name.c_str(), 0, &wanted, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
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
    detach_music().reset(); // destroyed outside the locks
    preparation_.end();
    if (sdl_audio_started_) {
        stop_sdl_audio();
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

} // namespace quiltmark
