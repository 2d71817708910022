#pragma once
// Writes tiny, valid tracker modules for tests: 4-channel ProTracker MOD ("M.K.")
// and FastTracker 2 XM (version 1.04), from a plain description.
//
// Example, a module that plays a looped square wave for one second and ends:
//
//     TestModule m = tone_module(10);          // 10 rows at 10 rows per second
//     save_file(dir + "/tone.xm", write_xm(m));
//     save_file(dir + "/tone.mod", write_mod(m));
//
// Or built by hand:
//
//     TestModule m;                            // 4 channels, speed 6, tempo 125
//     m.samples.push_back(TestSample{});       // instrument 1: looped square wave
//     TestPattern& p = m.add_pattern();        // 64 rows x m.channels
//     p.at(0, 0) = {49, 1};                    // row 0, channel 0: C-4 with instrument 1
//     p.at(31, 0).effect = 'D';                // pattern break at row 31 ...
//     m.orders = {0};                          // ... ends the song after 32 rows
//
// Timing: a row lasts speed x 2.5 / tempo seconds (speed 6, tempo 150: 0.1 s).
// Errors: the writers throw std::invalid_argument for a description the format
// cannot hold (the message says what); save_file throws std::runtime_error.
// Plain functions without shared state; safe on any thread.
#include <cstdint>
#include <string>
#include <vector>

enum class Waveform { square, sine, saw };

// One sample (one instrument): a generated signed 8-bit waveform.
struct TestSample {
    Waveform wave = Waveform::square;
    int period = 32;       // samples per cycle, >= 2
    int length = 3200;     // samples; MOD rounds it up to an even count (max 131070)
    int amplitude = 100;   // peak of the signed 8-bit data, 1..127
    int volume = 64;       // default volume, 0..64
    bool loop = true;      // loop the whole sample (else it plays once)
    int panning = 128;     // XM only: 0 = left, 128 = centre, 255 = right
    int relative_note = 0; // XM only: semitones added to every note
};

// One pattern cell. Notes count as FastTracker 2 does: 1 = C-0 ... 96 = B-7,
// 49 = C-4, the note that plays an XM sample at 8363 Hz (xm_note_rate).
// 97 is a key-off (XM only; with no envelope it silences the note).
// MOD takes notes 37..72 only, written as the matching Amiga periods
// (ProTracker C-1..B-3; 49 gives period 428).
struct TestCell {
    int note = 0;       // 0 = none
    int instrument = 0; // 0 = none, else 1-based index into TestModule::samples
    int volume = -1;    // XM volume column 0..64, -1 = none (MOD has none; use effect 'C')
    char effect = 0;    // 0 = none, else as the tracker shows it: '0'..'9', 'A'..'Z' (MOD: up to 'F')
    int param = 0;      // effect parameter 0..255 (written as two hex digits in trackers)
};

struct TestPattern {
    TestPattern(int rows, int channels);
    int rows;                    // MOD: exactly 64; XM: 1..256
    int channels;                // must equal TestModule::channels
    std::vector<TestCell> cells; // rows x channels, row-major, all empty at first

    TestCell& at(int row, int channel);             // throws std::out_of_range
    const TestCell& at(int row, int channel) const; // throws std::out_of_range
};

struct TestModule {
    std::string title = "quiltmark test"; // MOD keeps 20 characters, XM 20
    int channels = 4;                     // MOD: exactly 4; XM: 1..32
    int speed = 6;                        // ticks per row at the start (1..31)
    int tempo = 125;                      // beats per minute at the start (32..255)
    // XM: the order the song loops back to. MOD ignores it.
    int restart = 0;
    std::vector<int> orders;           // pattern numbers, 1..128 entries (XM: up to 256)
    std::vector<TestPattern> patterns; // every pattern an order names must exist
    std::vector<TestSample> samples;   // instruments, at most 31 (MOD) / 128 (XM)

    // Appends an empty pattern with this module's channel count; returns it.
    // (The reference is valid until the next add_pattern.)
    TestPattern& add_pattern(int rows = 64);
};

// MOD has no header fields for speed and tempo: when they differ from 6 / 125,
// write_mod puts 'F' effects into row 0 of the first order's pattern (speed in
// channel 2, tempo in channel 3); those cells must have no effect of their own.
std::vector<std::uint8_t> write_mod(const TestModule& module);
std::vector<std::uint8_t> write_xm(const TestModule& module);

// Writes `bytes` to `path` (replacing the file). Throws std::runtime_error.
void save_file(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Rate in Hz at which an XM sample (relative note 0, finetune 0, linear
// frequency table) plays `note`: 8363 x 2^((note - 49) / 12). A looped waveform
// of `period` samples then sounds at xm_note_rate(note) / period Hz.
double xm_note_rate(int note);

// Ready-made descriptions (write them with write_mod or write_xm):

// Speed 6, tempo 150 (10 rows per second), 4 channels, one order. Channel 0
// plays `note` with a looped square wave (period 32, `amplitude`, volume 64)
// from row 0; a pattern break in row `rows` - 1 (1..64) ends the song, so it
// lasts rows / 10 seconds. amplitude 127 gives a loud module.
TestModule tone_module(int rows, int note = 49, int amplitude = 100);

// A module with a backward jump into a part not played yet, 10 rows per second:
//   order 0 (pattern 0): row 0 plays note 37 and jumps forward (B02) to order 2;
//   order 2 (pattern 2): note 61 for 10 rows, row 9 jumps back (B01) to order 1;
//   order 1 (pattern 1): note 49 for 10 rows, row 9 breaks (D00) to order 2,
//   which has been played already, so the song ends there.
// Played through: 0.1 s + 1 s + 1 s. Stopped at the backward jump: 1.1 s.
TestModule backward_jump_module();
