#pragma once
// Writing and reading a portable disk's runtime archive (layout in
// tools/starter/runtime_format.h).
#include "runtime_bundle.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <optional>

namespace quiltmark {

// The runtime's files made ready for its archive: ELF files marked for it are
// stripped of symbols and debug information (with binutils' strip) into a
// private temporary folder, deleted with the object.
class RuntimeStage {
public:
    // Returns an empty text, or what went wrong.
    QString stage(const QList<RuntimeFile>& files);

    // Writes the archive to `out`: the index, then the contents in one xz stream
    // (preset 6, CRC64 check). With `threads` above 1 the stream is made of
    // blocks compressed side by side on that many threads; 0 takes every core, 1
    // the single-threaded encoder (one block). Any xz decoder reads both.
    // Returns an empty text, or what went wrong.
    QString write(QIODevice& out, std::uint32_t threads = 0) const;

    // The size of all contents, uncompressed.
    quint64 content_size() const { return content_size_; }

private:
    QTemporaryDir folder_;
    QList<RuntimeFile> files_;
    QList<QString> paths_; // per file: its staged or own path, or empty for its `content`
    QByteArray index_;
    quint64 content_size_ = 0;
};

// Stages `files` and writes their archive to `out`, compressed on every core.
// Returns an empty text, or what went wrong.
QString write_runtime_archive(const QList<RuntimeFile>& files, QIODevice& out);

struct RuntimeEntry {
    QString name;
    bool executable = false;
    quint64 size = 0;
};

// The index of the runtime archive at [offset, offset + length) of `disk`; nullopt
// when there is none or it is damaged.
std::optional<QList<RuntimeEntry>> read_runtime_index(QIODevice& disk, qint64 offset, qint64 length);

} // namespace quiltmark
