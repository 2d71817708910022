// bench_song_count [runs] [songs]: how the start-up grows with the song list.
// Makes two disks of the demo content that differ only in their song list, one
// of 5 songs and one of `songs` (default 3000), every song one of the demo's
// modules, and starts them alternately, several times each (default 5). Prints
// the ratio of the median times to ready (window mapped, music heard), the long
// list's against the short one's, and the CPU time each had used by then.
// Needs an X server (run under xvfb-run) and a built demo (target demo_resources).
#include "bench/support/demo_disk.h"
#include "bench/support/startup_run.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kGoal = 1.5;

bool copy_folder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(file);
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

// generell.ini with its section "MODs" replaced by `count` songs that take
// turns with the demo's modules.
QByteArray with_songs(const QByteArray& settings, const QStringList& modules, int count)
{
    QByteArray out;
    bool in_songs = false;
    for (const QByteArray& line : settings.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('['))
            in_songs = trimmed.compare("[MODs]", Qt::CaseInsensitive) == 0;
        if (!in_songs)
            out += line + '\n';
    }
    out += "[MODs]\r\n";
    for (int n = 1; n <= count; ++n) {
        const QByteArray i = QByteArray::number(n);
        out += "name" + i + "=Song number " + i + "\r\nauthor" + i + "=Composer " + i + "\r\nfile" + i + "="
            + modules.at((n - 1) % modules.size()).toUtf8() + "\r\nscroller" + i + "=Song number " + i + " by Composer "
            + i + "  ~  one of a long list\r\n";
    }
    return out;
}

// The demo disk with `count` songs, packed in `folder`. False when that failed.
bool make_disk(const QString& demo, const QString& folder, int count)
{
    const QString resources = folder + "/resources";
    const QStringList modules = QDir(demo + "/Files").entryList(QDir::Files, QDir::Name);
    if (modules.isEmpty() || !copy_folder(demo + "/resources", resources))
        return false;
    QFile settings(resources + "/generell.ini");
    if (!settings.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = with_songs(settings.readAll(), modules, count);
    settings.close();
    if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate) || settings.write(text) != text.size())
        return false;
    settings.close();
    // The packer's check would try every song in the music library; the disk is
    // the demo's, which the check passes.
    return pack_disk_of(resources, demo, QStringLiteral(QUILTMARK_PLAYER), QStringLiteral(QUILTMARK_PACK),
               folder + "/disk", {"--no-check"})
        >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int many = argc > 2 ? std::max(6, std::atoi(argv[2])) : 3000;
    constexpr int kFew = 5;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_song_count: no X display (run it under xvfb-run)\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    QTemporaryDir work;
    const QString demo = QStringLiteral(DEMO_FOLDER);
    if (!make_disk(demo, work.filePath("few"), kFew) || !make_disk(demo, work.filePath("many"), many)) {
        std::fprintf(stderr, "bench_song_count: making the disks failed (build demo_resources first)\n");
        return 1;
    }

    std::vector<Run> few, lots;
    for (int i = 0; i < runs; ++i) {
        // Alternated, so both see the same machine load.
        const QString few_disk = work.filePath("few/disk");
        const QString many_disk = work.filePath("many/disk");
        few.push_back(run_once(display, few_disk + "/quiltmark", few_disk, work.filePath("sound.raw")));
        lots.push_back(run_once(display, many_disk + "/quiltmark", many_disk, work.filePath("sound.raw")));
    }
    XCloseDisplay(display);

    const double t_few = median_of(few, &Run::ready_ms);
    const double t_many = median_of(lots, &Run::ready_ms);
    if (t_few <= 0 || t_many < 0) {
        std::fprintf(stderr, "bench_song_count: a disk did not become ready in time\n");
        return 1;
    }
    std::printf("CPU time used by ready, ms: %d songs %.0f (main thread %.1f), %d songs %.0f (main thread %.1f)\n",
        many, median_of(lots, &Run::cpu_ms), median_of(lots, &Run::main_cpu_ms), kFew, median_of(few, &Run::cpu_ms),
        median_of(few, &Run::main_cpu_ms));
    std::printf(
        "startup with %d songs: ratio %.2f (%.1f ms / %d songs %.1f ms, median of %d paired runs; goal <= %.2f)\n",
        many, t_many / t_few, t_many, kFew, t_few, runs, kGoal);
    return 0;
}
