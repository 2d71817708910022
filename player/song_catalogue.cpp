/*
 * Builds the song lists by probing numbered keys from 1 upwards. Each round appends to all four
 * lists, which keeps them equally long.
 */
#include "player/song_catalogue.h"

#include "platform/ini_file.h"

#include <cstdint>

namespace quiltmark {

SongCatalogue read_song_catalogue(const IniFile& ini)
{
    const IniFile::SectionView section = ini.section(QStringLiteral("MODs"));
    auto value = [&](const char* name, int n, const QString& fallback) {
        return section.read_string(QLatin1String(name) + QString::number(n), fallback);
    };
    SongCatalogue songs;
    for (int n = 1; n < INT32_MAX; ++n) {
        const QString title = value("name", n, QString());
        // A gap ends the list: with name1 and name3 but no name2, one song is read.
        if (title.isEmpty())
            break;
        songs.titles.append(title);
        songs.authors.append(value("author", n, QStringLiteral("Quiltmark")));
        songs.files.append(value("file", n, QString()));
        songs.scroller_texts.append(value("scroller", n, QString()));
    }
    return songs;
}

} // namespace quiltmark
