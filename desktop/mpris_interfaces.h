#pragma once
// The two MPRIS 2 interfaces of MprisService's object, as Qt D-Bus adaptors: the
// root interface org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player. Method
// names and property names are MPRIS's own. Made by MprisService, which they act
// through; user-interface thread only.
#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

namespace quiltmark {

class MprisService;

class MprisRootInterface : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    explicit MprisRootInterface(MprisService* service);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    bool HasTrackList() const { return false; }
    QString Identity() const;
    QStringList SupportedUriSchemes() const { return {}; }
    QStringList SupportedMimeTypes() const { return {}; }

public slots:
    void Raise();
    void Quit();

private:
    // Seeks to `position_us` and tells of it with Seeked.
    void seek_to(qlonglong position_us);

    MprisService* service_;
};

class MprisPlayerInterface : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(double Rate READ Rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    explicit MprisPlayerInterface(MprisService* service);

    QString PlaybackStatus() const;
    double Rate() const { return 1.0; }
    void setRate(double) { } // the music plays at its own speed
    QVariantMap Metadata() const;
    double Volume() const;
    void setVolume(double volume);
    qlonglong Position() const; // microseconds
    bool CanGoNext() const;
    bool CanGoPrevious() const { return CanGoNext(); }
    bool CanPlay() const { return CanGoNext(); }
    bool CanPause() const { return CanGoNext(); }
    bool CanSeek() const; // music is loaded and the library has its time calls
    bool CanControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void PlayPause();
    void Play();
    void Pause();
    void Stop();
    // Move to the row nearest the time (microseconds) and send Seeked with the new
    // position. Seek: by `offset` from where it plays, not before the start; past
    // the end it is Next. SetPosition: to `position` of `track`, ignored for
    // another track or a time outside 0..length. Without seeking (CanSeek false)
    // both do nothing, as MPRIS asks.
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& track, qlonglong position);
    void OpenUri(const QString& uri);

signals:
    void Seeked(qlonglong position);

private:
    // Seeks to `position_us` and tells of it with Seeked.
    void seek_to(qlonglong position_us);

    MprisService* service_;
};

} // namespace quiltmark
