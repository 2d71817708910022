#pragma once
// The songs of the disk: four parallel lists, one element per song. Element i
// belongs to song number i + 1 of the settings file's "MODs" section; entry i of
// the song list shows song i.
#include <QStringList>

namespace quiltmark {

class IniFile;

struct SongCatalogue {
    QStringList titles;
    QStringList authors;
    QStringList files;
    QStringList scroller_texts;

    int count() const { return static_cast<int>(titles.size()); }
    void clear()
    {
        titles.clear();
        authors.clear();
        files.clear();
        scroller_texts.clear();
    }
};

// The songs of section "MODs" of a general settings file: for N = 1, 2, ... as
// long as "name" + N has a non-empty value, the title "name" + N, the author
// "author" + N (default "Quiltmark"), the module file name "file" + N (default
// empty) and the scroller text "scroller" + N (default empty).
SongCatalogue read_song_catalogue(const IniFile& ini);

} // namespace quiltmark
