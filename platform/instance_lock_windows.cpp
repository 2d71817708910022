// The claim is a named mutex in the session's own namespace ("Local\", one per
// logged-on session, its desktop the display), and the way to the holder a
// message-only window of a class named like it. A later claim that finds the
// mutex there sends the window a message (with a time limit, so a holder that
// hangs cannot hold it up) and first lets the holder take the foreground, which
// Windows gives only to the program the user started last; the holder's answer
// is the message's result. Names carry a hash of the name (in lower case: the
// file system ignores it), the session and the user.
#include "platform/instance_lock.h"

#include <QCryptographicHash>
#include <QString>
#include <chrono>
#include <string>
#include <thread>

#include <windows.h>

namespace quiltmark {

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kShowRequest = WM_APP + 1;
constexpr LRESULT kShown = 0x51; // any answer but the 0 of a window that knows no such message
constexpr LRESULT kCannotShow = 1;
constexpr auto kRetryPause = std::chrono::milliseconds(10);

struct Holder {
    HANDLE mutex = nullptr;
    std::wstring window_class;
    HWND window = nullptr;
    std::function<bool()> show;
};

Holder holder;

// Whether Qt will show the windows on the session's desktop (its Windows
// platform), not on a platform nobody sees (offscreen, minimal).
bool shows_on_the_desktop()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.isEmpty() || platform.startsWith("windows");
}

QString user_name()
{
    wchar_t name[257];
    DWORD size = 257;
    return GetUserNameW(name, &size) ? QString::fromWCharArray(name) : QString();
}

// The hash that names the claim's mutex and window class.
std::wstring claim_key(const QString& name)
{
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    const QByteArray identity =
        name.toLower().toUtf8() + '\0' + QByteArray::number(session) + '\0' + user_name().toLower().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(32))
        .toStdWString();
}

LRESULT CALLBACK holder_window_procedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == kShowRequest)
        return holder.show && holder.show() ? kShown : kCannotShow;
    return DefWindowProcW(window, message, w, l);
}

// Asks the holder's window to show itself, waiting until `deadline` at most: its
// answer, or 0 (no window yet, or none by then).
LRESULT ask_holder(const std::wstring& window_class, Clock::time_point deadline)
{
    const HWND window = FindWindowExW(HWND_MESSAGE, nullptr, window_class.c_str(), nullptr);
    if (!window)
        return 0;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    AllowSetForegroundWindow(pid);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(
            window, kShowRequest, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, static_cast<UINT>(left > 1 ? left : 1), &answer))
        return 0;
    return static_cast<LRESULT>(answer);
}

} // namespace

InstanceClaim claim_instance(const QString& name)
{
    if (holder.mutex)
        return InstanceClaim::Claimed;
    if (!shows_on_the_desktop())
        return InstanceClaim::Unclaimed;
    const std::wstring key = claim_key(name);
    const std::wstring mutex_name = L"Local\\quiltmark-" + key;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kHandOverWaitMs);
    for (;;) {
        const HANDLE mutex = CreateMutexW(nullptr, FALSE, mutex_name.c_str());
        if (!mutex)
            return InstanceClaim::Unclaimed;
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            holder.mutex = mutex;
            holder.window_class = L"quiltmark-" + key;
            return InstanceClaim::Claimed;
        }
        CloseHandle(mutex); // the holder's: it lives as long as the holder keeps it
        if (ask_holder(L"quiltmark-" + key, deadline) == kShown)
            return InstanceClaim::HandedOver;
        if (Clock::now() >= deadline)
            return InstanceClaim::Unclaimed;
        std::this_thread::sleep_for(kRetryPause);
    }
}

void answer_show_requests(std::function<bool()> show)
{
    if (!holder.mutex || holder.window)
        return;
    holder.show = std::move(show);
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = holder_window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = holder.window_class.c_str();
    if (!RegisterClassW(&window_class))
        return;
    // Its messages come through the thread's message loop, which Qt's event loop runs.
    holder.window = CreateWindowExW(
        0, holder.window_class.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, window_class.hInstance, nullptr);
}

void release_instance_claim()
{
    // The window first, while the mutex still keeps every other claimer out.
    if (holder.window) {
        DestroyWindow(holder.window);
        holder.window = nullptr;
        UnregisterClassW(holder.window_class.c_str(), GetModuleHandleW(nullptr));
    }
    holder.show = nullptr;
    if (holder.mutex) {
        CloseHandle(holder.mutex);
        holder.mutex = nullptr;
    }
}

} // namespace quiltmark
