/*
 * Puts the player on the session bus and tells listeners when its properties change. start_on()
 * builds the service, exports its object and then claims the bus name, giving null if a step
 * fails. After that, a playback change queues one refresh(), which compares the present state with
 * the last one sent and signals the difference.
 */
#include "desktop/mpris_service.h"

#include "desktop/mpris_interfaces.h"
#include "desktop/mpris_values.h"
#include "mainwindow/tform1.h"
#include "musicbinding/playback_changes.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QMetaObject>

namespace quiltmark {

std::unique_ptr<MprisService> MprisService::start(TForm1& form, WindowActions actions)
{
    return start_on(QDBusConnection::sessionBus(), form, std::move(actions));
}

std::unique_ptr<MprisService> MprisService::start_on(
    const QDBusConnection& connection, TForm1& form, WindowActions actions)
{
    if (!connection.isConnected())
        return nullptr;
    std::unique_ptr<MprisService> service(new MprisService(connection, form, std::move(actions)));
    if (!service->connection_.registerObject(
            QString::fromLatin1(kMprisPath), service.get(), QDBusConnection::ExportAdaptors))
        return nullptr;
    // The name comes after the object, so a client that sees the name appear finds the object
    // already there.
    if (!service->connection_.registerService(service->bus_name_)) {
        // Undone by hand, since the destructor leaves the bus alone while registered_ is false.
        service->connection_.unregisterObject(QString::fromLatin1(kMprisPath));
        return nullptr;
    }
    service->registered_ = true;
    return service;
}

MprisService::MprisService(const QDBusConnection& connection, TForm1& form, WindowActions actions)
    : connection_(connection), bus_name_(mpris_bus_name(QCoreApplication::applicationPid())), form_(&form),
      actions_(std::move(actions))
{
    // The adaptors become children of the service, which deletes them; ExportAdaptors publishes
    // them when the object is registered.
    new MprisRootInterface(this);
    new MprisPlayerInterface(this);
    const NowPlaying first = now();
    // The starting state is the basis for comparison, so the first refresh() sends just what has
    // changed since.
    last_player_ = signalled_player_properties(first);
    last_identity_ = first.disk_title;
    connect(&PlaybackChanges::instance(), &PlaybackChanges::changed, this, &MprisService::schedule_refresh);
}

MprisService::~MprisService()
{
    if (!registered_)
        return;
    connection_.unregisterService(bus_name_);
    connection_.unregisterObject(QString::fromLatin1(kMprisPath));
}

TForm1* MprisService::form() const { return form_.data(); }

// Without a form this gives a default NowPlaying, so readers need no null test of their own.
NowPlaying MprisService::now() const { return form_ ? now_playing(*form_) : NowPlaying{}; }

void MprisService::schedule_refresh()
{
    // The change may be in the middle of an operation (a song loaded, not yet
    // named): read the state once the operation is over.
    if (refresh_pending_)
        return;
    refresh_pending_ = true;
    QMetaObject::invokeMethod(this, &MprisService::refresh, Qt::QueuedConnection);
}

void MprisService::refresh()
{
    // Cleared before the state is read, so a change that arrives from here on queues another
    // refresh.
    refresh_pending_ = false;
    const NowPlaying current = now();
    const QVariantMap player = signalled_player_properties(current);
    send_changes(kMprisPlayerInterface, changed_properties(last_player_, player));
    last_player_ = player;
    if (current.disk_title != last_identity_) {
        send_changes(kMprisRootInterface, {{QStringLiteral("Identity"), current.disk_title}});
        last_identity_ = current.disk_title;
    }
}

void MprisService::send_changes(const char* interface, const QVariantMap& changed)
{
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kMprisPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The last argument lists properties that changed without their value being sent; it is empty
    // because the values go along.
    signal << QString::fromLatin1(interface) << changed << QStringList();
    connection_.send(signal);
}

} // namespace quiltmark
