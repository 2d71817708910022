#pragma once
// Test helpers: puts a library file into a temporary folder under a chosen
// name, and reads a stand-in library's call log (fake_bassmod.cpp) through a
// handle of the test's own, which keeps the library mapped after the binding
// unloads it.
#include <QString>
#include <QTemporaryDir>
#include <string>

// Folders holding the stand-in libraries and the real one (from the build).
// "good", "no_stop", "other_version", "init_fails", "with_time", "with_some_time"
QString fake_library(const char* variant);
QString real_library();

class LibraryFolder {
public:
    LibraryFolder();
    QString path() const { return dir_.path(); }
    // Copies `source` into the folder as `name`; returns the new file's path.
    QString put(const QString& source, const QString& name) const;
    // Writes `bytes` into the folder as `name`.
    QString put_bytes(const QByteArray& bytes, const QString& name) const;

private:
    QTemporaryDir dir_;
};

class CallLog {
public:
    explicit CallLog(const QString& library_file);
    ~CallLog();
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;
    std::string text() const;
    void clear() const;
    void fire_sync() const;

private:
    void* handle_;
};
