#include "disk/folder_removal_windows.h"

#include <vector>

#include <windows.h>

namespace quiltmark {

namespace {

constexpr int kMaxDepth = 64;

struct Entry {
    std::wstring name;
    DWORD attributes;
};

// The entries of `folder`, "." and ".." left out. Read in full before anything
// is removed: removing entries while a listing runs may skip others.
std::vector<Entry> entries_of(const std::wstring& folder)
{
    std::vector<Entry> entries;
    WIN32_FIND_DATAW found{};
    const HANDLE listing =
        FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE)
        return entries;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            entries.push_back({name, found.dwFileAttributes});
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return entries;
}

void remove_at(const std::wstring& path, DWORD attributes, int depth);

void remove_contents(const std::wstring& folder, const wchar_t* keep, int depth)
{
    for (const Entry& entry : entries_of(folder)) {
        if (keep && entry.name == keep)
            continue;
        remove_at(folder + L'\\' + entry.name, entry.attributes, depth);
    }
}

void remove_at(const std::wstring& path, DWORD attributes, int depth)
{
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        // A junction or a link to a folder is removed as the link it is.
        if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            if (depth >= kMaxDepth)
                return;
            remove_contents(path, nullptr, depth + 1);
        }
        RemoveDirectoryW(path.c_str());
        return;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    DeleteFileW(path.c_str()); // a link to a file: the link
}

} // namespace

void remove_folder_contents(const std::wstring& folder, const wchar_t* keep) { remove_contents(folder, keep, 0); }

void remove_entry(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        remove_at(path, attributes, 0);
}

} // namespace quiltmark
