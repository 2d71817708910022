#pragma once
// MprisService: the player on the session bus as an MPRIS 2 media player, so that
// the keyboard's media keys, the desktop's media controls and playerctl show and
// steer what plays. It observes the playback code (what plays, through
// mainwindow/now_playing.h, and every change, through
// musicbinding/playback_changes.h) and drives it with the very operations the
// skin's buttons run; it changes nothing of the windows' own behaviour.
//
// On the bus: the name mpris_bus_name(pid), the object /org/mpris/MediaPlayer2
// with the root interface (Identity = the disk's title, Raise, Quit) and the
// Player interface (PlayPause, Play, Pause, Stop = pause, Next, Previous, the
// status, the song's metadata, the volume, the position, and Seek and SetPosition
// when the music library has its time calls). PropertiesChanged is
// sent once the event loop runs after any change, with the properties that differ
// from the last reading.
//
// Thread rules: user-interface thread only. Errors: none is raised; without a
// session bus, or with the name taken, start() gives nothing and says nothing.
#include "mainwindow/now_playing.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace quiltmark {

class TForm1;

class MprisService : public QObject {
    Q_OBJECT
public:
    // What the root interface does with the main window.
    struct WindowActions {
        std::function<void()> raise; // show and raise it
        std::function<void()> quit;  // close it the usual way (through the goodbye window)
    };

    // Registers the player on the session bus; nullptr when there is no session bus
    // or the name is taken (then nothing stays registered).
    static std::unique_ptr<MprisService> start(TForm1& form, WindowActions actions);
    // As start(), on the bus of `connection`.
    static std::unique_ptr<MprisService> start_on(
        const QDBusConnection& connection, TForm1& form, WindowActions actions);
    // Leaves the bus: the object and the name are given up.
    ~MprisService() override;

    // For the interfaces (mpris_interfaces.h).
    NowPlaying now() const;
    TForm1* form() const; // null once the window is gone
    const WindowActions& actions() const { return actions_; }

private:
    MprisService(const QDBusConnection& connection, TForm1& form, WindowActions actions);
    // Queues one refresh for the next turn of the event loop.
    void schedule_refresh();
    // Sends PropertiesChanged for what differs from the last reading.
    void refresh();
    void send_changes(const char* interface, const QVariantMap& changed);

    QDBusConnection connection_;
    QString bus_name_;
    QPointer<TForm1> form_;
    WindowActions actions_;
    QVariantMap last_player_;
    QString last_identity_;
    bool refresh_pending_ = false;
    bool registered_ = false;
};

} // namespace quiltmark
