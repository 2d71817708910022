#pragma once
// The NFO text as the NFO window reads it, without any widget: the lines of the
// file and the occurrences of the highlight words. Everything here works on the
// file's bytes (an 8-bit DOS text), one byte one column.
// Pure functions; safe from any thread.
#include "platform/colour.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace quiltmark {

// The lines of an NFO file. The text ends at the end of `file` or at its first
// byte 26 (Ctrl-Z). CR LF, a lone LF and a lone CR each end one line; a line's
// trailing bytes of code 32 or less are removed. There is always at least one
// line: an empty file gives one empty line, and a text that ends with a line
// break gives an empty last line.
std::vector<QByteArray> read_nfo_lines(QByteArrayView file);

// One entry of the highlight list: a word (its bytes as the settings hold them)
// and its colour.
struct HighlightEntry {
    QByteArray word; // empty: the entry matches nothing
    ColourNumber colour = 0;
};

// The entries of a highlight list: "word;colour" entries separated by ",",
// parts trimmed of characters of code 32 or less. The colour is decimal
// (optionally signed) or hexadecimal after "$", "x" or "0x"; a missing or
// unreadable colour gives `nfo_colour`. At most the first 255 entries are used,
// and an empty entry ends the list.
std::vector<HighlightEntry> parse_highlight_list(const QString& list, ColourNumber nfo_colour);

// An occurrence to colour: `length` bytes from `column` (0-based) of line `line`.
struct HighlightRun {
    int line = 0;
    int column = 0;
    int length = 0;
    ColourNumber colour = 0;
};

// Every occurrence of the entries' words in `lines`, line by line and, within a
// line, entry by entry in list order (exact, case-sensitive). The bytes of an
// occurrence are blanked with code 255 in a working copy of the line, so they
// match no later occurrence, neither of the same word nor of a later entry
// (unless that word itself holds code 255).
std::vector<HighlightRun> find_highlights(
    const std::vector<QByteArray>& lines, const std::vector<HighlightEntry>& entries);

} // namespace quiltmark
