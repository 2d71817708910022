/*
 * Turns a TestModule description into the bytes of a MOD or XM file and builds small ready-made
 * descriptions. A writer first checks the description through check_common and its format's own
 * limits, then appends fields to a ByteWriter strictly in file order, because nothing already
 * written is patched later. Some checks, such as the range of a MOD note, run only when the cell
 * is reached; the exception then discards the partly filled buffer. Sample audio is not stored in
 * the description but computed by waveform_data during writing. No state outlives a call.
 */
#include "tests/support/module_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace {

void require(bool condition, const std::string& message)
{
    if (!condition)
        throw std::invalid_argument("module_writer: " + message);
}

// Growing output buffer for both formats. MOD stores 16-bit fields high byte first and XM low byte
// first, hence the two u16 variants. Values are masked to their width without an error, so range
// checks belong to the callers.
class ByteWriter {
public:
    // The mask also stores negative values in two's complement: a relative note of -12 becomes
    // 0xF4.
    void u8(int value) { bytes_.push_back(static_cast<std::uint8_t>(value & 0xFF)); }
    void u16le(int value)
    {
        u8(value);
        u8(value >> 8);
    }
    void u16be(int value)
    {
        u8(value >> 8);
        u8(value);
    }
    void u32le(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<int>(value >> (8 * i)));
    }
    void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    // Writes `text`, cut or padded with `pad` to exactly `size` bytes.
    void text(const std::string& value, std::size_t size, std::uint8_t pad = 0)
    {
        // A value that fills the field gets no terminating zero, as fixed-width fields of both
        // formats expect.
        for (std::size_t i = 0; i < size; ++i)
            bytes_.push_back(i < value.size() ? static_cast<std::uint8_t>(value[i]) : pad);
    }
    void append(const std::vector<std::int8_t>& data)
    {
        for (std::int8_t s : data)
            bytes_.push_back(static_cast<std::uint8_t>(s));
    }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Computes each sample from its phase within the cycle as a value in -1..1, then scales it by the
// amplitude and rounds. With period 32 and amplitude 100, a square gives 100 for phases 0..15 and
// -100 for 16..31. A looped sample repeats without a jump only when length is a multiple of
// period, as with the defaults (3200 = 100 x 32).
std::vector<std::int8_t> waveform_data(const TestSample& s, int length)
{
    // Also keeps the saw's divisor, period - 1, from being zero.
    require(s.period >= 2, "sample period must be at least 2");
    require(s.amplitude >= 1 && s.amplitude <= 127, "sample amplitude must be 1..127");
    require(length >= 2, "sample length must be at least 2");
    std::vector<std::int8_t> data(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const int phase = i % s.period;
        double v = 0;
        switch (s.wave) {
        case Waveform::square:
            v = phase < s.period / 2 ? 1.0 : -1.0;
            break;
        case Waveform::sine:
            v = std::sin(2.0 * std::numbers::pi * phase / s.period);
            break;
        case Waveform::saw:
            // Dividing by period - 1 lets the last phase reach the full peak: period 5 and
            // amplitude 100 give -100, -50, 0, 50, 100.
            v = -1.0 + 2.0 * phase / (s.period - 1);
            break;
        }
        data[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(std::lround(v * s.amplitude));
    }
    return data;
}

// Effect letter as trackers show it -> effect number (0..35).
int effect_number(char effect)
{
    if (effect >= '0' && effect <= '9')
        return effect - '0';
    if (effect >= 'A' && effect <= 'Z')
        return 10 + (effect - 'A');
    if (effect >= 'a' && effect <= 'z')
        return 10 + (effect - 'a');
    // A zero effect ends here too, so the writers call this only for cells whose effect is set.
    require(false, std::string("unknown effect letter '") + effect + "'");
    return 0;
}

// Checks what both formats share; the caller passes the limits that differ. Afterwards the order
// list is not empty and each entry is a valid index into patterns, which lets write_mod use
// orders.front() and index patterns directly.
void check_common(const TestModule& m, int max_orders, int max_samples)
{
    require(!m.orders.empty() && static_cast<int>(m.orders.size()) <= max_orders,
        "order count must be 1.." + std::to_string(max_orders));
    require(static_cast<int>(m.samples.size()) <= max_samples, "at most " + std::to_string(max_samples) + " samples");
    // The speed and tempo ranges must not overlap: MOD sets both with effect 'F', where a
    // parameter below 32 means speed and one from 32 up means tempo.
    require(m.speed >= 1 && m.speed <= 31, "speed must be 1..31");
    require(m.tempo >= 32 && m.tempo <= 255, "tempo must be 32..255");
    for (int order : m.orders)
        require(order >= 0 && order < static_cast<int>(m.patterns.size()),
            "order names pattern " + std::to_string(order) + " that does not exist");
    for (const TestPattern& p : m.patterns) {
        require(p.channels == m.channels, "pattern channel count differs from the module's");
        for (const TestCell& c : p.cells) {
            require(c.instrument >= 0 && c.instrument <= static_cast<int>(m.samples.size()),
                "cell names instrument " + std::to_string(c.instrument) + " that does not exist");
            require(c.param >= 0 && c.param <= 255, "effect parameter must be 0..255");
            require(c.volume >= -1 && c.volume <= 64, "volume must be -1 or 0..64");
        }
    }
    for (const TestSample& s : m.samples)
        require(s.volume >= 0 && s.volume <= 64, "sample volume must be 0..64");
}

// ProTracker periods, finetune 0, C-1 .. B-3.
constexpr int amiga_periods[36] = {
    856,
    808,
    762,
    720,
    678,
    640,
    604,
    570,
    538,
    508,
    480,
    453,
    428,
    404,
    381,
    360,
    340,
    320,
    302,
    285,
    269,
    254,
    240,
    226,
    214,
    202,
    190,
    180,
    170,
    160,
    151,
    143,
    135,
    127,
    120,
    113,
};

int mod_period(int note)
{
    if (note == 0)
        return 0;
    // Must come before the lookup: it keeps the index note - 37 within 0..35.
    require(note >= 37 && note <= 72, "MOD notes must be 37..72 (ProTracker C-1..B-3)");
    return amiga_periods[note - 37];
}

} // namespace

// The cells are allocated before the checks in the body run. Clamping negative counts to 0 keeps a
// product such as -1 x 4 from turning into an enormous size, so the caller gets the intended
// invalid_argument.
TestPattern::TestPattern(int rows_, int channels_)
    : rows(rows_), channels(channels_), cells(static_cast<std::size_t>(std::max(rows_, 0) * std::max(channels_, 0)))
{
    require(rows_ >= 1 && rows_ <= 256, "pattern rows must be 1..256");
    require(channels_ >= 1 && channels_ <= 32, "channels must be 1..32");
}

TestCell& TestPattern::at(int row, int channel)
{
    // Checking the final index alone would not do: in a 4-channel pattern, row 0 channel 4 would
    // silently land on row 1 channel 0.
    if (row < 0 || row >= rows || channel < 0 || channel >= channels)
        throw std::out_of_range("TestPattern::at: row or channel out of range");
    return cells[static_cast<std::size_t>(row * channels + channel)];
}

// The cast is harmless because the other overload only checks and indexes; it must not start
// modifying the pattern.
const TestCell& TestPattern::at(int row, int channel) const { return const_cast<TestPattern*>(this)->at(row, channel); }

// The pattern takes the channel count of this moment. Changing channels afterwards makes
// check_common reject the module.
TestPattern& TestModule::add_pattern(int rows)
{
    patterns.emplace_back(rows, channels);
    return patterns.back();
}

std::vector<std::uint8_t> write_mod(const TestModule& source)
{
    // Works on a copy, since the speed and tempo effects below are written into a pattern and the
    // caller's module must stay unchanged.
    TestModule m = source;
    require(m.channels == 4, "MOD holds exactly 4 channels");
    check_common(m, 128, 31);
    for (const TestPattern& p : m.patterns)
        require(p.rows == 64, "MOD patterns have exactly 64 rows");
    // Both effects are written even if just one value differs from the default. A cell with effect
    // '0' does not count as free, because that character is not the zero that means none.
    if (m.speed != 6 || m.tempo != 125) {
        TestPattern& first = m.patterns[static_cast<std::size_t>(m.orders.front())];
        TestCell& speed_cell = first.at(0, 2);
        TestCell& tempo_cell = first.at(0, 3);
        require(speed_cell.effect == 0 && tempo_cell.effect == 0,
            "row 0 of the first pattern needs free effect columns in channels 2 and 3 for speed and tempo");
        speed_cell.effect = 'F';
        speed_cell.param = m.speed;
        tempo_cell.effect = 'F';
        tempo_cell.param = m.tempo;
    }

    ByteWriter w;
    w.text(m.title, 20);
    // Kept aside because the sample headers come before the patterns, but the audio comes after
    // them.
    std::vector<std::vector<std::int8_t>> sample_data;
    for (std::size_t i = 0; i < 31; ++i) {
        if (i < m.samples.size()) {
            const TestSample& s = m.samples[i];
            // Lengths are stored in two-byte words, so an odd 3201 becomes 3202. The wave is
            // generated at the rounded length, so the added sample continues it. The limit below
            // is 65535 words, the largest 16-bit count.
            const int length = (s.length + 1) / 2 * 2;
            require(length <= 131070, "MOD samples hold at most 131070 samples");
            sample_data.push_back(waveform_data(s, length));
            w.text("", 22);
            w.u16be(length / 2);
            w.u8(0); // finetune
            w.u8(s.volume);
            w.u16be(0);                       // loop start (words)
            w.u16be(s.loop ? length / 2 : 1); // loop length (words); 1 = no loop
        } else {
            w.text("", 22);
            w.u16be(0);
            w.u8(0);
            w.u8(0);
            w.u16be(0);
            w.u16be(1);
        }
    }
    w.u8(static_cast<int>(m.orders.size()));
    w.u8(127);
    // MOD stores no pattern count; readers derive it from the highest number in the order table.
    // Orders {0, 2} therefore write patterns 0, 1 and 2, including the unused one, while patterns
    // above the highest order are left out.
    int pattern_count = 0;
    for (std::size_t i = 0; i < 128; ++i) {
        const int order = i < m.orders.size() ? m.orders[i] : 0;
        pattern_count = std::max(pattern_count, order + 1);
        w.u8(order);
    }
    w.text("M.K.", 4);
    for (int p = 0; p < pattern_count; ++p) {
        const TestPattern& pattern = m.patterns[static_cast<std::size_t>(p)];
        for (int row = 0; row < 64; ++row) {
            for (int ch = 0; ch < 4; ++ch) {
                const TestCell& c = pattern.at(row, ch);
                const int period = mod_period(c.note);
                const int effect = c.effect ? effect_number(c.effect) : 0;
                require(effect <= 15, "MOD effects are '0'..'F'");
                // The instrument number is split over two bytes around the 12-bit period. Note 49
                // (period 428 = 0x1AC) with instrument 1 and no effect gives 01 AC 10 00;
                // instrument 17 would give 11 AC 10 00.
                w.u8((c.instrument & 0xF0) | ((period >> 8) & 0x0F));
                w.u8(period & 0xFF);
                w.u8(((c.instrument & 0x0F) << 4) | effect);
                w.u8(c.effect ? c.param : 0);
            }
        }
    }
    for (const auto& data : sample_data)
        w.append(data);
    // bytes() returns a reference to the member, so without the move the whole buffer would be
    // copied.
    return std::move(w.bytes());
}

std::vector<std::uint8_t> write_xm(const TestModule& m)
{
    require(m.channels >= 1 && m.channels <= 32, "XM channels must be 1..32");
    check_common(m, 256, 128);
    require(m.restart >= 0 && m.restart < static_cast<int>(m.orders.size()), "restart must name an existing order");
    for (const TestPattern& p : m.patterns)
        for (const TestCell& c : p.cells)
            require(c.note >= 0 && c.note <= 97, "XM notes must be 0..97");

    ByteWriter w;
    w.text("Extended Module: ", 17);
    w.text(m.title, 20);
    w.u8(0x1A);
    w.text("quiltmark tests", 20, ' ');
    w.u16le(0x0104);
    w.u32le(276); // header size, counted from this field
    w.u16le(static_cast<int>(m.orders.size()));
    w.u16le(m.restart);
    w.u16le(m.channels);
    w.u16le(static_cast<int>(m.patterns.size()));
    w.u16le(static_cast<int>(m.samples.size()));
    w.u16le(1); // linear frequency table
    w.u16le(m.speed);
    w.u16le(m.tempo);
    // All 256 entries are written whatever the song length: 4 bytes of size, eight 16-bit fields
    // and this table make up the 276 declared above.
    for (std::size_t i = 0; i < 256; ++i)
        w.u8(i < m.orders.size() ? m.orders[i] : 0);

    for (const TestPattern& p : m.patterns) {
        w.u32le(9); // pattern header length
        w.u8(0);    // packing type
        w.u16le(p.rows);
        w.u16le(p.rows * p.channels * 5);
        for (const TestCell& c : p.cells) { // unpacked: five bytes per cell
            w.u8(c.note);
            w.u8(c.instrument);
            // In the volume column 0 means empty, so volumes 0..64 are stored as 0x10..0x50 and an
            // explicit volume 0 stays distinct from none.
            w.u8(c.volume >= 0 ? 0x10 + c.volume : 0);
            w.u8(c.effect ? effect_number(c.effect) : 0);
            w.u8(c.effect ? c.param : 0);
        }
    }

    // Each sample becomes an instrument of its own, so instrument numbers in cells match positions
    // in samples. The field widths must add up to the declared header sizes, 263 and 40, or a
    // reader loses its place.
    for (const TestSample& s : m.samples) {
        const std::vector<std::int8_t> data = waveform_data(s, s.length);
        // Instrument header: 263 bytes as FastTracker 2 writes it.
        w.u32le(263);
        w.text("", 22); // name
        w.u8(0);        // type
        w.u16le(1);     // one sample
        w.u32le(40);    // sample header size
        w.zeros(96);    // keymap: every note -> sample 0
        w.zeros(48);    // volume envelope points
        w.zeros(48);    // panning envelope points
        w.zeros(2);     // envelope point counts
        w.zeros(6);     // sustain and loop points
        w.zeros(2);     // envelope types: off
        w.zeros(4);     // auto-vibrato
        w.u16le(0);     // fadeout
        w.zeros(22);    // reserved
        // Sample header.
        w.u32le(static_cast<std::uint32_t>(data.size()));
        w.u32le(0);
        w.u32le(s.loop ? static_cast<std::uint32_t>(data.size()) : 0);
        w.u8(s.volume);
        w.u8(0); // finetune
        w.u8(s.loop ? 1 : 0);
        w.u8(std::clamp(s.panning, 0, 255));
        w.u8(s.relative_note);
        w.u8(0);
        w.text("", 22);
        // Sample data, delta-encoded.
        std::int8_t previous = 0;
        std::vector<std::int8_t> delta(data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            // Differences wrap modulo 256, and so does the reader's running sum: a step from 100
            // to -100 is -200, stored as 56, and 100 + 56 wraps back to -100.
            delta[i] = static_cast<std::int8_t>(data[i] - previous);
            previous = data[i];
        }
        w.append(delta);
    }
    return std::move(w.bytes());
}

void save_file(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes buffered data, so a late write error is caught along with a
    // failed open or write.
    out.close();
    if (!out)
        throw std::runtime_error("save_file: cannot write " + path);
}

// Twelve notes double the rate: note 61 gives 16726 Hz. At note 49, a period of 32 sounds at about
// 261 Hz.
double xm_note_rate(int note) { return 8363.0 * std::pow(2.0, (note - 49) / 12.0); }

namespace {

TestSample square_sample(int amplitude)
{
    TestSample s;
    s.amplitude = amplitude;
    return s;
}

} // namespace

TestModule tone_module(int rows, int note, int amplitude)
{
    require(rows >= 1 && rows <= 64, "tone_module rows must be 1..64");
    TestModule m;
    m.speed = 6;
    m.tempo = 150;
    m.samples.push_back(square_sample(amplitude));
    // The pattern keeps its full 64 rows even for a shorter tone, because write_mod accepts no
    // other size; the break ends it early. Channels 2 and 3 stay empty for the effects write_mod
    // needs at tempo 150.
    TestPattern& p = m.add_pattern();
    p.at(0, 0) = TestCell{note, 1};
    // With 64 rows the pattern ends by itself, so no break is needed.
    if (rows < 64) {
        p.at(rows - 1, 1).effect = 'D';
        p.at(rows - 1, 1).param = 0;
    }
    m.orders = {0};
    return m;
}

TestModule backward_jump_module()
{
    TestModule m;
    m.speed = 6;
    m.tempo = 150;
    m.samples.push_back(square_sample(100));
    // All patterns are added before references are taken, since growing the vector would
    // invalidate them.
    for (int i = 0; i < 3; ++i)
        m.add_pattern();
    TestPattern& p0 = m.patterns[0];
    // Notes 37, 49 and 61 lie an octave apart, so the pitch (about 131, 261 and 523 Hz) tells
    // which pattern is sounding.
    p0.at(0, 0) = TestCell{37, 1};
    p0.at(0, 1).effect = 'B';
    p0.at(0, 1).param = 2;
    TestPattern& p1 = m.patterns[1];
    p1.at(0, 0) = TestCell{49, 1};
    p1.at(9, 1).effect = 'D';
    TestPattern& p2 = m.patterns[2];
    p2.at(0, 0) = TestCell{61, 1};
    p2.at(9, 1).effect = 'B';
    p2.at(9, 1).param = 1;
    m.orders = {0, 1, 2};
    return m;
}
