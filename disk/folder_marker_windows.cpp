#include "disk/folder_marker_windows.h"

#include "disk/folder_marker.h"
#include "disk/folder_removal_windows.h"

#include <QDir>
#include <QString>
#include <map>
#include <mutex>
#include <string>

#include <windows.h>
// After windows.h, which they need.
#include <sddl.h>

namespace quiltmark {

namespace {

constexpr wchar_t kPassingName[] = L".quiltmark-lock.new";

std::wstring marker_in(const std::wstring& folder, const wchar_t* name = nullptr)
{
    return folder + L'\\' + (name ? std::wstring(name) : QString::fromLatin1(kFolderMarkerName).toStdWString());
}

// The markers this process made and holds, by their folder's path.
std::mutex held_mutex;
std::map<QString, HANDLE>& held_markers()
{
    static std::map<QString, HANDLE> markers;
    return markers;
}

QString key_of(const QString& folder)
{
    QString path = QDir::fromNativeSeparators(folder);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool lock_whole_file(HANDLE file)
{
    OVERLAPPED from_start{};
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &from_start)
        != 0;
}

// The user this process runs as, in the security descriptors' text form.
std::wstring user_sid_text()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    std::wstring text;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    wchar_t* sid = nullptr;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)
        && ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &sid)) {
        text = sid;
        LocalFree(sid);
    }
    CloseHandle(token);
    return text;
}

// Full access for the user alone, passed on to everything made inside, and none
// of the temporary folder's own entries inherited.
PSECURITY_DESCRIPTOR private_descriptor()
{
    const std::wstring user = user_sid_text();
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (user.empty()
        || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
            (L"D:P(A;OICI;FA;;;" + user + L")").c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return nullptr;
    return descriptor;
}

// The marker made under a passing name, locked, then renamed to its own, so it
// is never seen unlocked under its name. Holds the process id as text, for
// people looking. Null when it could not be made and locked.
HANDLE create_marker(const std::wstring& folder)
{
    const std::wstring passing = marker_in(folder, kPassingName);
    const HANDLE marker = CreateFileW(passing.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker == INVALID_HANDLE_VALUE)
        return nullptr;
    if (!lock_whole_file(marker) || !MoveFileExW(passing.c_str(), marker_in(folder).c_str(), 0)) {
        delete_locked_marker(marker);
        return nullptr;
    }
    const std::string pid = std::to_string(GetCurrentProcessId()) + "\r\n";
    DWORD written = 0;
    WriteFile(marker, pid.data(), static_cast<DWORD>(pid.size()), &written, nullptr);
    return marker;
}

HANDLE take_held_marker(const QString& folder)
{
    std::lock_guard lock(held_mutex);
    const auto held = held_markers().find(key_of(folder));
    if (held == held_markers().end())
        return nullptr;
    const HANDLE marker = held->second;
    held_markers().erase(held);
    return marker;
}

} // namespace

std::wstring native_file_name(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

MarkedFolder create_marked_folder(const QString& path)
{
    const std::wstring folder = native_file_name(path);
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof attributes;
    attributes.lpSecurityDescriptor = private_descriptor();
    // Without a descriptor of its own the folder takes the temporary folder's
    // access list: the user's own folder on every Windows since Vista.
    const bool made = CreateDirectoryW(folder.c_str(), attributes.lpSecurityDescriptor ? &attributes : nullptr);
    const DWORD error = GetLastError();
    if (attributes.lpSecurityDescriptor)
        LocalFree(attributes.lpSecurityDescriptor);
    if (!made)
        return error == ERROR_ALREADY_EXISTS ? MarkedFolder::NameTaken : MarkedFolder::Failed;
    if (const HANDLE marker = create_marker(folder)) {
        std::lock_guard lock(held_mutex);
        held_markers()[key_of(path)] = marker;
    }
    return MarkedFolder::Made;
}

void delete_marked_folder(const QString& path)
{
    const std::wstring folder = native_file_name(key_of(path));
    const HANDLE held = take_held_marker(path);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)
        && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        // The marker goes last: a clean-up cut short leaves a folder that the
        // next start removes.
        const std::wstring marker_name = QString::fromLatin1(kFolderMarkerName).toStdWString();
        remove_folder_contents(folder, marker_name.c_str());
        if (held)
            delete_locked_marker(held);
        else
            DeleteFileW(marker_in(folder).c_str());
        RemoveDirectoryW(folder.c_str());
        return;
    }
    if (held)
        CloseHandle(held);
    if (attributes != INVALID_FILE_ATTRIBUTES)
        remove_entry(folder); // not a folder (a link): removed, not followed
}

void* lock_abandoned_marker(const std::wstring& folder)
{
    // A link is opened as itself, and then does not count.
    const HANDLE marker = CreateFileW(marker_in(folder).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr);
    if (marker == INVALID_HANDLE_VALUE)
        return nullptr;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool counts = GetFileInformationByHandle(marker, &info)
        && !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    if (counts && lock_whole_file(marker))
        return marker;
    CloseHandle(marker);
    return nullptr;
}

void delete_locked_marker(void* marker)
{
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(static_cast<HANDLE>(marker), FileDispositionInfo, &disposition, sizeof disposition);
    CloseHandle(static_cast<HANDLE>(marker));
}

} // namespace quiltmark
