#include "app/lifecycle.h"

#include "app/application.h"
#include "app/disk_memory.h"
#include "app/main_window_wiring.h"
#include "app/media_controls.h"
#include "app/preview_watch.h"
#include "app/skin_menu.h"
#include "app/startup_trace.h"
#include "app/termination.h"
#include "app/window_icon.h"
#include "controls/animation_effect.h"
#include "controls/text_label.h"
#include "disk/disk_file.h"
#include "disk/early_start.h"
#include "disk/preview_folder.h"
#include "disk/resource_archive.h"
#include "disk/resource_folder.h"
#include "exitscreen/exit_window.h"
#include "exitscreen/tform4.h"
#include "mainwindow/general_settings.h"
#include "mainwindow/playback.h"
#include "mainwindow/tform1.h"
#include "mainwindow/window_fading.h"
#include "musicbinding/bassmod_dynamic.h"
#include "nfo/nfo_window.h"
#include "nfo/tform2.h"
#include "platform/font_configuration.h"
#include "platform/font_table.h"
#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "player/process_state.h"
#include "soundsettings/sound_settings.h"
#include "soundsettings/tform3.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <memory>
#include <optional>
#include <utility>

namespace quiltmark {

namespace {

// The unpack step without the early worker: the disk's archive, or the folder
// a preview plays.
UnpackResult fill_resource_folder(const QString& folder)
{
    if (previewed_folder().isEmpty())
        return unpack_resources(disk_file_path(), folder, {});
    return copy_previewed_folder(folder);
}

// The main window's skin: as the worker read it, when it read the same file for
// a fresh window (its error too), else read here.
void load_main_skin(TForm1& form, std::optional<EarlyUnpack>& early)
{
    const QString path = resource_file(QString::fromLatin1(kMainSkinFileName));
    if (early && early->main_skin_path == path && form.skinned.skin.areas == HotAreaTable{}) {
        if (early->main_skin_error)
            std::rethrow_exception(std::exchange(early->main_skin_error, nullptr));
        if (early->main_skin) {
            form.skinned.apply(std::move(*early->main_skin));
            early->main_skin.reset();
            return;
        }
    }
    form.skinned.loadskin(path);
}

// The start-up sequence, from the unpack to the volume ramp; an error raised by
// any of its parts abandons the rest. `early`
// holds what the worker begun before the application object did, if it ran.
StartUp start_up_from_unpack(TForm1& form, std::optional<EarlyUnpack>& early)
{
    ProcessState& s = process_state();

    // The archive into the resource folder (a preview's folder copied there).
    // Nothing needs to know each unpacked file.
    const UnpackResult unpacked = early ? early->finish() : fill_resource_folder(s.resource_folder);
    if (unpacked == UnpackResult::ErrorReading) {
        show_message(QString::fromLatin1(kErrorReadingFile));
        return StartUp::Fatal;
    }
    if (unpacked == UnpackResult::ErrorWriting) {
        show_message(QString::fromLatin1(kErrorWritingFile));
        return StartUp::Fatal;
    }
    startup_milestone(StartupMilestone::Unpacked);
    set_window_icon(resource_file(QStringLiteral("icon.png")));

    // The main window's skin, then the skin menu.
    load_main_skin(form, early);
    startup_milestone(StartupMilestone::SkinLoaded);
    build_skin_menu(form);

    // The catalogue, the general settings, the application title.
    s.catalogue.emplace();
    read_general_settings(form, resource_file(QStringLiteral("generell.ini")), true);
    set_application_title(form, form.title->caption());
    s.highlight_list.clear();
    // What the disk remembers from its last run (the first run finds nothing).
    recall_disk_state(form);

    // The sound options start from their defaults.
    s.music_flags = kStartMusicFlags;
    s.init_flags = kStartInitFlags;

    // The music library: loaded, checked, initialised, its volume read.
    std::int32_t start_volume = 0;
    if (!start_music_library(s.resource_folder, s.init_flags, start_volume)) {
        show_message(QString::fromLatin1(kUnableToInitSound));
        return StartUp::Fatal;
    }
    s.library_start_volume = start_volume;
    s.sound_ready = true;
    release_early_music_library(); // the library's own load holds it now
    startup_milestone(StartupMilestone::LibraryReady);

    // The first song, at volume 0.
    play_first_song(form);
    startup_milestone(StartupMilestone::SongPlaying);

    // The window fades in with the volume, or appears later with its animation.
    if (s.fade_available) {
        startup_milestone(StartupMilestone::WindowShown);
        fade_in_main_window(form);
        continue_early_unpack(); // the other windows' pictures and the skin folders
    } else {
        s.exit_layered = false;
        s.nfo_layered = false;
    }
    // From now on every showing of the main window plays its animation.
    form.AnimationEffect1->animateOnShow = true;
    // The volume ramp up to the start-up volume.
    start_volume_ramp(form);
    return StartUp::Running;
}

} // namespace

StartUp FormCreate(TForm1& form)
{
    ProcessState& s = process_state();
    // Qt paints every widget double-buffered: nothing to switch on for it.
    // The program's folder, the resource folder and whether windows can fade.
    s.program_folder = add_backslash(disk_folder());
    std::optional<EarlyUnpack> early = take_early_start(disk_file_path(), system_temp_folder());
    s.resource_folder = early ? early->resource_folder : create_resource_folder();
    s.fade_available = translucency_available();
    try {
        return start_up_from_unpack(form, early);
    } catch (...) {
        show_current_error();
        return StartUp::Running;
    }
}

void FormShow(TForm1& form)
{
    const QString font = resource_file(QStringLiteral("dos_font.fon"));
    if (QFileInfo(font).isFile())
        add_font_file(font);
    form.Timer1->start();
}

void FormClose(TForm1& form)
{
    remember_disk_state(form);
    // The player is on its way out: a new start of the disk is a new player.
    release_instance_claim();
    ProcessState& s = process_state();
    // Kept on purpose: docs/NAMES.md, "The exit fades the volume also when the music is paused".
    s.sound_ready = true;
    s.music_active = true;
    form.hide();
    if (TForm4* exit_window = TForm4::instance())
        show_exit_window_modally(*exit_window);
    s.catalogue.reset();
    QCoreApplication::quit();
}

void FormDestroy()
{
    release_instance_claim();
    ProcessState& s = process_state();
    release_early_music_library(); // the worker may still be loading it from the folder
    end_early_start();
    if (is_music_library_loaded())
        BASSMOD_Free();
    unload_music_library();
    delete_switching_folder(); // a preview's, if it ends in the middle of a switch
    if (s.resource_folder.isEmpty())
        return;
    remove_font_file(resource_file(QStringLiteral("dos_font.fon")));
    // Kept on purpose: docs/NAMES.md, "The resource folder deleted twice".
    delete_folder_tree(s.resource_folder);
    delete_folder_tree(s.resource_folder);
    s.resource_folder.clear();
}

void end_with_session()
{
    if (TForm1* form = TForm1::instance())
        remember_disk_state(*form);
    FormDestroy();
}

int run_player()
{
    wait_for_font_configuration(); // the main window's fonts find it loaded
    auto form1 = std::make_unique<TForm1>();
    connect_main_window(*form1);
    startup_milestone(StartupMilestone::WindowBuilt);
    if (FormCreate(*form1) == StartUp::Fatal) {
        FormDestroy();
        return 1;
    }
    // An error in a window's creation handler (a broken skin) is shown, and the
    // program goes on with that window as far as it was set up.
    wait_for_whole_unpack(); // the other windows read their skins
    auto form2 = std::make_unique<TForm2>();
    run_handler([&] { nfo_window_create(*form2); });
    auto form4 = std::make_unique<TForm4>();
    run_handler([&] { exit_window_create(*form4); });
    recall_disk_skin_for_all_windows(*form1);
    auto form3 = std::make_unique<TForm3>();
    connect_sound_settings(*form3, *form1);
    const auto media_controls = start_media_controls(*form1);
    auto preview_watch = previewed_folder().isEmpty() ? nullptr : watch_previewed_folder(*form1);

    int status = 0;
    if (!termination_signal()) {
        if (!form1->isVisible())
            form1->show();
        status = QApplication::exec();
    }
    if (termination_signal()) {
        status = 128 + termination_signal();
        remember_disk_state(*form1);
    }
    preview_watch.reset();
    FormDestroy();
    form3.reset();
    form4.reset();
    form2.reset();
    form1.reset();
    return status;
}

} // namespace quiltmark
