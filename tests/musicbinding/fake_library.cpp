#include "tests/musicbinding/fake_library.h"

#include <QFile>
#include <dlfcn.h>
#include <stdexcept>

QString fake_library(const char* variant)
{
    return QStringLiteral(FAKE_LIBRARY_DIR "/fake_bassmod_") + QLatin1String(variant) + QStringLiteral(".so");
}

QString real_library() { return QStringLiteral(BASSMOD_LIBRARY_FILE); }

LibraryFolder::LibraryFolder()
{
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
}

QString LibraryFolder::put(const QString& source, const QString& name) const
{
    const QString target = dir_.filePath(name);
    // QFile::copy does not overwrite, so using one name twice in a folder throws.
    if (!QFile::copy(source, target))
        throw std::runtime_error("cannot copy " + source.toStdString());
    return target;
}

QString LibraryFolder::put_bytes(const QByteArray& bytes, const QString& name) const
{
    const QString target = dir_.filePath(name);
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + target.toStdString());
    return target;
}

CallLog::CallLog(const QString& library_file)
    : handle_(dlopen(QFile::encodeName(library_file).constData(), RTLD_NOW | RTLD_LOCAL))
{
    if (!handle_)
        throw std::runtime_error("cannot open " + library_file.toStdString());
}

CallLog::~CallLog() { dlclose(handle_); }

std::string CallLog::text() const
{
    auto* log = reinterpret_cast<const char* (*)()>(dlsym(handle_, "fake_bassmod_log"));
    // A library without the log function, such as the real one, gives an empty text.
    return log ? log() : "";
}

void CallLog::clear() const
{
    if (auto* clear = reinterpret_cast<void (*)()>(dlsym(handle_, "fake_bassmod_clear_log")))
        clear();
}

void CallLog::fire_sync() const
{
    if (auto* fire = reinterpret_cast<void (*)()>(dlsym(handle_, "fake_bassmod_fire_sync")))
        fire();
}
