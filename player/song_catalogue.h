#pragma once
// The songs of the disk: four parallel lists, one element per song. Element i
// belongs to song number i + 1 of the settings file's "MODs" section; entry i of
// the song list shows song i.
#include <QStringList>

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
