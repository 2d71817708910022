// The media controls on a real session bus of the test's own: the player's name
// and object, its answers, PropertiesChanged after a change, and silence without
// a bus or with the name taken. (The whole program with playerctl as the client:
// tests/e2e/test_desktop_controls.cpp.)
#include "controls/flat_list_box.h"
#include "controls/text_label.h"
#include "desktop/mpris_service.h"
#include "desktop/mpris_values.h"
#include "mainwindow/tform1.h"
#include "musicbinding/playback_changes.h"
#include "player/process_state.h"
#include "signal_recorder.h"
#include "tests/support/event_wait.h"
#include "tests/support/session_bus.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// Collects the messages Qt logs while it lives.
class LogCapture {
public:
    // Qt takes a plain function pointer here, so the handler can't belong to one object. The
    // handler it replaces is kept so that the destructor can put it back, which means nested
    // captures must end in reverse order.
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    // Shared by every LogCapture and not emptied by the constructor, so text from an earlier
    // capture stays until a test clears it.
    static inline QStringList messages;

private:
    // Nothing is passed on to the previous handler: while a capture lives, messages land in the
    // list and are not printed.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text) { messages.append(text); }
    QtMessageHandler previous_ = nullptr;
};

// Player and client run in one process and on one thread but talk through two separate bus
// connections, so each request and signal really crosses the bus. That thread's event loop must
// turn for either side to make progress.
class MprisBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here leaves out the test body, but TearDown still runs, so it has to cope with
        // a null form_ and with connections that were never opened.
        if (bus_.address().isEmpty())
            GTEST_SKIP() << "no dbus-run-session";
        process_state() = ProcessState{};
        // Creates an empty catalogue, so tests can write through catalogue-> without checking and
        // the player starts with zero songs.
        process_state().catalogue.emplace();
        form_ = std::make_unique<TForm1>();
        form_->title->setCaption(QStringLiteral("Test Disk"));
        // Qt looks connections up by these names. Two different names give two connections,
        // whereas reusing one name would hand back the same connection.
        player_side_ = QDBusConnection::connectToBus(bus_.address(), QStringLiteral("player-side"));
        client_ = QDBusConnection::connectToBus(bus_.address(), QStringLiteral("client-side"));
        ASSERT_TRUE(player_side_.isConnected());
        ASSERT_TRUE(client_.isConnected());
    }

    void TearDown() override
    {
        // A service started by a test holds on to this form, but it is a local of the test body
        // and so is already gone by now.
        form_.reset();
        process_state() = ProcessState{};
        // Removes the name from Qt's table; otherwise the next test's connectToBus would get this
        // old connection instead of one to its own new bus.
        QDBusConnection::disconnectFromBus(QStringLiteral("player-side"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client-side"));
    }

    MprisService::WindowActions counting_actions()
    {
        // The callbacks capture the fixture, so they may only be called while it lives; they count
        // instead of acting, which lets a test check for exactly one call.
        return {[this] { ++raised_; }, [this] { ++quit_; }};
    }

    static QString name() { return mpris_bus_name(QCoreApplication::applicationPid()); }

    // Calls `method` of `interface` on the player from the client side, letting the
    // event loop run (the player answers on this thread too).
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& args = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(name(), QString::fromLatin1(kMprisPath), interface, method);
        m.setArguments(args);
        // A blocking call would stop the thread that has to answer it. After 5000 ms without an
        // answer the pending call finishes with an error message, so callers check the reply's
        // type.
        QDBusPendingCall pending = client_.asyncCall(m, 5000);
        wait_until([&] { return pending.isFinished(); });
        return pending.reply();
    }

    QVariant property(const char* interface, const char* property)
    {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
            {QString::fromLatin1(interface), QString::fromLatin1(property)});
        // A failed request becomes an invalid QVariant, which shows up as a mismatch with the
        // expected value.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        // Get wraps its result in a D-Bus variant, so the value has to be unwrapped before it can
        // be compared with a plain one.
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    // Declared first so that it is destroyed last: the connections below are released before their
    // bus goes away.
    PrivateSessionBus bus_;
    std::unique_ptr<TForm1> form_;
    // QDBusConnection has no default constructor; this is a placeholder until SetUp assigns the
    // real connection.
    QDBusConnection player_side_{QString()};
    QDBusConnection client_{QString()};
    int raised_ = 0;
    int quit_ = 0;
};

} // namespace

TEST_F(MprisBus, AnswersUnderItsNameAndRoutesRaiseAndQuit)
{
    auto service = MprisService::start_on(player_side_, *form_, counting_actions());
    ASSERT_TRUE(service);
    EXPECT_TRUE(client_.interface()->isServiceRegistered(name()).value());

    const struct {
        const char* interface;
        const char* property;
        QVariant expected;
    } answers[] = {
        {kMprisRootInterface, "Identity", QStringLiteral("Test Disk")},
        {kMprisRootInterface, "CanQuit", true},
        {kMprisRootInterface, "CanRaise", true},
        {kMprisRootInterface, "HasTrackList", false},
        {kMprisPlayerInterface, "PlaybackStatus", QStringLiteral("Stopped")}, // no library loaded
        {kMprisPlayerInterface, "CanGoNext", false},                          // empty catalogue
        {kMprisPlayerInterface, "CanGoPrevious", false},
        {kMprisPlayerInterface, "CanSeek", false},
        {kMprisPlayerInterface, "CanControl", true},
        {kMprisPlayerInterface, "Rate", 1.0},
        {kMprisPlayerInterface, "Position", qlonglong{0}},
    };
    for (const auto& a : answers)
        EXPECT_EQ(property(a.interface, a.property), a.expected) << a.property;

    // The counter is read straight after the reply, so the action must have run before the answer
    // came back.
    EXPECT_EQ(call(kMprisRootInterface, "Raise").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(raised_, 1);
    EXPECT_EQ(call(kMprisRootInterface, "Quit").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(quit_, 1);
    // Player commands with nothing to play are answered and do nothing.
    for (const char* method : {"Next", "Previous", "PlayPause", "Play", "Pause", "Stop"})
        EXPECT_EQ(call(kMprisPlayerInterface, method).type(), QDBusMessage::ReplyMessage) << method;

    // Ending the service must give the name back. The bus is asked repeatedly, because the release
    // may not have taken effect by the first query.
    service.reset();
    EXPECT_TRUE(wait_until([&] { return !client_.interface()->isServiceRegistered(name()).value(); }))
        << "the name stays after the service ended";
}

TEST_F(MprisBus, SignalsWhatChangedOnceTheEventLoopRuns)
{
    auto service = MprisService::start_on(player_side_, *form_, counting_actions());
    ASSERT_TRUE(service);
    PropertiesChangedRecorder recorder;
    ASSERT_TRUE(
        client_.connect(name(), QString::fromLatin1(kMprisPath), QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("PropertiesChanged"), &recorder, SLOT(record(QString, QVariantMap, QStringList))));

    // Songs arrive and the second is named by the list: one signal with what differs.
    process_state().catalogue->titles = QStringList{"One", "Two"};
    process_state().catalogue->authors = QStringList{"Ann", "Bob"};
    // The tag counts from 0, so 1 selects "Two". That is the last of two songs, yet CanGoNext is
    // expected to be true below.
    form_->ListBox1->setTag(1);
    report_playback_change();
    report_playback_change(); // several reports before the loop runs make one signal
    ASSERT_TRUE(wait_until([&] { return !recorder.changes.empty(); })) << "no PropertiesChanged";
    // Leaves time for a surplus second signal to arrive, so that the count of 1 proves the two
    // reports were merged.
    QThread::msleep(100);
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.changes.size(), 1u);
    const auto& change = recorder.changes.front();
    EXPECT_EQ(change.interface, QString::fromLatin1(kMprisPlayerInterface));
    // QVariantMap keeps its keys sorted, so this order is alphabetical and says nothing about the
    // sending order. PlaybackStatus is missing because it is still "Stopped".
    EXPECT_EQ(change.changed.keys(), (QStringList{"CanGoNext", "CanGoPrevious", "CanPause", "CanPlay", "Metadata"}));
    EXPECT_EQ(change.changed.value("CanGoNext"), QVariant(true));
    EXPECT_EQ(property(kMprisPlayerInterface, "CanGoNext"), QVariant(true));

    // Nothing changed: nothing is sent.
    recorder.changes.clear();
    report_playback_change();
    QThread::msleep(200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.changes.empty());

    // The disk's name is the root interface's Identity, and the song's album.
    form_->title->setCaption(QStringLiteral("Other Disk"));
    report_playback_change();
    // One report gives two signals here, since a PropertiesChanged message names a single
    // interface. The list was emptied above, so the player's signal is at index 0 and the root's
    // at 1.
    ASSERT_TRUE(wait_until([&] { return recorder.changes.size() >= 2; }));
    EXPECT_EQ(recorder.changes.at(0).interface, QString::fromLatin1(kMprisPlayerInterface));
    EXPECT_EQ(recorder.changes.at(0).changed.keys(), QStringList{"Metadata"});
    // A map nested inside a variant arrives still packed as a QDBusArgument; qdbus_cast unpacks
    // it.
    EXPECT_EQ(qdbus_cast<QVariantMap>(recorder.changes.at(0).changed.value("Metadata")).value("xesam:album"),
        QVariant(QStringLiteral("Other Disk")));
    EXPECT_EQ(recorder.changes.at(1).interface, QString::fromLatin1(kMprisRootInterface));
    EXPECT_EQ(recorder.changes.at(1).changed.value("Identity"), QVariant(QStringLiteral("Other Disk")));
}

TEST_F(MprisBus, NameTakenGivesNothingAndSaysNothing)
{
    // A third connection owns the name before the service starts, so the player's own request for
    // it must fail.
    QDBusConnection other = QDBusConnection::connectToBus(bus_.address(), QStringLiteral("other"));
    ASSERT_TRUE(other.registerService(name()));
    {
        LogCapture log;
        // Cleared once the handler is in place, so only messages from the start attempt are
        // counted.
        LogCapture::messages.clear();
        EXPECT_FALSE(MprisService::start_on(player_side_, *form_, counting_actions()));
        EXPECT_TRUE(LogCapture::messages.isEmpty()) << LogCapture::messages.join('\n').toStdString();
    }
    // A failed start must not leave the player's object published on the connection.
    EXPECT_EQ(player_side_.objectRegisteredAt(QString::fromLatin1(kMprisPath)), nullptr);
    // baseService is the connection's unique bus name, so this shows that the first owner kept the
    // name.
    EXPECT_EQ(client_.interface()->serviceOwner(name()).value(), other.baseService());
    QDBusConnection::disconnectFromBus(QStringLiteral("other"));
}

TEST_F(MprisBus, WithoutASessionBusGivesNothingAndSaysNothing)
{
    // The program's own way to the session bus, with none to be found: no address,
    // no bus socket in the runtime folder, no X display to start one through.
    QTemporaryDir runtime;
    // These changes affect the whole process, but the fixture's connections are already open and
    // were made by explicit address.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DISPLAY");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    LogCapture log;
    LogCapture::messages.clear();
    EXPECT_FALSE(MprisService::start(*form_, counting_actions()));
    EXPECT_TRUE(LogCapture::messages.isEmpty()) << LogCapture::messages.join('\n').toStdString();
}
