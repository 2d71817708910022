#pragma once
// A fuzz target's own folder for the files it hands to the code under test.
// The scratch folder lies a few levels deep inside a fence folder: anything
// written beside it (a name with "..", an absolute name resolved against a
// nearby folder) shows up in the fence, and `assert_only_inside` aborts.
#include <QString>

class ScratchFolder {
public:
    ScratchFolder();  // under the system's temporary folder; aborts when it cannot
    ~ScratchFolder(); // removes the fence with everything in it

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const QString& path() const { return path_; }
    QString file(const QString& name) const { return path_ + QLatin1Char('/') + name; }
    void write(const QString& name, const char* data, std::size_t size) const; // aborts on failure

    // Aborts unless the fence holds nothing but the chain of folders down to the
    // scratch folder, and no symbolic link inside the scratch folder points out of it.
    void assert_only_inside() const;
    // Empties the scratch folder.
    void clear() const;

private:
    QString fence_;
    QString path_;
};
