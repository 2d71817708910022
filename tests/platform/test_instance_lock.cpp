// The claim of one running program per name, user and display
// (platform/instance_lock.h), between real processes: each claimer is a process of
// its own (instance_claim_probe), in a runtime folder of the test's own, for a
// display it names and never connects to.
#include "platform/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

using namespace quiltmark;

namespace {

class Probe {
public:
    Probe(const QStringList& args, const QProcessEnvironment& env)
    {
        process_.setProcessEnvironment(env);
        process_.start(QStringLiteral(INSTANCE_CLAIM_PROBE), args);
    }
    ~Probe()
    {
        if (process_.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    // The probe's answer ("claimed", "handed-over", "unclaimed"); empty when none came.
    QString said()
    {
        while (!process_.canReadLine() && process_.waitForReadyRead(10000)) { }
        if (answer_.isEmpty() && process_.canReadLine())
            answer_ = QString::fromLatin1(process_.readLine().trimmed());
        return answer_;
    }
    // Everything it said after its answer, once it has ended.
    QStringList later_lines()
    {
        said();
        process_.waitForFinished(10000);
        return QString::fromLatin1(process_.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    bool ended(int timeout_ms = 10000) { return process_.waitForFinished(timeout_ms); }
    void signal(int number) { ::kill(static_cast<pid_t>(process_.processId()), number); }

private:
    QProcess process_;
    QString answer_;
};

class InstanceClaims : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime_.isValid());
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("XDG_RUNTIME_DIR", runtime_.path());
        env_.insert("QT_QPA_PLATFORM", "xcb");
        env_.insert("DISPLAY", ":42");
    }

    // A probe claiming `name` with `args` after it, in the test's environment with
    // `changes` made (a value of "-" removes the variable).
    std::unique_ptr<Probe> probe(const QString& name, const QStringList& args = {},
        const std::vector<std::pair<QString, QString>>& changes = {}) const
    {
        QProcessEnvironment env = env_;
        for (const auto& [variable, value] : changes) {
            if (value == "-")
                env.remove(variable);
            else
                env.insert(variable, value);
        }
        return std::make_unique<Probe>(QStringList{name} + args, env);
    }
    std::unique_ptr<Probe> holder(const QString& name, int serve_ms = 20000) const
    {
        auto p = probe(name, {"serve", QString::number(serve_ms)});
        EXPECT_EQ(p->said(), "claimed");
        return p;
    }

    QStringList claim_files() const { return QDir(runtime_.path()).entryList(QDir::Files | QDir::System); }

    QTemporaryDir runtime_;
    QProcessEnvironment env_;
    // A disk of its own for each test: real players of the same user never meet it.
    const QString disk_ = "/disks/" + QUuid::createUuid().toString(QUuid::WithoutBraces) + "/quiltmark";
};

} // namespace

TEST_F(InstanceClaims, ALaterClaimIsShownTheHolderAndEndsUntilTheHolderHasEnded)
{
    auto first = holder(disk_, 1500);
    EXPECT_EQ(claim_files().size(), 2) << claim_files().join(' ').toStdString();

    // (Without the holder's answer the later claim would have gone on unclaimed.)
    auto second = probe(disk_);
    EXPECT_EQ(second->said(), "handed-over");
    EXPECT_TRUE(second->ended());

    // The holder showed itself once, then gave the claim up and took its files.
    EXPECT_EQ(first->later_lines(), QStringList{"shown"});
    EXPECT_TRUE(claim_files().isEmpty()) << claim_files().join(' ').toStdString();
    EXPECT_EQ(probe(disk_)->said(), "claimed");
}

TEST_F(InstanceClaims, OtherNamesDisplaysAndPlatformsClaimOfTheirOwn)
{
    auto first = holder(disk_);
    struct Case {
        const char* what;
        QString name;
        std::vector<std::pair<QString, QString>> changes;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"the same", disk_, {}, "handed-over"},
        {"another screen of the same display", disk_, {{"DISPLAY", ":42.1"}}, "handed-over"},
        {"a list of platforms that begins with X", disk_, {{"QT_QPA_PLATFORM", "xcb;wayland"}}, "handed-over"},
        {"no platform named (Qt's own is X)", disk_, {{"QT_QPA_PLATFORM", "-"}}, "handed-over"},
        {"another name", disk_ + "2", {}, "claimed"},
        {"another display", disk_, {{"DISPLAY", ":43"}}, "claimed"},
        {"Wayland", disk_, {{"QT_QPA_PLATFORM", "wayland"}}, "claimed"},
        {"X first, without an X display", disk_, {{"QT_QPA_PLATFORM", "xcb;wayland"}, {"DISPLAY", "-"}}, "claimed"},
        {"a platform nobody sees", disk_, {{"QT_QPA_PLATFORM", "offscreen"}}, "unclaimed"},
        {"X without a display", disk_, {{"DISPLAY", "-"}}, "unclaimed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto later = probe(c.name, {}, c.changes);
        EXPECT_EQ(later->said(), c.expected);
        EXPECT_TRUE(later->ended());
    }
}

TEST_F(InstanceClaims, AHolderThatHangsOrHasBeenKilledKeepsNoClaimAway)
{
    // Stopped, it cannot answer: the later claim waits its while, then goes on
    // without a claim.
    auto first = holder(disk_);
    first->signal(SIGSTOP);
    auto beside = probe(disk_);
    EXPECT_EQ(beside->said(), "unclaimed");
    EXPECT_TRUE(beside->ended());

    // Killed, it holds nothing: its files are taken over at once.
    first->signal(SIGKILL);
    EXPECT_TRUE(first->ended());
    EXPECT_EQ(claim_files().size(), 2) << "the killed holder's files stay until the next claim";
    auto next = holder(disk_);
    EXPECT_EQ(probe(disk_)->said(), "handed-over");
}

TEST_F(InstanceClaims, AKilledHoldersFilesGoAtTheNextClaimOfAnyName)
{
    auto killed = holder(disk_ + "-killed");
    auto living = holder(disk_ + "-living");
    killed->signal(SIGKILL);
    EXPECT_TRUE(killed->ended());
    ASSERT_EQ(claim_files().size(), 4);
    // Not the living holder's, nor what is no claim.
    QFile other(runtime_.filePath("quiltmark-notes.lock"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    auto next = holder(disk_);
    QStringList left = claim_files();
    EXPECT_EQ(left.size(), 5) << left.join(' ').toStdString();
    EXPECT_TRUE(left.removeOne("quiltmark-notes.lock"));
    EXPECT_EQ(probe(disk_ + "-living")->said(), "handed-over");
    EXPECT_EQ(probe(disk_)->said(), "handed-over");
}

TEST_F(InstanceClaims, AHolderThatIsEndingIsWaitedFor)
{
    // It answers that it cannot show itself (it is on its way out) and lets go a
    // moment later: the later claim is then the first.
    auto ending = probe(disk_, {"refuse", "1000"});
    ASSERT_EQ(ending->said(), "claimed");
    auto next = probe(disk_, {"serve", "1000"});
    EXPECT_EQ(next->said(), "claimed");
    EXPECT_FALSE(ending->later_lines().isEmpty()) << "the later claim did not ask";
}

TEST_F(InstanceClaims, ClaimsAtTheSameInstantEndWithOneHolder)
{
    std::vector<std::unique_ptr<Probe>> probes;
    for (int i = 0; i < 6; ++i)
        probes.push_back(probe(disk_, {"serve", "3000"}));
    int claimed = 0;
    int handed_over = 0;
    for (auto& p : probes) {
        const QString said = p->said();
        claimed += said == "claimed";
        handed_over += said == "handed-over";
    }
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(handed_over, 5);
}

TEST_F(InstanceClaims, ARuntimeFolderOthersCanUseIsNotUsed)
{
    // Without a private runtime folder the claims go to a folder of the user's own
    // under /tmp, made for them.
    ASSERT_TRUE(QFile::setPermissions(runtime_.path(), QFile::Permissions(0x7777)));
    auto first = holder(disk_, 2000);
    EXPECT_TRUE(claim_files().isEmpty()) << claim_files().join(' ').toStdString();
    const QString own = QStringLiteral("/tmp/quiltmark-%1").arg(::getuid());
    struct stat st { };
    ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(probe(disk_, {}, {{"XDG_RUNTIME_DIR", "-"}})->said(), "handed-over");
    EXPECT_TRUE(first->ended()); // and takes its files from there
}
