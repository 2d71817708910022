#pragma once
// Adding and removing a font file in the program's font table while it runs.
#include <QString>
#include <QStringList>

namespace quiltmark {

// Adds the font file; true when its faces can now be used. Adding the same path
// twice keeps one registration.
//
// A Windows bitmap font file (".fon") is added as Unicode-mapped twins of its
// raster fonts (bdf_font.h), under the same face names, so that text decoded to
// Unicode is drawn with the file's own glyphs. A file of that kind that cannot
// be read adds nothing; a warning on standard error names the problem. Other
// files go to the font table as they are.
bool add_font_file(const QString& path);
// Removes the fonts added from `path`; harmless when it was never added.
void remove_font_file(const QString& path);
// The face names of a font file added with add_font_file; empty when it was not added.
QStringList font_file_families(const QString& path);

// True when a font family named `family`, compared without regard to case, is
// among the fonts available for display.
bool font_family_available(const QString& family);

} // namespace quiltmark
