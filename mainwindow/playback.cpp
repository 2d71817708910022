/*
 * Runs playback by passing list, button, timer and library events to the music library and showing
 * the outcome in the window. Next, previous, song end and start-up choose an index and go through
 * select_and_play, which ends in ListBox1DblClick, as a mouse release on the list does directly.
 * That function loads the song and sets the list's tag, from which later stepping starts. Position
 * and pause displays are read back from the library, not tracked here. connect_playback must run
 * before any of these events can arrive.
 */
#include "mainwindow/playback.h"

#include "controls/flat_list_box.h"
#include "controls/position_bar.h"
#include "controls/scrolling_text.h"
#include "controls/text_label.h"
#include "mainwindow/tform1.h"
#include "musicbinding/bassmod_dynamic.h"
#include "platform/message_box.h"
#include "player/module_path.h"
#include "player/playback_math.h"
#include "player/process_state.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>

namespace quiltmark {

namespace {

// Tested against music_flags, the same value BASSMOD_MusicLoad receives, so the library's looping
// and the advance to the next song cannot both act.
constexpr std::uint32_t kLoopFlag = 4;

// Loads and starts the module; true when it loaded.
bool load_and_start(const QString& file_name, PositionBar& bar)
{
    const QString path = find_module_file(file_name, QDir::currentPath(), process_state().program_folder);
    // Held in a named variable so that the pointer passed to the load stays valid during the call.
    const QByteArray native = QFile::encodeName(path);
    // Leaving here keeps music_active and the bar's range as the previous song set them.
    if (!BASSMOD_MusicLoad(false, native.constData(), 0, 0, process_state().music_flags))
        return false;
    BASSMOD_MusicPlay();
    process_state().music_active = true;
    bar.setMin(0);
    bar.setMax(static_cast<int>(BASSMOD_MusicGetLength(false)));
    return true;
}

// The bar's value: the order, and with the library's time calls the part of it
// played.
double bar_position()
{
    const std::uint32_t word = BASSMOD_MusicGetPosition();
    // The low 16 bits of the word are the order. Zero rows, used without the time calls or a
    // position, leave no fraction of an order to show.
    const std::uint32_t rows =
        music_library_has_time() && word != kNoPosition ? BASSMOD_MusicGetOrderRows(word & 0xFFFF) : 0;
    return shown_fine_position(word, rows);
}

// The bar's hint with the library's time calls: the time played and the length.
QString bar_hint()
{
    if (!music_library_has_time())
        return {};
    const std::uint32_t played = BASSMOD_MusicGetTime();
    const std::uint32_t length = BASSMOD_MusicGetLength(true);
    if (played == kNoPosition || length == kNoPosition)
        return {};
    return time_hint(played, length);
}

// The entry next and previous step from: the song started last, else the
// selected one. (The keys move the selection without playing: the songs go on
// from the one that plays, not from wherever the highlight rests.)
int stepping_entry(const FlatListBox& list)
{
    const int playing = list.tag();
    // The tag is checked against the current count, so -1 or an index past the end falls back to
    // the selection.
    return playing >= 0 && playing < list.count() ? playing : list.itemIndex();
}

void select_and_play(TForm1& form, int index)
{
    if (index < 0)
        return;
    form.ListBox1->setItemIndex(index);
    ListBox1DblClick(form);
}

} // namespace

void ListBox1DblClick(TForm1& form)
{
    FlatListBox& list = *form.ListBox1;
    const int i = list.itemIndex();
    // The tag already equals i after an attempt at this entry, so another release on it does not
    // restart the song.
    if (i == -1 || i == list.tag())
        return;
    ProcessState& state = process_state();
    if (!state.catalogue || i < 0 || i >= state.catalogue->count())
        return;
    // Copies: a message box below runs a nested event loop.
    const SongCatalogue& songs = *state.catalogue;
    const QString title = songs.titles.value(i);
    const QString author = songs.authors.value(i);
    const QString file_name = songs.files.value(i);
    const QString scroller_text = songs.scroller_texts.value(i);

    BASSMOD_MusicFree();
    try {
        // The result is not used: a false return and a caught exception both carry on to the sync,
        // the tag and the texts below.
        load_and_start(file_name, *form.ProgressBar1);
    } catch (...) {
        show_message(QStringLiteral("Unable to play this file!"));
    }

    // Zero means no sync has been stored. The new handle replaces the old one so the next song can
    // remove it in turn.
    if (state.song_end_sync != 0)
        BASSMOD_MusicRemoveSync(state.song_end_sync);
    state.song_end_sync = BASSMOD_MusicSetSync(kSyncEnd, 0, &song_end_relay, 0);

    const QString hint = playing_hint(title, author);
    list.setHint(hint);
    form.scrl->setText(QString());
    form.scrl->rebuild();
    // Set only after the load, so events handled while the message box is open still see the
    // previous song's tag.
    list.setTag(i);
    form.scrl->setText(scroller_text.isEmpty() ? hint : scroller_text);
    // Comes after the load because it also refreshes the pause display, which reads the new
    // music's state.
    set_application_title(form, playing_application_title(form.title->caption(), title, author));
}

void SpeedButton3Click(TForm1& form)
{
    select_and_play(form, next_song_index(stepping_entry(*form.ListBox1), form.ListBox1->count()));
}

void SpeedButton2Click(TForm1& form)
{
    select_and_play(form, previous_song_index(stepping_entry(*form.ListBox1), form.ListBox1->count()));
}

void SpeedButton4Click(TForm1& form)
{
    if (BASSMOD_MusicIsActive() != 0)
        BASSMOD_MusicPause();
    else
        BASSMOD_MusicPlay();
    // Asks the library again instead of flipping the flag, so a resume that did not take effect
    // leaves it false.
    process_state().music_active = BASSMOD_MusicIsActive() != 0;
    show_pause_state(form);
}

void change_volume(int step)
{
    BASSMOD_SetVolume(static_cast<std::uint32_t>(stepped_volume(static_cast<int>(BASSMOD_GetVolume()), step)));
}

void on_song_end(TForm1& form)
{
    if ((process_state().music_flags & kLoopFlag) != 0)
        return;
    SpeedButton3Click(form);
}

void Timer1Timer(TForm1& form)
{
    form.skinned.hover_poll();
    if (form.minimize_pending) {
        // Cleared before the call, so a tick that arrives during it does not minimise again.
        form.minimize_pending = false;
        form.showMinimized();
    }
    show_position(form);
}

void show_position(TForm1& form) { form.ProgressBar1->setFinePosition(bar_position()); }

void ProgressBar1MouseDown(TForm1& form, int x)
{
    const PositionBar& bar = *form.ProgressBar1;
    // With max 40 and width 200, a press at x = 50 seeks to order 10. When no order results,
    // nothing moves but the tick below still runs.
    if (const auto order = seek_order(bar.max(), bar.width(), x))
        BASSMOD_MusicSetPosition(*order);
    Timer1Timer(form);
}

void sndtimerTimer(TForm1& form)
{
    form.sndtimer->stop();
    // With a start-up volume of 60, 57 rises to 59 and stays there, since 61 would pass the limit.
    // The timer is restarted only after a step, which is what ends the ramp.
    if (const auto volume = ramp_volume(static_cast<int>(BASSMOD_GetVolume()), process_state().start_up_volume)) {
        BASSMOD_SetVolume(static_cast<std::uint32_t>(*volume));
        form.sndtimer->start();
    }
}

void set_application_title(TForm1& form, const QString& text)
{
    form.application_title = text;
    show_pause_state(form);
}

// The library check must come first: the binding answers 0 while the library is not loaded, and 0
// would pass for a valid length.
bool music_loaded() { return is_music_library_loaded() && BASSMOD_MusicGetLength(false) != kNoPosition; }

bool music_paused() { return BASSMOD_MusicIsActive() == 0 && music_loaded(); }

void show_pause_state(TForm1& form)
{
    // Read once, so the title and the scroller cannot disagree.
    const bool paused = music_paused();
    form.setWindowTitle(shown_application_title(form.application_title, paused));
    form.scrl->setHeld(paused);
}

void play_first_song(TForm1& form)
{
    const ProcessState& state = process_state();
    if (!state.catalogue || state.catalogue->count() == 0 || form.ListBox1->count() == 0)
        return;
    select_and_play(form, 0);
}

void start_volume_ramp(TForm1& form)
{
    const ProcessState& state = process_state();
    // music_active is set by a successful load, so the first song must have been started before
    // this call for the ramp to begin.
    if (state.sound_ready && state.music_active)
        form.sndtimer->start();
}

void connect_playback(TForm1& form)
{
    TForm1* window = &form;
    // The library's end-of-song sync arrives through the binding's relay, on this thread.
    set_song_end_handler([guarded = QPointer<TForm1>(&form)] {
        // The handler is process-wide and can outlive the window, hence the guarded pointer. The
        // connections below use the window as context, so Qt drops them when it is destroyed and a
        // plain pointer is enough there.
        if (guarded)
            on_song_end(*guarded);
    });
    // Kept on purpose: docs/NAMES.md, "The song list plays on a single release".
    QObject::connect(form.ListBox1, &FlatListBox::mouseUp, &form,
        [window](Qt::MouseButton, int, int) { ListBox1DblClick(*window); });
    form.ProgressBar1->setHintSource(bar_hint);
    QObject::connect(form.ProgressBar1, &PositionBar::mousePressed, &form,
        [window](Qt::MouseButton, int x, int) { ProgressBar1MouseDown(*window, x); });
    QObject::connect(form.Timer1, &QTimer::timeout, &form, [window] { Timer1Timer(*window); });
    QObject::connect(form.sndtimer, &QTimer::timeout, &form, [window] { sndtimerTimer(*window); });
}

} // namespace quiltmark
