/*
 * Builds a folder chain under the temporary directory and aborts the process when something turns
 * up in the wrong place. The constructor makes the chain and enters its top, the fence, in a
 * process-wide list. The destructor takes it off again, and an exit handler deletes whatever is
 * still listed. In between, a target writes its input, runs the code under test, calls
 * assert_only_inside and may empty the folder with clear.
 */
#include "scratch_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// With d0 to d5 between fence and scratch folder, a name may climb seven ".." steps and still land
// in the fence, where it is noticed; an eighth leaves it.
constexpr int kDepth = 6;

[[noreturn]] void fail(const char* what, const QString& path)
{
    std::fprintf(stderr, "scratch folder: %s: %s\n", what, qPrintable(path));
    std::abort();
}

// The fence folders still there at the process's end. The targets keep their
// scratch folder for the whole run, and both libFuzzer's main and the replay
// main end through exit(), so this is where they go.
std::vector<QString>& fences_alive()
{
    static std::vector<QString> fences;
    return fences;
}

void remove_fences_left()
{
    for (const QString& fence : fences_alive())
        QDir(fence).removeRecursively();
}

} // namespace

ScratchFolder::ScratchFolder()
{
    QTemporaryDir fence(QDir::tempPath() + QStringLiteral("/quiltmark-fuzz-XXXXXX"));
    if (!fence.isValid())
        fail("cannot create", fence.path());
    // The local QTemporaryDir would otherwise delete the folder when the constructor returns.
    fence.setAutoRemove(false);
    fence_ = fence.path();
    path_ = fence_;
    for (int level = 0; level < kDepth; ++level)
        path_ += QStringLiteral("/d%1").arg(level);
    path_ += QStringLiteral("/scratch");
    if (!QDir().mkpath(path_))
        fail("cannot create", path_);
    // Calling fences_alive() here constructs the list before the handler is registered, so at exit
    // the handler runs before the list is destroyed.
    if (fences_alive().empty())
        std::atexit(remove_fences_left);
    fences_alive().push_back(fence_);
}

ScratchFolder::~ScratchFolder()
{
    QDir(fence_).removeRecursively();
    std::erase(fences_alive(), fence_);
}

void ScratchFolder::write(const QString& name, const char* data, std::size_t size) const
{
    QFile file(this->file(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size))
        fail("cannot write", file.fileName());
}

void ScratchFolder::assert_only_inside() const
{
    // Down the chain: each level holds exactly the next one.
    QString level = fence_;
    while (level != path_) {
        const QStringList entries =
            QDir(level).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // With level "/tmp/f" and path_ "/tmp/f/d0/d1", this cuts "d0/d1" down to "d0".
        const QString next = path_.mid(level.size() + 1).section(QLatin1Char('/'), 0, 0);
        if (entries != QStringList{next})
            fail("written outside the scratch folder, in", level);
        level += QLatin1Char('/') + next;
    }
    // The closing slash keeps a sibling such as "scratch2" from passing as inside.
    const QString inside = QFileInfo(path_).canonicalFilePath() + QLatin1Char('/');
    QDirIterator it(
        path_, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.isSymLink() && !QFileInfo(entry.symLinkTarget()).absoluteFilePath().startsWith(inside))
            fail("symbolic link out of the scratch folder", entry.filePath());
    }
}

void ScratchFolder::clear() const
{
    QDir dir(path_);
    for (const QFileInfo& entry :
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // isDir() is also true for a link to a folder; such a link is removed itself, and its
        // target is left alone.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}
