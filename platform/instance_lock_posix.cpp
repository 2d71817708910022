// The claim is a file locked with flock, and the way to the holder a Unix socket
// it listens on, both in a folder only the user can use: $XDG_RUNTIME_DIR, else
// /tmp/quiltmark-<uid> (made here, and removed again by the last holder). Their
// names carry a hash of the name, the display and the user. A later claim that
// finds the lock held connects to the socket; the holder answers each connection
// with one byte once it has shown itself (or found that it cannot). A new holder
// removes the claims that killed holders left.
#include "platform/instance_lock.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPointer>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace quiltmark {

namespace {

using Clock = std::chrono::steady_clock;

// The claim's files: kPrefix, the key (hexadecimal digits), ".lock" and ".socket".
constexpr char kPrefix[] = "quiltmark-";
constexpr int kKeyLength = 32;

constexpr char kShown = '1';
constexpr char kCannotShow = '0';
// Between two tries while the holder is not listening yet or is ending.
constexpr auto kRetryPause = std::chrono::milliseconds(10);

struct Holder {
    int lock_fd = -1;
    int listen_fd = -1;
    QByteArray lock_path;
    QByteArray socket_path;
    QByteArray own_folder; // the folder made here, removed when the claim ends (if empty)
    QPointer<QSocketNotifier> notifier;
    std::function<bool()> show;
};

Holder holder;

// The display the windows will show on, as Qt will choose its platform: the X
// display (its screens are one display) or the Wayland socket. Empty for a
// platform that shows nothing anyone sees (offscreen, minimal) or no display.
QByteArray display_identity()
{
    QByteArray platforms = qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = "xcb";
    for (const QByteArray& entry : platforms.split(';')) {
        const QByteArray platform = entry.split(':').first().trimmed();
        if (platform == "xcb") {
            QByteArray display = qgetenv("DISPLAY");
            if (display.isEmpty())
                continue; // Qt goes on to the next platform of the list
            const int colon = display.lastIndexOf(':');
            const int dot = display.indexOf('.', colon);
            if (colon >= 0 && dot > colon)
                display.truncate(dot);
            return "x11 " + display;
        }
        if (platform.startsWith("wayland")) {
            QByteArray display = qgetenv("WAYLAND_DISPLAY");
            if (display.isEmpty())
                display = "wayland-0";
            if (!display.startsWith('/'))
                display = qgetenv("XDG_RUNTIME_DIR") + '/' + display;
            return "wayland " + display;
        }
        return {};
    }
    return {};
}

// A folder of this user that nobody else can use: not a link, owned by the user,
// no permission for others.
bool private_folder(const QByteArray& path)
{
    struct stat st { };
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()
        && (st.st_mode & 077) == 0;
}

// Where the claims of this user live; `made` tells whether it is the folder of
// our own that the last holder removes.
std::optional<QByteArray> claim_folder(bool& made)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    made = false;
    if (runtime.startsWith('/') && private_folder(runtime))
        return runtime;
    // Not the temporary folder: a portable disk's player and the tests run with
    // a TMPDIR of their own, and a claim must be found by every start.
    const QByteArray own = "/tmp/quiltmark-" + QByteArray::number(::getuid());
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!private_folder(own))
        return std::nullopt;
    made = true;
    return own;
}

QByteArray claim_key(const QString& name, const QByteArray& display)
{
    const QByteArray identity = name.toUtf8() + '\0' + display + '\0' + QByteArray::number(::getuid());
    return QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex().left(kKeyLength);
}

// Locks the claim's file when nobody holds it: the descriptor, or -1 with errno
// (EWOULDBLOCK: it is held).
int take_lock(const QByteArray& path)
{
    // A holder that ends removes the file while it still holds it: the lock taken
    // must be on the file that has the name.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        struct stat opened { };
        struct stat named { };
        if (::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
            && opened.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool socket_address(const QByteArray& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= static_cast<int>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

// Listens at `path` (what a killed holder left there goes first); -1 on failure.
int listen_at(const QByteArray& path)
{
    sockaddr_un address;
    if (!socket_address(path, address))
        return -1;
    ::unlink(path.constData());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Asks the holder listening at `path` to show itself: its answer, or 0 for none
// (not listening yet, gone, or silent until `deadline`).
char ask_holder(const QByteArray& path, Clock::time_point deadline)
{
    sockaddr_un address;
    if (!socket_address(path, address))
        return 0;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return 0;
    char answer = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd wait{fd, POLLIN, 0};
            const int ready = ::poll(&wait, 1, static_cast<int>(std::max<long long>(left, 0)));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready == 1 && ::recv(fd, &answer, 1, 0) != 1)
                answer = 0;
            break;
        }
    }
    ::close(fd);
    return answer;
}

// "quiltmark-<key>.lock", the key in lower-case hexadecimal digits.
bool is_claim_file_name(const QByteArray& name)
{
    const int prefix = static_cast<int>(sizeof kPrefix) - 1;
    if (name.size() != prefix + kKeyLength + 5 || !name.startsWith(kPrefix) || !name.endsWith(".lock"))
        return false;
    for (const char c : name.mid(prefix, kKeyLength))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Removes the claims that holders which were killed left in `folder`: every
// claim file nobody holds, with its socket (the socket first, while the lock
// keeps every claimer out, as a holder does when it ends).
void remove_abandoned_claims(const QByteArray& folder)
{
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!is_claim_file_name(name))
            continue;
        const QByteArray lock_path = folder + '/' + name;
        const int fd = take_lock(lock_path);
        if (fd < 0)
            continue; // held: its player runs
        ::unlink((lock_path.chopped(5) + ".socket").constData());
        ::unlink(lock_path.constData());
        ::close(fd);
    }
    ::closedir(listing);
}

void answer_waiting_requests()
{
    for (;;) {
        const int fd = ::accept4(holder.listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        const char answer = holder.show && holder.show() ? kShown : kCannotShow;
        [[maybe_unused]] const ssize_t sent = ::send(fd, &answer, 1, MSG_NOSIGNAL);
        ::close(fd);
    }
}

} // namespace

InstanceClaim claim_instance(const QString& name)
{
    if (holder.lock_fd >= 0)
        return InstanceClaim::Claimed;
    const QByteArray display = display_identity();
    if (display.isEmpty())
        return InstanceClaim::Unclaimed;
    bool own_folder = false;
    const std::optional<QByteArray> folder = claim_folder(own_folder);
    if (!folder)
        return InstanceClaim::Unclaimed;
    const QByteArray base = *folder + '/' + kPrefix + claim_key(name, display);
    const QByteArray lock_path = base + ".lock";
    const QByteArray socket_path = base + ".socket";
    sockaddr_un unused;
    if (!socket_address(socket_path, unused))
        return InstanceClaim::Unclaimed;

    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kHandOverWaitMs);
    for (;;) {
        const int fd = take_lock(lock_path);
        if (fd >= 0) {
            holder.lock_fd = fd;
            holder.lock_path = lock_path;
            holder.socket_path = socket_path;
            holder.own_folder = own_folder ? *folder : QByteArray();
            // Without a socket the claim still holds; later claims wait and start anyway.
            holder.listen_fd = listen_at(socket_path);
            remove_abandoned_claims(*folder);
            return InstanceClaim::Claimed;
        }
        if (errno == ENOENT && own_folder) {
            // The last holder removed its own folder as it ended: make it again.
            if (!claim_folder(own_folder) || Clock::now() >= deadline)
                return InstanceClaim::Unclaimed;
            continue;
        }
        if (errno != EWOULDBLOCK)
            return InstanceClaim::Unclaimed;
        if (ask_holder(socket_path, deadline) == kShown)
            return InstanceClaim::HandedOver;
        if (Clock::now() >= deadline)
            return InstanceClaim::Unclaimed;
        std::this_thread::sleep_for(kRetryPause);
    }
}

void answer_show_requests(std::function<bool()> show)
{
    if (holder.listen_fd < 0 || holder.notifier)
        return;
    holder.show = std::move(show);
    // Owned by the application object: it goes with it, whichever ends first.
    holder.notifier = new QSocketNotifier(holder.listen_fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(holder.notifier, &QSocketNotifier::activated, holder.notifier, [] { answer_waiting_requests(); });
}

void release_instance_claim()
{
    delete holder.notifier.data();
    holder.show = nullptr;
    // The socket first, while the lock still keeps every other claimer out.
    if (holder.listen_fd >= 0) {
        ::unlink(holder.socket_path.constData());
        ::close(holder.listen_fd);
        holder.listen_fd = -1;
    }
    if (holder.lock_fd < 0)
        return;
    ::unlink(holder.lock_path.constData());
    ::close(holder.lock_fd);
    holder.lock_fd = -1;
    if (!holder.own_folder.isEmpty())
        ::rmdir(holder.own_folder.constData()); // fails while other claims live there
}

} // namespace quiltmark
