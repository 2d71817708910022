#pragma once
// The sweep of killed players' folders (disk/stale_folders.h) for a given user.
#include <QStringList>
#include <sys/types.h>

namespace quiltmark {

// As remove_stale_resource_folders(temp_folder), for the folders of `owner`
// (the user this process runs as is ::geteuid()).
QStringList remove_stale_resource_folders(const QString& temp_folder, uid_t owner);

} // namespace quiltmark
