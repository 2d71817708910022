#pragma once
// The library's one playback engine: output device, loaded music, play state,
// volume and syncs. bassmod.cpp forwards every entry point here.
//
// Locks (always taken in this order, never the other way round):
//   device_mutex_ - BASSMOD_Init / BASSMOD_Free; never taken by the audio thread.
//   call_mutex_   - held by the audio thread while it runs sync procedures;
//                   taken by the calls that remove syncs, so that a removed
//                   sync is not running when they return.
//   lock_         - all play state; the audio thread holds it only while it
//                   renders one buffer (no allocation, no call-backs inside).
// Results follow bassmod.h; errors go to the calling thread's error code.
//
// Sources: engine.cpp (output, volume), engine_music.cpp (the music calls),
// engine_time.cpp (the time calls), engine_render.cpp (the audio thread:
// rendering and syncs).
#include "musiclib/bassmod.h"
#include "musiclib/module_preparation.h"
#include "musiclib/playback_settings.h"
#include "musiclib/sample_output.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <SDL.h>

namespace openmpt {
class module_ext;
namespace ext {
class interactive;
}
} // namespace openmpt

namespace quiltmark {

// The calling thread's error code (BASSMOD_ErrorGetCode).
int last_error();
void set_last_error(int error);

class Engine {
public:
    static Engine& instance();
    ~Engine(); // closes the output if BASSMOD_Free was not called (library unloaded)

    const char* device_description(int device);
    int init(int device, std::uint32_t freq, std::uint32_t flags);
    void free_all();
    float cpu() const { return cpu_.load(std::memory_order_relaxed); }
    std::uint32_t volume();
    int set_volume(std::uint32_t volume);

    int music_load(int mem, const void* file, std::uint32_t offset, std::uint32_t length, std::uint32_t flags);
    void music_free();
    // Begins reading and parsing the module file `file` ahead, for a later
    // music_load of the same file by name (module_preparation.h). Boolean.
    int music_prepare(const char* file);
    int music_play();
    int music_play_ex(std::uint32_t pos, std::int32_t flags, int reset);
    int music_set_amplify(std::uint32_t amp);
    int music_set_pan_sep(std::uint32_t pan);
    int music_set_position_scaler(std::uint32_t scale);
    std::uint32_t music_is_active();
    int music_stop();
    int music_pause();
    std::uint32_t music_get_length(int playlen);
    int music_set_position(std::uint32_t pos);
    std::uint32_t music_get_position();
    // The time calls beyond the 23 (bassmod_time.cpp forwards them).
    std::uint32_t music_get_time();
    int music_set_time(std::uint32_t ms);
    std::uint32_t music_get_order_rows(std::uint32_t order);
    std::uint32_t music_set_sync(std::uint32_t type, std::uint32_t param, BASSMOD_SYNCPROC* proc, std::uint32_t user);
    int music_remove_sync(std::uint32_t handle);

    // The SDL audio callback's body (audio thread).
    void render_callback(std::uint8_t* stream, int length);

private:
    // Takes the music out of the engine (no music, no syncs, stopped) once no sync
    // procedure is running; the caller destroys it outside the locks.
    std::unique_ptr<openmpt::module_ext> detach_music();
    enum class State { stopped, playing, paused };

    struct Sync {
        std::uint32_t handle;
        std::uint32_t type;
        std::uint32_t param;
        BASSMOD_SYNCPROC* proc;
        std::uint32_t user;
    };
    struct PendingSync {
        std::uint32_t handle;
        std::uint32_t data;
    };
    struct PendingSyncs {
        static constexpr std::size_t capacity = 32;
        std::array<PendingSync, capacity> items;
        std::size_t count = 0;
        void push(std::uint32_t handle, std::uint32_t data)
        {
            if (count < capacity)
                items[count++] = PendingSync{handle, data};
        }
    };
    // Takes call_mutex_ unless the calling thread is inside a sync procedure
    // (which already runs under it).
    class SyncCallGuard {
    public:
        explicit SyncCallGuard(Engine& engine);
        ~SyncCallGuard();
        SyncCallGuard(const SyncCallGuard&) = delete;
        SyncCallGuard& operator=(const SyncCallGuard&) = delete;

    private:
        Engine& engine_;
        bool locked_;
    };

    // The renderer looks at the position after every chunk: 256 frames are less
    // than a tick at up to 255 BPM, so every row is seen (position syncs).
    static constexpr std::size_t chunk_frames = 256;

    Engine() = default;
    void close_device();
    // With lock_ held:
    std::size_t render_locked(std::uint8_t* out, std::size_t frames, PendingSyncs& pending);
    void handle_song_end(PendingSyncs& pending);
    void observe_position(PendingSyncs& pending);
    void fire_syncs_of_type(std::uint32_t type, std::uint32_t data, PendingSyncs& pending);
    void stop_all_notes();
    bool position_valid(std::int32_t order, std::int32_t row) const;
    void seek(std::int32_t order, std::int32_t row);
    void restart_from_beginning();
    double row_seconds() const; // the current row's length from speed and tempo
    void reset_tracking(std::int32_t order, std::int32_t row);
    // Outside lock_:
    void run_syncs(const PendingSyncs& pending);

    std::mutex device_mutex_;
    SDL_AudioDeviceID device_ = 0;
    bool sdl_audio_started_ = false;

    std::mutex call_mutex_;

    std::mutex lock_;
    bool initialised_ = false;
    OutputFormat format_;
    bool syncs_disabled_ = false;
    std::uint32_t volume_ = 100;
    std::unique_ptr<openmpt::module_ext> music_;
    openmpt::ext::interactive* interactive_ = nullptr;
    PlaybackSettings settings_;
    std::uint32_t applied_gain_ = unity_gain; // the gain the last rendered frame had
    std::uint32_t amplify_ = 50;
    std::uint32_t pan_separation_ = 100;
    std::uint32_t position_scaler_ = 1;
    State state_ = State::stopped;
    bool ended_ = false;        // stopped at the song's end; playing again restarts
    bool end_reported_ = false; // an end was reported and the looping read has not resumed yet
    bool after_loop_ = false;   // the next move of the position is the loop, not a jump
    int zero_reads_ = 0;
    std::int32_t order_ = 0;
    std::int32_t row_ = 0;
    std::uint64_t frames_in_row_ = 0;
    std::vector<Sync> syncs_;
    std::uint32_t next_sync_handle_ = 1;
    std::array<std::int16_t, chunk_frames * 2> chunk_{};

    std::atomic<float> cpu_{0.0f};
    ModulePreparation preparation_;
};

} // namespace quiltmark
