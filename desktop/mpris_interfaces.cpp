/*
 * Answers D-Bus calls from desktop media controls by passing them to the service and its form.
 * Properties are worked out from a fresh service_->now() at each read, so nothing is cached here.
 * Commands run the same click handlers as the form's buttons, and do nothing once the form is
 * gone. Both kinds of seeking end in seek_to(), which sends Seeked after a successful move.
 */
#include "desktop/mpris_interfaces.h"

#include "desktop/mpris_service.h"
#include "desktop/mpris_values.h"
#include "mainwindow/now_playing.h"
#include "mainwindow/playback.h"
#include "mainwindow/tform1.h"

#include <algorithm>
#include <cmath>

namespace quiltmark {

MprisRootInterface::MprisRootInterface(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) { }

QString MprisRootInterface::Identity() const { return service_->now().disk_title; }

void MprisRootInterface::Raise()
{
    if (service_->actions().raise)
        service_->actions().raise();
}

void MprisRootInterface::Quit()
{
    if (service_->actions().quit)
        service_->actions().quit();
}

MprisPlayerInterface::MprisPlayerInterface(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) { }

QString MprisPlayerInterface::PlaybackStatus() const { return playback_status(service_->now().state); }

QVariantMap MprisPlayerInterface::Metadata() const { return mpris_metadata(service_->now()); }

double MprisPlayerInterface::Volume() const { return mpris_volume(service_->now().volume); }

void MprisPlayerInterface::setVolume(double volume)
{
    // A volume for which library_volume() gives no value is dropped, and the music keeps its
    // volume.
    if (const auto v = library_volume(volume))
        set_volume(*v);
}

qlonglong MprisPlayerInterface::Position() const { return service_->now().position_ms * 1000; }

bool MprisPlayerInterface::CanGoNext() const { return service_->now().song_count > 0; }

// The skin's buttons: BUTTON_NEXT, BUTTON_PREV and BUTTON_MUSIC.
void MprisPlayerInterface::Next()
{
    if (TForm1* form = service_->form())
        SpeedButton3Click(*form);
}

void MprisPlayerInterface::Previous()
{
    if (TForm1* form = service_->form())
        SpeedButton2Click(*form);
}

void MprisPlayerInterface::PlayPause()
{
    if (TForm1* form = service_->form())
        SpeedButton4Click(*form);
}

void MprisPlayerInterface::Play()
{
    // PlayPause() toggles, so the state is tested first; without that, Play during play would
    // pause the music. Pause() tests for the opposite reason.
    if (service_->now().state != PlayingState::Playing)
        PlayPause();
}

void MprisPlayerInterface::Pause()
{
    if (service_->now().state == PlayingState::Playing)
        PlayPause();
}

// The player has no stop: the music pauses.
void MprisPlayerInterface::Stop() { Pause(); }

bool MprisPlayerInterface::CanSeek() const { return service_->now().can_seek; }

void MprisPlayerInterface::Seek(qlonglong offset)
{
    const NowPlaying now = service_->now();
    if (!now.can_seek)
        return;
    // In microseconds; compared, not added, where a huge offset could overflow.
    const qlonglong from = now.position_ms * 1000;
    // At 170 s of a 180 s song the rest is 10,000,000: an offset of 20,000,000 goes to Next(),
    // while exactly 10,000,000 still seeks to the end.
    if (offset > now.length_ms * 1000 - from) {
        Next(); // past the end
        return;
    }
    seek_to(std::max<qlonglong>(0, from + offset)); // from >= 0: no overflow below
}

void MprisPlayerInterface::SetPosition(const QDBusObjectPath& track, qlonglong position)
{
    const NowPlaying now = service_->now();
    if (!now.can_seek || position < 0 || position > now.length_ms * 1000)
        return;
    // The track id is built the same way as for Metadata, so a client's id matches as long as the
    // song it was read from is current.
    if (mpris_metadata(now).value(QStringLiteral("mpris:trackid")).value<QDBusObjectPath>() != track)
        return; // a song that no longer plays
    seek_to(position);
}

void MprisPlayerInterface::seek_to(qlonglong position_us)
{
    TForm1* form = service_->form();
    // Rounds microseconds to the nearest millisecond: 1500 becomes 2. A failed seek sends no
    // signal.
    if (!form || !seek_to_time(*form, std::llround(position_us / 1000.0)))
        return;
    // Position() is read again after the seek, because the place reached can differ from the one
    // asked for.
    emit Seeked(Position());
}

void MprisPlayerInterface::OpenUri(const QString&) { }

} // namespace quiltmark
