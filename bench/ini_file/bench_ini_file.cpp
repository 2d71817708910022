// bench_ini_file [rounds]: reads a settings file of 50 MB and one of 5 MB of the
// same kind (a long song list, many sections, comments, long values, CR LF lines)
// with the program's INI reader, alternately, and looks up every song's keys. It
// prints the time per megabyte of the large file against the small one's: 1 when
// reading grows linearly with the file.
#include "platform/ini_file.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace quiltmark;

namespace {

constexpr double kGoal = 1.5;

// Settings text of about `megabytes` MB; returns the number of songs in it.
QByteArray settings_of(int megabytes, int& songs)
{
    QByteArray text = "; a generated settings file\r\n[NFO]\r\ntitle=Long Disk\r\n[MODs]\r\n";
    const qsizetype target = qsizetype{megabytes} * 1024 * 1024;
    songs = 0;
    while (text.size() < target / 2) {
        const QByteArray n = QByteArray::number(++songs);
        text += "name" + n + "=Song number " + n + "\r\nAuthor" + n + " = \"Composer " + n + "\"\r\nfile" + n + "=song"
            + n + ".xm\r\nscroller" + n + "=" + QByteArray(60, 's') + "\r\n";
    }
    for (int section = 0; text.size() < target; ++section) {
        text += "[Section " + QByteArray::number(section) + "]\r\n; a comment\r\n";
        for (int k = 0; k < 20; ++k)
            text += "key" + QByteArray::number(k) + "=" + QByteArray(k == 0 ? 3000 : 20, 'v') + "\r\n";
    }
    return text;
}

// Seconds to read `text` and look up every song's four keys.
double read_once(const QByteArray& text, int songs)
{
    QElapsedTimer clock;
    clock.start();
    const IniFile ini = IniFile::from_text(text);
    qsizetype found = 0;
    const QString section = QStringLiteral("MODs");
    for (int n = 1; n <= songs; ++n)
        for (const char* key : {"name", "author", "file", "scroller"})
            found += ini.read_string(section, QLatin1String(key) + QString::number(n), QString()).size();
    if (found == 0)
        std::fprintf(stderr, "bench_ini_file: the songs were not found\n");
    return static_cast<double>(clock.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    int small_songs = 0;
    int large_songs = 0;
    const QByteArray small = settings_of(5, small_songs);
    const QByteArray large = settings_of(50, large_songs);
    std::vector<double> small_times, large_times;
    for (int i = 0; i < rounds; ++i) {
        small_times.push_back(read_once(small, small_songs));
        large_times.push_back(read_once(large, large_songs));
    }
    const double small_mb = static_cast<double>(small.size()) / (1024 * 1024);
    const double large_mb = static_cast<double>(large.size()) / (1024 * 1024);
    const double per_mb_small = median(small_times) / small_mb;
    const double per_mb_large = median(large_times) / large_mb;
    std::printf(
        "settings file of %.0f MB (%d songs): ratio %.2f (%.1f ms per MB against %.1f ms per MB at %.0f MB, "
        "%.0f ms in all; median of %d rounds; goal <= %.2f)\n",
        large_mb, large_songs, per_mb_large / per_mb_small, 1000 * per_mb_large, 1000 * per_mb_small, small_mb,
        1000 * median(large_times), rounds, kGoal);
    return 0;
}
