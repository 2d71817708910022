/*
 * Creates a uniquely named folder under the temp folder and later removes a whole folder tree.
 * Creation formats a random number into a name and lets mkdir decide whether that name is free;
 * deletion looks at what the path is, then works depth first without following symbolic links.
 */
#include "app/resource_folder.h"

#include "platform/system_info.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// At least three upper-case hex digits, padded with zeros: 10 gives QTX00A, 4660 gives QTX1234.
QString resource_folder_name(const QString& temp_folder, std::uint32_t n)
{
    return add_backslash(temp_folder) + QStringLiteral("QTX")
         + QStringLiteral("%1").arg(n, 3, 16, QLatin1Char('0')).toUpper();
}

QString create_resource_folder(const QString& temp_folder)
{
    const QString base = temp_folder.isEmpty() ? system_temp_folder() : temp_folder;
    QDir().mkpath(base);
    QString path;
    // Draw names until one can be created anew; give up after many collisions or
    // on any other failure (the unpack step reports it as "Error writing file").
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const auto n = QRandomGenerator::system()->bounded(16777215u);
        path = resource_folder_name(base, n);
        // mkdir tests and claims the name in one step, so two players starting together cannot
        // share a folder; mode 0700 keeps other users out.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0)
            return path;
        if (errno != EEXIST)
            break;
    }
    return path;
}

namespace {
void delete_tree(const QByteArray& folder)
{
    DIR* dir = ::opendir(folder.constData());
    if (dir) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            const QByteArray path = folder + '/' + name;
            struct stat st {};
            if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode))
                delete_tree(path);
            else
                ::unlink(path.constData());
        }
        ::closedir(dir);
    }
    ::rmdir(folder.constData());
}
} // namespace

void delete_folder_tree(const QString& folder)
{
    if (folder.isEmpty())
        return;
    QByteArray path = QFile::encodeName(folder);
    // lstat would follow a link whose path ends in a slash, so trailing slashes go first.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlink(path.constData());
        return;
    }
    delete_tree(path);
}
