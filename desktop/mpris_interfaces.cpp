#include "desktop/mpris_interfaces.h"

#include "desktop/mpris_service.h"
#include "desktop/mpris_values.h"
#include "mainwindow/playback.h"
#include "mainwindow/tform1.h"

MprisRootInterface::MprisRootInterface(MprisService* service) : QDBusAbstractAdaptor(service), service_(service) {}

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

MprisPlayerInterface::MprisPlayerInterface(MprisService* service) : QDBusAbstractAdaptor(service), service_(service)
{
}

QString MprisPlayerInterface::PlaybackStatus() const { return playback_status(service_->now().state); }

QVariantMap MprisPlayerInterface::Metadata() const { return mpris_metadata(service_->now()); }

double MprisPlayerInterface::Volume() const { return mpris_volume(service_->now().volume); }

void MprisPlayerInterface::setVolume(double volume)
{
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

void MprisPlayerInterface::Seek(qlonglong) {}

void MprisPlayerInterface::SetPosition(const QDBusObjectPath&, qlonglong) {}

void MprisPlayerInterface::OpenUri(const QString&) {}
