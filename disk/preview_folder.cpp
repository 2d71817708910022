/*
 * Reads the preview folder's name from the environment and judges from successive fingerprints
 * whether a folder has settled.
 */
#include "disk/preview_folder.h"

#include <QDir>

namespace quiltmark {

QString previewed_folder()
{
    const QString named = qEnvironmentVariable(kPreviewVariable);
    if (!named.isEmpty() && QDir::isAbsolutePath(named))
        return QDir::cleanPath(named);
    return {};
}

FolderStillness::FolderStillness(QByteArray fingerprint, qint64 now_ms, qint64 quiet_ms)
    : seen_(std::move(fingerprint)), seen_since_ms_(now_ms), quiet_ms_(quiet_ms)
{
}

bool FolderStillness::still(const QByteArray& fingerprint, qint64 now_ms)
{
    if (fingerprint != seen_) {
        seen_ = fingerprint;
        seen_since_ms_ = now_ms;
        return false;
    }
    // With quiet_ms_ 500 and the last change seen at 1000, a look at 1499 gives false, one at 1500
    // true.
    return now_ms - seen_since_ms_ >= quiet_ms_;
}

} // namespace quiltmark
