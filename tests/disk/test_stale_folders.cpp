// Resource folders that killed players left: the marker each running player holds
// locked, and the removal at start-up of every folder whose marker nobody holds.
// The players here are child processes that make their folder the player's way
// and then live on, or are killed.
#include "disk/folder_marker.h"
#include "disk/folder_marker_posix.h"
#include "disk/resource_folder.h"
#include "disk/stale_folders.h"
#include "disk/stale_folders_posix.h"
#include "zip_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quiltmark;

namespace {

// A child process that makes a resource folder under `temp` (with some of a
// disk's content in it) and then waits until it is killed.
class ChildPlayer {
public:
    explicit ChildPlayer(const QString& temp)
    {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(pipe_fds[0]);
            const QString folder = create_resource_folder(temp);
            QDir(folder).mkpath("Amber/deep");
            write_file(folder + "/mainskin.ini", "[BITMAPINFO]");
            write_file(folder + "/Amber/deep/up.bmp", "BM");
            const QByteArray path = QFile::encodeName(folder) + '\n';
            [[maybe_unused]] const ssize_t n = ::write(pipe_fds[1], path.constData(), path.size());
            for (;;)
                ::pause();
        }
        ::close(pipe_fds[1]);
        QByteArray path;
        char c = 0;
        while (::read(pipe_fds[0], &c, 1) == 1 && c != '\n')
            path += c;
        ::close(pipe_fds[0]);
        folder_ = QFile::decodeName(path);
    }
    ~ChildPlayer() { kill(); }

    QString folder() const { return folder_; }
    void kill()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    QString folder_;
};

class StaleFolders : public ::testing::Test {
protected:
    QString temp() const { return temp_.path(); }
    QStringList qtx_entries() const
    {
        return QDir(temp()).entryList({"QTX*"}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // A folder left as a killed player leaves it.
    QString killed_players_folder()
    {
        ChildPlayer player(temp());
        player.kill();
        return player.folder();
    }

    QTemporaryDir temp_;
};

TEST_F(StaleFolders, AKilledPlayersFolderGoesALivingPlayersAndAFolderWithoutMarkerStay)
{
    const QString killed = killed_players_folder();
    ASSERT_TRUE(QFileInfo::exists(killed + "/Amber/deep/up.bmp"));
    ChildPlayer living(temp());
    const QString own = create_resource_folder(temp()); // this process's: living too
    QDir(temp()).mkpath("QTXDECOY");
    write_file(temp() + "/QTXDECOY/keep.txt", "keep");

    const QStringList removed = remove_stale_resource_folders(temp());
    EXPECT_EQ(removed, QStringList{QFileInfo(killed).fileName()});
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(living.folder() + "/Amber/deep/up.bmp"));
    EXPECT_TRUE(QFileInfo::exists(own + "/" + kFolderMarkerName));
    EXPECT_TRUE(QFileInfo::exists(temp() + "/QTXDECOY/keep.txt"));

    // Once its player is killed, the living one's folder goes at the next start.
    living.kill();
    EXPECT_EQ(remove_stale_resource_folders(temp()), QStringList{QFileInfo(living.folder()).fileName()});
    QStringList left{QFileInfo(own).fileName(), "QTXDECOY"};
    left.sort(); // as qtx_entries() lists them: the own folder's name is random
    EXPECT_EQ(qtx_entries(), left);
    delete_folder_tree(own);
}

TEST_F(StaleFolders, ANewFolderHoldsItsMarkerLockedFromTheStartAndLetsGoWhenDeleted)
{
    const QString folder = create_resource_folder(temp());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{kFolderMarkerName});
    const int folder_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder_fd, 0);
    EXPECT_EQ(lock_abandoned_marker(folder_fd, ::geteuid()), -1) << "held while the folder lives";
    // Deleted with everything in it; the marker's lock goes with it.
    const int marker_fd = ::openat(folder_fd, kFolderMarkerName, O_RDONLY);
    write_file(folder + "/generell.ini", "[MODs]");
    delete_folder_tree(folder);
    EXPECT_FALSE(QFileInfo::exists(folder));
    ASSERT_GE(marker_fd, 0);
    EXPECT_EQ(::flock(marker_fd, LOCK_EX | LOCK_NB), 0) << "let go of";
    ::close(marker_fd);
    ::close(folder_fd);
}

TEST_F(StaleFolders, RemovalNeverFollowsALinkOutOfTheFolder)
{
    QDir(temp()).mkpath("outside/skin");
    write_file(temp() + "/outside/skin/keep.bmp", "keep");
    const QString killed = killed_players_folder();
    QFile::link(temp() + "/outside", killed + "/Amber/link");
    QFile::link(temp() + "/outside/skin/keep.bmp", killed + "/file_link");
    remove_stale_resource_folders(temp());
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(temp() + "/outside/skin/keep.bmp"));
}

// Folders that look stale in some way but are not for this player to remove.
struct LeftAlone {
    const char* what;
    // Turns the killed player's folder (in the temporary folder `temp`) into the
    // case; returns a file that must stay.
    std::function<QString(const QString& temp, const QString& folder)> make;
    uid_t owner_offset = 0; // the sweep runs for another user
};

void PrintTo(const LeftAlone& c, std::ostream* out) { *out << c.what; }

QString marker_of(const QString& folder) { return folder + "/" + kFolderMarkerName; }

const LeftAlone kLeftAlone[] = {
    {"without its marker",
        [](const QString&, const QString& folder) {
            QFile::remove(marker_of(folder));
            return folder + "/mainskin.ini";
        }},
    {"another user's", [](const QString&, const QString& folder) { return folder + "/mainskin.ini"; }, 1},
    {"read-only",
        [](const QString&, const QString& folder) {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return folder + "/mainskin.ini";
        }},
    {"its marker read-only",
        [](const QString&, const QString& folder) {
            QFile::setPermissions(marker_of(folder), QFileDevice::ReadOwner);
            return folder + "/mainskin.ini";
        }},
    {"its marker a link to an unlocked marker",
        [](const QString& temp, const QString& folder) {
            QFile::rename(marker_of(folder), temp + "/loose-marker");
            QFile::link(temp + "/loose-marker", marker_of(folder));
            return folder + "/mainskin.ini";
        }},
    {"its marker a folder",
        [](const QString&, const QString& folder) {
            QFile::remove(marker_of(folder));
            QDir(folder).mkdir(kFolderMarkerName);
            return folder + "/mainskin.ini";
        }},
    {"a link named QTX to it",
        [](const QString& temp, const QString& folder) {
            QFile::rename(folder, temp + "/elsewhere");
            QFile::link(temp + "/elsewhere", folder);
            return temp + "/elsewhere/mainskin.ini";
        }},
    {"a name that does not begin with QTX",
        [](const QString& temp, const QString& folder) {
            QFile::rename(folder, temp + "/qtx-lower");
            return temp + "/qtx-lower/mainskin.ini";
        }},
};

class StaleFolderLeftAlone : public StaleFolders, public ::testing::WithParamInterface<LeftAlone> { };

TEST_P(StaleFolderLeftAlone, StaysWithEverythingInIt)
{
    const QString folder = killed_players_folder();
    const QString stays = GetParam().make(temp(), folder);
    EXPECT_TRUE(remove_stale_resource_folders(temp(), ::geteuid() + GetParam().owner_offset).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(stays));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

INSTANTIATE_TEST_SUITE_P(Sweep, StaleFolderLeftAlone, ::testing::ValuesIn(kLeftAlone));

TEST_F(StaleFolders, AMissingTemporaryFolderRemovesNothing)
{
    EXPECT_TRUE(remove_stale_resource_folders(temp() + "/missing").isEmpty());
}

} // namespace
