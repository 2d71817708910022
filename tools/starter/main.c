/* quiltmark-starter: the program at the head of a portable disk.
 *
 * It unpacks the runtime the disk carries (the player, its libraries and Qt's
 * platform plugin) into a private folder, runs the player from there on the disk
 * file, passes SIGINT, SIGTERM and SIGHUP on to it, waits, deletes the folder and
 * ends with the player's exit status (128 + the signal when it died by one).
 *
 * The player's own temporary folder lies inside the private folder too, so even
 * a player that crashes leaves nothing behind. Needs only the C library. */
#define _GNU_SOURCE
#include "private_folder.h"
#include "runtime_format.h"
#include "runtime_unpack.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

static volatile sig_atomic_t received_signal = 0;
static volatile pid_t player = 0;
static const int forwarded[] = {SIGINT, SIGTERM, SIGHUP};

static void on_signal(int sig)
{
    received_signal = sig;
    if (player > 0)
        kill(player, sig);
}

static void install_handlers(void)
{
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < sizeof forwarded / sizeof forwarded[0]; ++i)
        sigaction(forwarded[i], &action, NULL);
}

static void block_forwarded(int how, sigset_t* old)
{
    sigset_t set;
    sigemptyset(&set);
    for (size_t i = 0; i < sizeof forwarded / sizeof forwarded[0]; ++i)
        sigaddset(&set, forwarded[i]);
    sigprocmask(how, &set, old);
}

static int set_path(const char* variable, const char* folder, const char* sub, const char* keep)
{
    char value[PATH_MAX * 2];
    const int n = keep && *keep ? snprintf(value, sizeof value, "%s/%s:%s", folder, sub, keep)
                                : snprintf(value, sizeof value, "%s/%s", folder, sub);
    if (n < 0 || (size_t)n >= sizeof value)
        return -1;
    return setenv(variable, value, 1);
}

/* In the child: the environment that points the player at its runtime, then the
 * player itself. Never returns. */
static void exec_player(const char* folder, const char* disk, char** argv, const sigset_t* mask)
{
    for (size_t i = 0; i < sizeof forwarded / sizeof forwarded[0]; ++i)
        signal(forwarded[i], SIG_DFL);
    sigprocmask(SIG_SETMASK, mask, NULL);
    char player_path[PATH_MAX];
    if (set_path("LD_LIBRARY_PATH", folder, QM_RUNTIME_LIBS, getenv("LD_LIBRARY_PATH")) != 0
        || set_path("QT_PLUGIN_PATH", folder, QM_RUNTIME_PLUGINS, NULL) != 0
        || set_path("QT_QPA_PLATFORM_PLUGIN_PATH", folder, QM_RUNTIME_PLATFORMS, NULL) != 0
        || set_path("TMPDIR", folder, "tmp", NULL) != 0 || setenv(QM_DISK_VARIABLE, disk, 1) != 0
        || snprintf(player_path, sizeof player_path, "%s/%s", folder, QM_RUNTIME_PLAYER) >= (int)sizeof player_path) {
        fprintf(stderr, "quiltmark: cannot prepare the player's environment\n");
        _exit(127);
    }
    execv(player_path, argv);
    fprintf(stderr, "quiltmark: cannot start the player: %s\n", strerror(errno));
    _exit(127);
}

static int status_of(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return 1;
}

int main(int argc, char** argv)
{
    (void)argc;
    install_handlers();

    char disk[PATH_MAX];
    const ssize_t len = readlink("/proc/self/exe", disk, sizeof disk - 1);
    if (len <= 0) {
        fprintf(stderr, "quiltmark: cannot find the disk file: %s\n", strerror(errno));
        return 1;
    }
    disk[len] = '\0';
    const int disk_fd = open(disk, O_RDONLY | O_CLOEXEC);
    char error[512] = "";
    struct runtime_location where;
    if (disk_fd < 0 || find_runtime(disk_fd, &where, error, sizeof error) != 0) {
        fprintf(stderr, "quiltmark: %s: %s\n", disk, disk_fd < 0 ? strerror(errno) : error);
        return 1;
    }

    char folder[PATH_MAX];
    if (make_private_folder(folder, sizeof folder) != 0) {
        fprintf(stderr, "quiltmark: cannot create a private folder: %s\n", strerror(errno));
        return 1;
    }
    int status = 1;
    const int folder_fd = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder_fd < 0 || mkdirat(folder_fd, "tmp", 0700) != 0
        || unpack_runtime(disk_fd, &where, folder_fd, &received_signal, error, sizeof error) != 0) {
        if (!received_signal)
            fprintf(stderr, "quiltmark: %s\n", error[0] ? error : strerror(errno));
    } else if (!received_signal) {
        sigset_t old;
        block_forwarded(SIG_BLOCK, &old);
        const pid_t child = fork();
        if (child == 0)
            exec_player(folder, disk, argv, &old);
        if (child < 0) {
            fprintf(stderr, "quiltmark: cannot start the player: %s\n", strerror(errno));
        } else {
            player = child;
            sigprocmask(SIG_SETMASK, &old, NULL);
            int raw = 0;
            pid_t done;
            while ((done = waitpid(child, &raw, 0)) < 0 && errno == EINTR) { }
            player = 0;
            status = done == child ? status_of(raw) : 1;
        }
    }
    if (folder_fd >= 0)
        close(folder_fd);
    close(disk_fd);
    remove_folder_tree(folder);
    if (received_signal && status == 1)
        status = 128 + received_signal;
    return status;
}
