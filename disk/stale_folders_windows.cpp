#include "disk/stale_folders.h"

#include "disk/folder_marker.h"
#include "disk/folder_marker_windows.h"
#include "disk/folder_removal_windows.h"

#include <QString>
#include <cwchar>
#include <string>
#include <vector>

#include <windows.h>

namespace quiltmark {

namespace {

// The folders in `temp` whose names begin with "QTX" (in capitals: the system's
// own search ignores case), links left out.
std::vector<std::wstring> candidate_names(const std::wstring& temp)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const HANDLE listing = FindFirstFileExW(
        (temp + L"\\QTX*").c_str(), FindExInfoBasic, &found, FindExSearchLimitToDirectories, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE)
        return names;
    do {
        const DWORD attributes = found.dwFileAttributes;
        if (std::wcsncmp(found.cFileName, L"QTX", 3) == 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY)
            && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            names.emplace_back(found.cFileName);
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return names;
}

bool is_real_folder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Removes the folder `folder` when it is a stale resource folder; true when it did.
// Other users' folders are out of reach: their access lists grant them alone.
bool remove_if_stale(const std::wstring& folder)
{
    void* marker = lock_abandoned_marker(folder);
    if (!marker)
        return false;
    if (!is_real_folder(folder)) { // made a link since it was listed
        CloseHandle(static_cast<HANDLE>(marker));
        return false;
    }
    const std::wstring marker_name = QString::fromLatin1(kFolderMarkerName).toStdWString();
    remove_folder_contents(folder, marker_name.c_str());
    delete_locked_marker(marker);
    return RemoveDirectoryW(folder.c_str()) != 0;
}

} // namespace

QStringList remove_stale_resource_folders(const QString& temp_folder)
{
    QStringList removed;
    const std::wstring temp = native_file_name(temp_folder);
    for (const std::wstring& name : candidate_names(temp))
        if (remove_if_stale(temp + L'\\' + name))
            removed << QString::fromStdWString(name);
    return removed;
}

} // namespace quiltmark
