#pragma once
// What the NFO window does to its memo: the text, its highlights and the final
// font. The memo's document is worked on directly: the whole text goes in at
// once and each highlight is one format range, so big files load quickly.
// User-interface thread only; nothing here throws.
#include "nfo/nfo_text.h"

#include <QFont>
#include <vector>

class QTextEdit;

namespace quiltmark {

// The character format new text of the memo takes: `font`'s family and size,
// `colour`.
void set_nfo_insertion_format(QTextEdit& memo, const QFont& font, ColourNumber colour);

// Replaces the memo's text by `lines`, decoded from code page 437, one
// paragraph per line, all in the memo's current character format.
void fill_nfo_memo(QTextEdit& memo, const std::vector<QByteArray>& lines);

// Gives each run (columns of `lines`, as filled in) its colour, with `font`'s
// family and size.
void highlight_nfo_memo(
    QTextEdit& memo, const std::vector<QByteArray>& lines, const std::vector<HighlightRun>& runs, const QFont& font);

// The final formatting: `font`'s family and size for the whole text (colours
// stay; a text already all in that font is left as it is), tab stops every 8
// columns of it, the caret on the first character and scrolled into view.
void apply_nfo_font(QTextEdit& memo, const QFont& font);

// Reading and highlighting a whole NFO file into the memo, as the window's first
// showing does it: the lines of `file` in `font` and `nfo_colour`, the entries
// of `highlight_list` (`nfo_colour` for those without their own) coloured, and
// the final formatting.
void load_nfo_memo(
    QTextEdit& memo, QByteArrayView file, const QString& highlight_list, ColourNumber nfo_colour, const QFont& font);

} // namespace quiltmark
