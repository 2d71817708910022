#pragma once
// The starter kit built into the packer: the demo disk's default skin with its
// pictures, a generell.ini with a comment on every key, dos_font.fon and
// bassmod.dll, plus a Files folder with a note and an example NFO text.
#include <QString>
#include <QStringList>

namespace quiltmark {

struct InitResult {
    bool ok = false;
    QString error;       // what went wrong, for the user
    QStringList written; // files written, as paths
    QStringList kept;    // files beside the folder that existed already and were left alone
};

// Writes the kit's resource folder to `folder`, which must not exist or be empty,
// and beside it (in its parent folder) "Files/README.txt" and "Quiltmark.nfo";
// of these two, a file that exists is kept. Nothing existing is overwritten.
InitResult write_starter_kit(const QString& folder);

} // namespace quiltmark
