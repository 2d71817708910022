#pragma once
// Adding and removing a font file in the program's font table while it runs.
#include <QString>
#include <QStringList>

// Adds the font file; true when its faces can now be used. Adding the same path
// twice keeps one registration.
bool add_font_file(const QString& path);
// Removes a font added from `path`; harmless when it was never added.
void remove_font_file(const QString& path);
// The face names of a font file added with add_font_file; empty when it was not added.
QStringList font_file_families(const QString& path);
