#pragma once
// The arithmetic and texts of playback, without the library or any widget: which
// entry next and previous go to, volume steps and the ramp, the position shown
// from the library's position word, where a click on the position bar seeks to,
// and the texts naming the playing song. Pure functions; any thread; none throws.
// Volumes are on the library's scale 0..100.
#include <QString>
#include <cstdint>
#include <optional>

namespace quiltmark {

// Entry after `selected` (-1 for none) in a list of `count` entries, wrapping from
// the last to the first; none selected gives 0. -1 when the list is empty.
int next_song_index(int selected, int count);

// Entry before `selected`, wrapping from the first to the last; none selected gives
// the last. -1 when the list is empty.
int previous_song_index(int selected, int count);

// `volume` + `step`, kept within 0..100.
int stepped_volume(int volume, int step);

// One tick of the start-up ramp towards `ceiling` (100, or a volume the disk
// remembers; kept within 0..100): volume + 2 while that stays <= ceiling, else
// nullopt (the ramp ends; it never lowers the volume). A ceiling below 100 is
// reached exactly: the last step may be 1.
std::optional<int> ramp_volume(int volume, int ceiling = 100);

// The volume at `percent` of the start-up fade that ends at `full_volume`
// (100, or a volume the disk remembers): percent * full_volume / 100, rounded
// down; both kept within 0..100.
int faded_volume(int percent, int full_volume);

// The position bar's value for a position word of the library: 0 for the failure
// value (all bits set), else the order in the low 16 bits.
int shown_position(std::uint32_t position_word);

// The position bar's finer value while order rows are known: the order plus the
// part of it played, row / `order_rows` (order 3, row 32 of 64: 3.5). The row is
// the position word's high 16 bits, kept below `order_rows`. Without rows (0 or
// all bits set, as for a library without the time calls) it is the order alone;
// 0 for the failure value.
double shown_fine_position(std::uint32_t position_word, std::uint32_t order_rows);

// The position bar's time hint: the time played and the song's length, each as
// minutes:seconds with two digits of seconds ("1:23 / 2:52"), rounded down to
// whole seconds. Empty when either is unknown (negative).
QString time_hint(std::int64_t played_ms, std::int64_t length_ms);

// The order a press at `x` pixels on a bar `width` pixels wide with range 0..`max`
// seeks to: max / width * x in floating point, to the nearest integer, halves to
// the even neighbour; kept within 0..0xFFFF. nullopt for a width <= 0.
std::optional<std::uint32_t> seek_order(int max, int width, int x);

// The list's hint for a song: playing "<title>" by <author>.
QString playing_hint(const QString& title, const QString& author);

// The application title while a song plays: <disk title> - "<title>" by <author>.
QString playing_application_title(const QString& disk_title, const QString& title, const QString& author);

// The application title as shown: `title`, followed by " (paused)" while the music
// is paused.
QString shown_application_title(const QString& title, bool paused);

} // namespace quiltmark
