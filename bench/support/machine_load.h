#pragma once
// How busy the whole machine was while a benchmark ran, from /proc/stat: a busy
// machine inflates every figure, and splitting work among threads gains nothing
// when the cores are taken by others. Header only.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <cstdint>

struct CpuTicks {
    std::uint64_t idle = 0;  // idle and waiting for input/output, all cores
    std::uint64_t total = 0; // all cores
};

inline CpuTicks cpu_ticks()
{
    QFile stat(QStringLiteral("/proc/stat"));
    CpuTicks ticks;
    if (!stat.open(QIODevice::ReadOnly))
        return ticks;
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    for (int i = 1; i < fields.size(); ++i)
        ticks.total += fields[i].toULongLong();
    ticks.idle = fields.size() > 5 ? fields[4].toULongLong() + fields[5].toULongLong() : 0;
    return ticks;
}

// The share of all cores' time spent working between the two readings, in percent.
inline double busy_percent(const CpuTicks& before, const CpuTicks& after)
{
    if (after.total <= before.total)
        return 0;
    return 100.0
        * (1.0 - static_cast<double>(after.idle - before.idle) / static_cast<double>(after.total - before.total));
}
