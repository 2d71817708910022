#include "runtime_archive.h"

#include "tools/starter/runtime_format.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <lzma.h>
#include <memory>

namespace {

template <typename T> QByteArray big_endian(T value)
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
        if (!finish && xz.avail_in == 0)
            return true;
    }
}

} // namespace

QString write_runtime_archive(const QList<RuntimeFile>& files, QIODevice& out)
{
    QTemporaryDir stage;
    if (!stage.isValid())
        return QStringLiteral("cannot create a temporary folder");
    const QString strip = QStandardPaths::findExecutable(QStringLiteral("strip"));

    // The staged contents: stripped copies, the files themselves, or `content`.
    QList<QString> paths;
    QByteArray index = QByteArray(QM_RUNTIME_ARCHIVE_MAGIC) + big_endian<quint32>(files.size());
    for (int i = 0; i < files.size(); ++i) {
        const RuntimeFile& f = files.at(i);
        QString path = f.source;
        quint64 size = static_cast<quint64>(f.content.size());
        if (!f.source.isEmpty() && f.strip) {
            if (strip.isEmpty())
                return QStringLiteral("a portable disk needs binutils' strip, which is not installed");
            path = stage.filePath(QString::number(i));
            QProcess p;
            p.start(strip, {QStringLiteral("--strip-unneeded"), QStringLiteral("-o"), path, f.source});
            if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
                return QStringLiteral("cannot strip %1: %2").arg(f.source, QString::fromLocal8Bit(p.readAllStandardError()));
        }
        if (!path.isEmpty())
            size = static_cast<quint64>(QFileInfo(path).size());
        paths << path;
        const QByteArray name = f.name.toUtf8();
        index += big_endian<quint16>(static_cast<quint16>(name.size())) + name;
        index += char(f.executable ? QM_ENTRY_EXECUTABLE : QM_ENTRY_FILE);
        index += big_endian<quint64>(size);
    }
    if (out.write(index) != index.size())
        return QStringLiteral("cannot write the runtime archive");

    lzma_stream xz = LZMA_STREAM_INIT;
    if (lzma_easy_encoder(&xz, 6, LZMA_CHECK_CRC64) != LZMA_OK)
        return QStringLiteral("cannot start the xz encoder");
    const std::unique_ptr<lzma_stream, void (*)(lzma_stream*)> guard(&xz, lzma_end);
    for (int i = 0; i < files.size(); ++i) {
        if (paths.at(i).isEmpty()) {
            if (!encode(xz, files.at(i).content.constData(), files.at(i).content.size(), false, out))
                return QStringLiteral("cannot write the runtime archive");
            continue;
        }
        QFile in(paths.at(i));
        if (!in.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot read %1").arg(files.at(i).source);
        char buffer[1 << 16];
        for (qint64 n; (n = in.read(buffer, sizeof buffer)) != 0;)
            if (n < 0 || !encode(xz, buffer, n, false, out))
                return QStringLiteral("cannot pack %1").arg(files.at(i).source);
    }
    if (!encode(xz, nullptr, 0, true, out))
        return QStringLiteral("cannot write the runtime archive");
    return {};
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
    if (count > QM_RUNTIME_MAX_ENTRIES)
        return std::nullopt;
    QList<RuntimeEntry> entries;
    for (quint32 i = 0; i < count; ++i) {
        const QByteArray len = disk.read(2);
        if (len.size() != 2)
            return std::nullopt;
        const quint16 n = qFromBigEndian<quint16>(len.constData());
        const QByteArray rest = disk.read(n + 9);
        if (rest.size() != n + 9 || disk.pos() > end)
            return std::nullopt;
        entries << RuntimeEntry{QString::fromUtf8(rest.left(n)), rest.at(n) == QM_ENTRY_EXECUTABLE,
                                qFromBigEndian<quint64>(rest.constData() + n + 1)};
    }
    return entries;
}
