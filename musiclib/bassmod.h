/* bassmod.h - the tracker-music library of Quiltmark.
 *
 * A small playback library for tracker modules (MOD and XM, and every other
 * format libopenmpt reads: S3M, IT, MTM, 669, ...). It decodes with libopenmpt
 * and plays through SDL2 audio. The player loads it at run time by name
 * ("bassmod.dll" on the disk) and binds the 23 entry points below; the three
 * time calls at the end are extra: the player uses them when a library has
 * them (a time hint on the position bar, seeking from the desktop's media
 * controls) and plays as before with a library that lacks them.
 *
 * Values
 *   Every argument and result is a 32-bit value (pointers aside). A Boolean
 *   result is non-zero for success; on failure it is 0 and
 *   BASSMOD_ErrorGetCode() tells why.
 *   Volume: 0 (silent) .. 100 (full), scales the output linearly.
 *   Position: order | row << 16 - the low 16 bits are the index into the
 *   music's order list, the high 16 bits the row inside that order's pattern.
 *   Length: the number of entries of the order list.
 *   Time: milliseconds from the start of the song, as libopenmpt counts the
 *   song's rows (speed, tempo and jumps as played).
 *
 * Threads
 *   Every function may be called from any thread; the library serialises the
 *   calls with one internal lock, which the audio thread also takes for a short
 *   while each time it renders a buffer (it never allocates or calls back while
 *   holding it). Sync procedures run on the audio thread, outside that lock:
 *   they may call every function except BASSMOD_Init and BASSMOD_Free (which
 *   fail with BASSMOD_ERROR_WRONG_THREAD there). A sync procedure should return
 *   quickly - the sound waits for it. After BASSMOD_MusicRemoveSync,
 *   BASSMOD_MusicFree or BASSMOD_MusicLoad returns, the syncs they removed are
 *   not running and are never called again.
 *
 * Errors
 *   Bad input never crashes: a file that is not a module, an empty file, a
 *   folder or a missing file makes BASSMOD_MusicLoad return 0. A module whose
 *   last pattern or sample is cut short loads and plays whatever libopenmpt
 *   reads of it; missing sample data plays as silence.
 *   The error code is kept per thread.
 */
#ifndef QUILTMARK_BASSMOD_H
#define QUILTMARK_BASSMOD_H

#include <stdint.h>

#if defined(_WIN32)
#if defined(BASSMOD_BUILDING)
#define BASSMOD_API __declspec(dllexport)
#else
#define BASSMOD_API __declspec(dllimport)
#endif
#else
#define BASSMOD_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version word: major version in the high 16 bits, minor in the low. */
#define BASSMOD_VERSION_WORD 0x00030001u

/* ---- Error codes (BASSMOD_ErrorGetCode) ---- */
#define BASSMOD_OK 0                  /* the last call succeeded */
#define BASSMOD_ERROR_NOT_INIT 1      /* BASSMOD_Init has not succeeded */
#define BASSMOD_ERROR_DEVICE 2        /* no such output device */
#define BASSMOD_ERROR_DRIVER 3        /* the output could not be opened */
#define BASSMOD_ERROR_PARAMETER 4     /* a value outside its range */
#define BASSMOD_ERROR_FILE_OPEN 5     /* missing, unreadable, not a regular file, or shorter than offset + length */
#define BASSMOD_ERROR_FORMAT 6        /* empty, or not a module libopenmpt opens */
#define BASSMOD_ERROR_MEMORY 7        /* out of memory, or a file too large to be a module (over 256 MiB) */
#define BASSMOD_ERROR_NO_MUSIC 8      /* no music is loaded */
#define BASSMOD_ERROR_NOT_PLAYING 9   /* the music is not playing (pause) */
#define BASSMOD_ERROR_POSITION 10     /* no such order or row */
#define BASSMOD_ERROR_SYNC_TYPE 11    /* unknown sync type */
#define BASSMOD_ERROR_HANDLE 12       /* no sync with that handle */
#define BASSMOD_ERROR_WRONG_THREAD 13 /* BASSMOD_Init or BASSMOD_Free called from a sync procedure */
#define BASSMOD_ERROR_UNKNOWN 99      /* anything else */

/* ---- Output flags (BASSMOD_Init) ----
 * Unknown bits are ignored. */
#define BASSMOD_INIT_8BIT 1u      /* 8-bit unsigned samples instead of 16-bit signed */
#define BASSMOD_INIT_MONO 2u      /* one channel instead of two: (left + right) / 2 */
#define BASSMOD_INIT_NO_SYNCS 16u /* no sync procedure is ever called while initialised so */
#define BASSMOD_INIT_PLAYER 32u   /* always passed by the player; has no effect here */

/* ---- Music flags (BASSMOD_MusicLoad, BASSMOD_MusicPlayEx) ----
 * Each flag has an audible effect; where libopenmpt has no switch of exactly
 * that meaning, the nearest honest one is used, as written here. Unknown bits
 * are ignored.
 *
 * Volume ramping (softening of sudden volume changes, which otherwise click):
 *   neither RAMP bit: no ramping at all (libopenmpt ramping strength 0).       */
#define BASSMOD_MUSIC_RAMP 1u      /* libopenmpt's recommended ramps (strength -1) */
#define BASSMOD_MUSIC_RAMP_SOFT 2u /* longer, softer ramps (strength 5); wins over RAMP */
/* Looping: at the end of the song it starts again where the song loops to
 * (the restart position, or the target of the last jump), the end sync fires
 * each time and the music stays active. Without it the music stops at the end
 * (libopenmpt "play.at_end" = "stop"; with it "continue"). */
#define BASSMOD_MUSIC_LOOP 4u
/* Mixing like FastTracker 2: linear interpolation between sample points
 * (interpolation filter length 2) instead of libopenmpt's 8-tap windowed sinc. */
#define BASSMOD_MUSIC_FT2 16u
/* Sound like ProTracker 1 on an Amiga 500: MOD-type modules go through
 * libopenmpt's Amiga resampler emulation ("render.resampler.emulate_amiga",
 * type "a500", with its low-pass filter); other formats are mixed without
 * interpolation (filter length 1), as the Amiga's sound chip plays samples.
 * Wins over FT2 when both are set. */
#define BASSMOD_MUSIC_PT1 32u
/* Position changes (BASSMOD_MusicSetPosition, BASSMOD_MusicPlayEx) stop every
 * sounding note; the music sounds again from the next note on. Without it the
 * notes that would be sounding at the new position, had the music been played
 * up to there, sound at once (libopenmpt "seek.sync_samples"). */
#define BASSMOD_MUSIC_STOP_NOTES_ON_SEEK 256u
/* Surround, stereo output only (no effect in mono):
 *   type 1: the right channel is phase-inverted (R' = -R), so a matrix
 *           surround decoder moves centred sound to the rear;
 *   type 2: each side gets the other side phase-inverted at half level
 *           (L' = L - R/2, R' = R - L/2), a wider stereo image.
 * Type 2 wins when both are set. */
#define BASSMOD_MUSIC_SURROUND1 512u
#define BASSMOD_MUSIC_SURROUND2 1024u
/* A jump effect to an earlier order stops the music (the end sync fires with
 * data 0), even when it jumps into a part not played yet. Without it such a
 * jump is followed; a jump back into rows already played is the song's end
 * either way, where LOOP decides. Pattern loops (E6x, SBx) are not jumps. */
#define BASSMOD_MUSIC_STOP_ON_BACKJUMP 2048u

/* ---- Syncs ---- */
/* Fires when playback reaches a position: param = order | row << 16; a row of
 * 0xFFFF fires when playback enters that order from another one. data = the
 * position reached. */
#define BASSMOD_SYNC_POSITION 0u
/* Fires when the music reaches its end: data 0 when it stops there, 1 when it
 * loops (BASSMOD_MUSIC_LOOP). param is ignored (pass 0). */
#define BASSMOD_SYNC_END 2u

/* A sync procedure. Runs on the audio thread (see Threads above).
 *   handle: the sync's handle, data: see the sync type, user: as given. */
typedef void BASSMOD_SYNCPROC(uint32_t handle, uint32_t data, uint32_t user);

/* ---- Library and output ---- */

/* Returns BASSMOD_VERSION_WORD. Needs nothing else. */
BASSMOD_API uint32_t BASSMOD_GetVersion(void);

/* Name of output device `device` (0, 1, ... as SDL lists them), or NULL when
 * there is no such device. The text stays valid until the next call. */
BASSMOD_API const char* BASSMOD_GetDeviceDescription(int32_t device);

/* Error code of the last call made on the calling thread (see above). */
BASSMOD_API int32_t BASSMOD_ErrorGetCode(void);

/* Opens the output: `device` -1 is the system's default output, 0.. a device of
 * BASSMOD_GetDeviceDescription; `freq` in Hz (8000..192000; the player passes
 * 44100); `flags` BASSMOD_INIT_*. Called while initialised, it closes the output
 * and opens it again with the new values; loaded music, its position and play
 * state, volume and syncs are kept. Returns Boolean; on failure the library is
 * not initialised (loaded music is kept, silent, until BASSMOD_Free).
 * Errors: DEVICE, DRIVER, PARAMETER, WRONG_THREAD. */
BASSMOD_API int BASSMOD_Init(int32_t device, uint32_t freq, uint32_t flags);

/* Closes the output and frees the music and its syncs. Harmless when not
 * initialised. Not from a sync procedure (WRONG_THREAD). The volume is kept. */
BASSMOD_API void BASSMOD_Free(void);

/* Share of real time the audio thread spent rendering, in percent (smoothed);
 * 0 when not initialised. */
BASSMOD_API float BASSMOD_GetCPU(void);

/* The output volume, 0..100. It is the library's own setting: 100 at first,
 * kept across BASSMOD_Init and BASSMOD_Free. Never fails. */
BASSMOD_API uint32_t BASSMOD_GetVolume(void);

/* Sets the output volume, 0..100, effective from the next rendered buffer
 * (the output moves to it within 256 frames, so the change does not click).
 * Returns Boolean. Errors: PARAMETER (over 100). */
BASSMOD_API int BASSMOD_SetVolume(uint32_t volume);

/* ---- Music ---- */

/* Loads a module, replacing (freeing) any loaded music and its syncs. The new
 * music is stopped at its start; BASSMOD_MusicPlay starts it.
 *   mem 0: `file` is a zero-terminated path (bytes as the file system takes
 *          them; relative to the working folder). If the path holds '\' and no
 *          such file exists, '\' is read as the folder separator.
 *   mem non-zero: `file` points to the module in memory.
 *   offset: where the module starts in the file or memory block.
 *   length: its length in bytes; 0 = up to the end of the file (mem 0 only).
 *   flags: BASSMOD_MUSIC_*.
 * Amplification, stereo separation and position scaler start at their
 * defaults. Returns Boolean; on failure the music loaded before (if any)
 * stays loaded. Errors: NOT_INIT, PARAMETER, FILE_OPEN, FORMAT, MEMORY. */
BASSMOD_API int BASSMOD_MusicLoad(int mem, const void* file, uint32_t offset, uint32_t length, uint32_t flags);

/* Frees the music and its syncs. Harmless when none is loaded. */
BASSMOD_API void BASSMOD_MusicFree(void);

/* Starts the music, or resumes it where it was paused or stopped. Music that
 * played to its end starts again from the beginning. Already playing: success.
 * Returns Boolean. Errors: NO_MUSIC, NOT_INIT. */
BASSMOD_API int BASSMOD_MusicPlay(void);

/* Like BASSMOD_MusicPlay with options: `pos` (order | row << 16, or
 * 0xFFFFFFFF to keep the position) is set first; `flags` replaces the music
 * flags unless it is -1; a non-zero `reset` stops every sounding note first.
 * Returns Boolean. Errors: NO_MUSIC, NOT_INIT, POSITION. */
BASSMOD_API int BASSMOD_MusicPlayEx(uint32_t pos, int32_t flags, int reset);

/* Amplification of the music, 0..100: the output is multiplied by amp / 50,
 * so 50 (the default after loading) leaves it unchanged and 100 doubles it
 * (clipping where it overflows). Returns Boolean. Errors: NO_MUSIC, PARAMETER. */
BASSMOD_API int BASSMOD_MusicSetAmplify(uint32_t amp);

/* Stereo separation of the music in percent, 0 (mono) .. 100 (full, the
 * default after loading); libopenmpt's stereo separation. Returns Boolean.
 * Errors: NO_MUSIC, PARAMETER. */
BASSMOD_API int BASSMOD_MusicSetPanSep(uint32_t pan);

/* Finer positions: with scale s (1..256, default 1 after loading) the row part
 * of BASSMOD_MusicGetPosition is row * s plus the elapsed part of the row
 * times s. Returns Boolean. Errors: NO_MUSIC, PARAMETER. */
BASSMOD_API int BASSMOD_MusicSetPositionScaler(uint32_t scale);

/* 1 while the music is playing; 0 when it is paused, stopped, ended, not
 * loaded, or the library is not initialised. */
BASSMOD_API uint32_t BASSMOD_MusicIsActive(void);

/* Stops the music and every sounding note; the position is kept and
 * BASSMOD_MusicPlay continues from it. Returns Boolean. Errors: NO_MUSIC. */
BASSMOD_API int BASSMOD_MusicStop(void);

/* Pauses playing music; BASSMOD_MusicPlay resumes exactly where it paused.
 * The output plays silence meanwhile. Returns Boolean.
 * Errors: NO_MUSIC, NOT_PLAYING. */
BASSMOD_API int BASSMOD_MusicPause(void);

/* playlen 0: the number of orders (the unit of the position calls).
 * playlen non-zero: the playing time of the song in milliseconds, as
 * libopenmpt estimates it. 0xFFFFFFFF on failure. Errors: NO_MUSIC. */
BASSMOD_API uint32_t BASSMOD_MusicGetLength(int playlen);

/* Moves playback to `pos` (order | row << 16; row 0 .. the pattern's rows - 1);
 * playing music continues from there, paused or stopped music will. Sounding
 * notes: see BASSMOD_MUSIC_STOP_NOTES_ON_SEEK. Returns Boolean.
 * Errors: NO_MUSIC, POSITION. */
BASSMOD_API int BASSMOD_MusicSetPosition(uint32_t pos);

/* The current position, order | row << 16 (see the position scaler), as far as
 * the music has been rendered (up to one output buffer, 4096 frames, ahead of
 * what is heard); 0xFFFFFFFF on failure. Errors: NO_MUSIC. */
BASSMOD_API uint32_t BASSMOD_MusicGetPosition(void);

/* Sets a sync on the loaded music: `type` BASSMOD_SYNC_*, `param` as the type
 * says, `proc` is called with `user` when it fires. The sync belongs to the
 * music (BASSMOD_MusicFree and BASSMOD_MusicLoad remove it). Returns the sync's
 * handle, never 0, or 0 on failure. Errors: NO_MUSIC, SYNC_TYPE, PARAMETER
 * (proc NULL). */
BASSMOD_API uint32_t BASSMOD_MusicSetSync(uint32_t type, uint32_t param, BASSMOD_SYNCPROC* proc, uint32_t user);

/* Removes a sync; when this returns, its procedure is not running and will not
 * be called again. Returns Boolean. Errors: HANDLE. */
BASSMOD_API int BASSMOD_MusicRemoveSync(uint32_t sync);

/* ---- Time (beyond the 23 entry points) ---- */

/* The time played: milliseconds from the song's start to the current position,
 * as far as the music has been rendered (like BASSMOD_MusicGetPosition). It
 * moves within a row as the row plays, stands still while paused or stopped.
 * 0xFFFFFFFF on failure. Errors: NO_MUSIC. */
BASSMOD_API uint32_t BASSMOD_MusicGetTime(void);

/* Moves playback to the start of the row nearest to `ms` milliseconds from the
 * song's start (0 .. BASSMOD_MusicGetLength(1)); playing music continues from
 * there, paused or stopped music will, as with BASSMOD_MusicSetPosition
 * (sounding notes: see BASSMOD_MUSIC_STOP_NOTES_ON_SEEK). Returns Boolean.
 * Errors: NO_MUSIC, POSITION (later than the song's length). */
BASSMOD_API int BASSMOD_MusicSetTime(uint32_t ms);

/* The number of rows of order `order` (the rows of the pattern it plays); 0 for
 * an order that holds no pattern (a skip or end marker). 0xFFFFFFFF on failure.
 * Errors: NO_MUSIC, POSITION (no such order). */
BASSMOD_API uint32_t BASSMOD_MusicGetOrderRows(uint32_t order);

/* ---- Preparation (beyond the 23 entry points) ---- */

/* Begins reading and parsing the module file `file` on a thread of the
 * library's own and returns at once. A later BASSMOD_MusicLoad of the same file
 * (by the same name, offset 0, length 0, the file unchanged) takes the module
 * ready; any other load, or a file that could not be read or parsed, is loaded
 * as usual and reports its own errors. A new call drops what an earlier one
 * prepared; so do a load of another file and BASSMOD_Free. Needs no
 * BASSMOD_Init. Returns Boolean. Errors: PARAMETER (no name). */
BASSMOD_API int BASSMOD_MusicPrepare(const char* file);

#ifdef __cplusplus
}
#endif

#endif
