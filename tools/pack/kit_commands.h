#pragma once
// The packer's commands around the resource folder: --check (also run before
// every packing) and --init.
#include "kit_check.h"

#include <QString>
#include <QStringList>

namespace quiltmark {

// The exit status when the check finds an error.
inline constexpr int kCheckFailed = 2;

// The check's options, taken out of the command line: --no-check, --files DIR,
// --nfo FILE.
struct CheckOptions {
    bool skip = false;
    QString files;
    QString nfo;
    QString error; // a malformed option, for the user

    static CheckOptions take(QStringList& args);

    // What to check: the songs in `files`, else in Files/ of `disk_folder`; the
    // NFO `nfo`, else Quiltmark.nfo of `disk_folder` (both found without regard to case).
    KitCheckInput input(const QString& resource_folder, const QString& disk_folder) const;
};

// Prints what the check found (to standard error) and a summary; true when there
// is no error.
bool run_check(const KitCheckInput& input);

// --init FOLDER: writes the starter kit and lists what it wrote; the exit status.
int init_kit(const QString& folder);

// The folder that holds `path` (a file or a folder), as an absolute path.
QString folder_beside(const QString& path);

} // namespace quiltmark
