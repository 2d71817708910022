#pragma once
// Writing and reading a portable disk's runtime archive (layout in
// tools/starter/runtime_format.h).
#include "runtime_bundle.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <optional>

// Writes the archive of `files` to `out`: ELF files marked for it are stripped of
// symbols and debug information first (with binutils' strip), the contents go into
// one xz stream. Returns an empty text, or what went wrong.
QString write_runtime_archive(const QList<RuntimeFile>& files, QIODevice& out);

struct RuntimeEntry {
    QString name;
    bool executable = false;
    quint64 size = 0;
};

// The index of the runtime archive at [offset, offset + length) of `disk`; nullopt
// when there is none or it is damaged.
std::optional<QList<RuntimeEntry>> read_runtime_index(QIODevice& disk, qint64 offset, qint64 length);
