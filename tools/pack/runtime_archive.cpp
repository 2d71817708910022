/*
 * Writes and reads an archive made of an uncompressed index followed by one xz stream of all
 * contents. Staging settles each file's path and size and builds the index; writing then sends
 * that index and feeds the contents to the encoder in the same order, so stage must have succeeded
 * before write is called. The index holds sizes but no offsets, which makes that shared order
 * essential. Reading parses the index alone and leaves the compressed stream untouched.
 */
#include "runtime_archive.h"

#include "tools/starter/runtime_format.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <lzma.h>
#include <memory>

namespace quiltmark {

namespace {

// The type decides how many bytes are written, so callers name it: big_endian<quint16>(5) gives
// the two bytes 00 05, while a bare files.size() would give eight.
template <typename T>
QByteArray big_endian(T value)
{
    QByteArray bytes(sizeof(T), '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Feeds `data` (or, with `finish`, the stream's end) through the encoder into `out`.
bool encode(lzma_stream& xz, const char* data, qint64 size, bool finish, QIODevice& out)
{
    static thread_local char buffer[1 << 16];
    xz.next_in = reinterpret_cast<const uint8_t*>(data);
    xz.avail_in = static_cast<size_t>(size);
    // Each round empties the whole output buffer before the next. The encoder may still hold data
    // back after its input is used up, so success without `finish` does not mean that everything
    // has reached `out`.
    for (;;) {
        xz.next_out = reinterpret_cast<uint8_t*>(buffer);
        xz.avail_out = sizeof buffer;
        const lzma_ret ret = lzma_code(&xz, finish ? LZMA_FINISH : LZMA_RUN);
        const qint64 produced = static_cast<qint64>(sizeof buffer - xz.avail_out);
        if (produced > 0 && out.write(buffer, produced) != produced)
            return false;
        if (ret == LZMA_STREAM_END)
            return true;
        if (ret != LZMA_OK)
            return false;
        // With `finish` there is no input from the start, so only the end of the stream may stop
        // the loop.
        if (!finish && xz.avail_in == 0)
            return true;
    }
}

// The encoder for `threads` threads (0: every core) on `content_size` bytes.
lzma_ret start_encoder(lzma_stream& xz, std::uint32_t threads, quint64 content_size)
{
    constexpr std::uint32_t kPreset = 6;
    // lzma_cputhreads returns 0 when it cannot tell the number of cores; that becomes 1 and so
    // picks the single-threaded encoder.
    if (threads == 0)
        threads = std::max<std::uint32_t>(1, lzma_cputhreads());
    if (threads == 1)
        return lzma_easy_encoder(&xz, kPreset, LZMA_CHECK_CRC64);
    lzma_mt mt{};
    mt.threads = threads;
    // Two blocks per thread keep every thread busy to the end, though blocks
    // compress at different speeds; each block starts its dictionary afresh, so
    // fewer, larger blocks would compress a little better, more would balance better.
    // No block below 1 MiB: beyond that the stream only grows.
    constexpr quint64 kMinBlock = 1 << 20;
    // The division rounds up. With 8 threads, 160 MiB gives 16 blocks of 10 MiB; 8 MiB would give
    // half a MiB each, so the minimum applies and 8 blocks result.
    mt.block_size = std::max<quint64>(kMinBlock, (content_size + 2 * threads - 1) / (2 * threads));
    mt.preset = kPreset;
    mt.check = LZMA_CHECK_CRC64;
    return lzma_stream_encoder_mt(&xz, &mt);
}

} // namespace

// An error returns midway with the lists and the index partly filled, so only an empty result
// makes the object ready for write.
QString RuntimeStage::stage(const QList<RuntimeFile>& files)
{
    if (!folder_.isValid())
        return QStringLiteral("cannot create a temporary folder");
    // Looked up once for all files; its absence is an error only when a file that must be stripped
    // comes up.
    const QString strip = QStandardPaths::findExecutable(QStringLiteral("strip"));

    // The staged contents: stripped copies, the files themselves, or `content`.
    files_ = files;
    paths_.clear();
    content_size_ = 0;
    index_ = QByteArray(QM_RUNTIME_ARCHIVE_MAGIC) + big_endian<quint32>(files.size());
    for (int i = 0; i < files.size(); ++i) {
        const RuntimeFile& f = files.at(i);
        QString path = f.source;
        quint64 size = static_cast<quint64>(f.content.size());
        if (!f.source.isEmpty() && f.strip) {
            if (strip.isEmpty())
                return QStringLiteral("a portable disk needs binutils' strip, which is not installed");
            // The copy is named by its position, which is unique and free of the '/' that names
            // inside the runtime may contain.
            path = folder_.filePath(QString::number(i));
            QProcess p;
            p.start(strip, {QStringLiteral("--strip-unneeded"), QStringLiteral("-o"), path, f.source});
            if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                return QStringLiteral("cannot strip %1: %2")
                    .arg(f.source, QString::fromLocal8Bit(p.readAllStandardError()));
        }
        // Measured after stripping, because the index must give the size of what is packed. write
        // opens the path again later, so the file must keep this size until then.
        if (!path.isEmpty())
            size = static_cast<quint64>(QFileInfo(path).size());
        paths_ << path;
        content_size_ += size;
        const QByteArray name = f.name.toUtf8();
        // The length counts UTF-8 bytes, not characters. An entry for "qt.conf" takes 2 + 7 + 1 +
        // 8 = 18 bytes.
        index_ += big_endian<quint16>(static_cast<quint16>(name.size())) + name;
        index_ += char(f.executable ? QM_ENTRY_EXECUTABLE : QM_ENTRY_FILE);
        index_ += big_endian<quint64>(size);
    }
    return {};
}

QString RuntimeStage::write(QIODevice& out, std::uint32_t threads) const
{
    if (out.write(index_) != index_.size())
        return QStringLiteral("cannot write the runtime archive");

    lzma_stream xz = LZMA_STREAM_INIT;
    if (start_encoder(xz, threads, content_size_) != LZMA_OK) {
        lzma_end(&xz);
        return QStringLiteral("cannot start the xz encoder");
    }
    // From here on every return frees the encoder; the failed start above had to do so itself.
    const std::unique_ptr<lzma_stream, void (*)(lzma_stream*)> guard(&xz, lzma_end);
    for (int i = 0; i < files_.size(); ++i) {
        if (paths_.at(i).isEmpty()) {
            if (!encode(xz, files_.at(i).content.constData(), files_.at(i).content.size(), false, out))
                return QStringLiteral("cannot write the runtime archive");
            continue;
        }
        QFile in(paths_.at(i));
        if (!in.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read %1").arg(files_.at(i).source);
        char buffer[1 << 16];
        // A read gives 0 at the end of the file and a negative number on failure.
        for (qint64 n; (n = in.read(buffer, sizeof buffer)) != 0;)
            if (n < 0 || !encode(xz, buffer, n, false, out))
                return QStringLiteral("cannot pack %1").arg(files_.at(i).source);
    }
    // Flushes what the encoder still holds and closes the stream; without this step the archive
    // would be cut short.
    if (!encode(xz, nullptr, 0, true, out))
        return QStringLiteral("cannot write the runtime archive");
    return {};
}

QString write_runtime_archive(const QList<RuntimeFile>& files, QIODevice& out)
{
    // The stage must outlive the writing, since its temporary folder holds the stripped copies
    // that write reads.
    RuntimeStage stage;
    const QString error = stage.stage(files);
    return error.isEmpty() ? stage.write(out) : error;
}

std::optional<QList<RuntimeEntry>> read_runtime_index(QIODevice& disk, qint64 offset, qint64 length)
{
    const qint64 end = offset + length;
    if (!disk.seek(offset))
        return std::nullopt;
    const QByteArray head = disk.read(QM_RUNTIME_MAGIC_SIZE + 4);
    if (head.size() != QM_RUNTIME_MAGIC_SIZE + 4 || !head.startsWith(QM_RUNTIME_ARCHIVE_MAGIC))
        return std::nullopt;
    const quint32 count = qFromBigEndian<quint32>(head.constData() + QM_RUNTIME_MAGIC_SIZE);
    // Checked before the loop, so a damaged count cannot make it run on through the disk.
    if (count > QM_RUNTIME_MAX_ENTRIES)
        return std::nullopt;
    QList<RuntimeEntry> entries;
    for (quint32 i = 0; i < count; ++i) {
        const QByteArray len = disk.read(2);
        if (len.size() != 2)
            return std::nullopt;
        const quint16 n = qFromBigEndian<quint16>(len.constData());
        // The name's n bytes are followed by one byte for the kind and eight for the size. A short
        // read, or an entry reaching past the archive's end, counts as damage.
        const QByteArray rest = disk.read(n + 9);
        if (rest.size() != n + 9 || disk.pos() > end)
            return std::nullopt;
        // For a name of 7 bytes the kind is at byte 7 and the size starts at byte 8. Any kind
        // other than the executable one reads as a plain file.
        entries << RuntimeEntry{QString::fromUtf8(rest.left(n)), rest.at(n) == QM_ENTRY_EXECUTABLE,
            qFromBigEndian<quint64>(rest.constData() + n + 1)};
    }
    return entries;
}

} // namespace quiltmark
