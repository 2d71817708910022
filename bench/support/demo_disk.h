#pragma once
// What the benchmarks that start the demo disk share: packing the disk with its
// songs, telling its windows apart on the X server, reading its memory and CPU
// figures, and stopping it. Header only.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <unistd.h>
#include <vector>

// Packs `resources` with `player` into `disk_folder`/quiltmark (with the packer's
// `options`) and copies the songs of `demo_folder`/Files beside it. Returns the
// size of the largest song, or -1 when packing failed.
inline qint64 pack_disk_of(const QString& resources, const QString& demo_folder, const QString& player,
    const QString& pack_program, const QString& disk_folder, const QStringList& options = {})
{
    QDir().mkpath(disk_folder + "/Files");
    QProcess pack;
    pack.start(pack_program, QStringList{resources, disk_folder + "/quiltmark", "--player", player} + options);
    if (!pack.waitForFinished(60000) || pack.exitCode() != 0)
        return -1;
    qint64 largest = 0;
    for (const QFileInfo& song : QDir(demo_folder + "/Files").entryInfoList(QDir::Files)) {
        QFile::copy(song.filePath(), disk_folder + "/Files/" + song.fileName());
        largest = std::max(largest, song.size());
    }
    return largest;
}

// Packs `demo_folder`/resources with `player` into `disk_folder`/quiltmark and copies
// the songs of `demo_folder`/Files beside it. Returns the size of the largest song,
// or -1 when packing failed.
inline qint64 pack_demo_disk(
    const QString& demo_folder, const QString& player, const QString& pack_program, const QString& disk_folder)
{
    return pack_disk_of(demo_folder + "/resources", demo_folder, player, pack_program, disk_folder);
}

// A memory figure of a process in KiB from /proc/PID/status ("VmHWM:" the peak
// resident memory, "VmRSS:" the resident memory now), or -1 when unknown.
inline long status_kib(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// User plus system time of a process, all its threads (ended ones included), in
// seconds, counted in the kernel's clock ticks (10 ms on most machines); -1 if gone.
inline double cpu_seconds_of(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 15)
        return -1;
    const double ticks = static_cast<double>(fields[11].toLongLong() + fields[12].toLongLong());
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Whether `window` belongs to the process `pid` (its _NET_WM_PID).
inline bool window_of_process(Display* display, Window window, qint64 pid)
{
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
    if (pid_atom == None)
        return false;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data)
            == Success
        && data) {
        found = items == 1 && static_cast<qint64>(*reinterpret_cast<unsigned long*>(data)) == pid;
        XFree(data);
    }
    return found;
}

// The mapped top-level windows of process `pid`, in stacking order (bottom first).
inline std::vector<Window> mapped_windows_of(Display* display, qint64 pid)
{
    std::vector<Window> found;
    Window root_return = 0, parent_return = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent_return, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
            && window_of_process(display, children[i], pid))
            found.push_back(children[i]);
    }
    if (children)
        XFree(children);
    return found;
}

// Asks the process to end (its clean-up runs), and kills it if it does not.
inline void stop_process(QProcess& process)
{
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished(2000);
}
