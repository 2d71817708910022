#include "disk/early_start.h"

#include "disk/disk_file.h"
#include "disk/preview_folder.h"
#include "disk/resource_folder.h"
#include "disk/stale_folders.h"
#include "musicbinding/bassmod_dynamic.h"
#include "platform/dynamic_module.h"
#include "platform/file_lookup.h"
#include "platform/ini_file.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "player/module_path.h"
#include "player/song_catalogue.h"
#include "skin/skin_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace quiltmark {

namespace {

struct Worker {
    // A thread Qt starts itself, not one it adopts: Qt ends its own threads on
    // them, while an adopted thread is cleaned up after its end by a watcher
    // thread of Qt's on Windows, which a program that ends just after the join
    // races with (the process then crashed or hung in its end under Wine).
    std::unique_ptr<QThread> thread;
    std::once_flag joined;
    std::unique_ptr<EarlyUnpack> unpack; // empty once handed over or deleted
    QString temp_folder;
    DynamicModule music_library; // the worker's own hold, until released
    std::mutex library_mutex;    // its use against its release
    std::mutex mutex;
    std::condition_variable changed;
    // What the worker has done, guarded by mutex:
    bool unpacked = false;     // the start-up's files, handed over
    bool library_done = false; // the music library loaded, or found it could not be
    bool rest_done = false;    // every file unpacked, or left out because the program ends
    // What the start-up allows, guarded by mutex:
    bool rest_allowed = false; // the main window has shown
    bool stopping = false;     // the program ends: nothing more is unpacked
    bool running = false;      // the worker has started and not yet been waited for

    void join()
    {
        std::call_once(joined, [this] {
            if (thread)
                thread->wait();
            {
                std::lock_guard lock(mutex);
                running = false;
            }
            changed.notify_all();
        });
    }

    // Waits until `done` (or the worker has ended).
    void wait_for(bool Worker::*done)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this, done] { return this->*done || !running; });
    }

    void tell(bool Worker::*done)
    {
        {
            std::lock_guard lock(mutex);
            this->*done = true;
        }
        changed.notify_all();
    }

    // The worker's wait until the rest may be unpacked; false when the program ends.
    bool wait_for_rest_allowed()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return rest_allowed || stopping; });
        return !stopping;
    }
};

Worker* worker = nullptr;
QtMessageHandler previous_handler = nullptr;

// Whether a file of the archive, by its clean name, is left until the main window
// has shown: a file in a folder (the skins to switch to) or a picture (the NFO
// and exit windows'), but never one of the pictures that `main_pictures` names.
bool unpacked_later(const QString& name, const QStringList& main_pictures)
{
    if (main_pictures.contains(name, Qt::CaseInsensitive))
        return false;
    if (name.contains(QLatin1Char('/')))
        return true;
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("bmp") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

// The pictures the main window's skin description names, as clean names under
// `folder`, the skin loader's way (letters compared without regard to case).
QStringList main_skin_pictures(const QString& folder, const QString& description)
{
    QStringList names;
    const IniFile ini = IniFile::load(description);
    const QString skin_folder = skin_folder_of(description);
    for (const char* key : {"MouseUpBitmap", "MouseOnBitmap", "MouseDownBitmap", "MaskBitmap"}) {
        QString joined = skin_picture_name(ini, skin_folder, QString::fromLatin1(key)).joined;
        joined.replace(QLatin1Char('\\'), QLatin1Char('/'));
        names << QDir(folder).relativeFilePath(QDir::cleanPath(joined));
    }
    return names;
}

// The first song's module read and parsed by the music library on a thread of
// its own while the start-up makes the window, for the start-up's load of it to
// take ready: the song catalogue's first file, looked up as the start-up does.
void prepare_first_song(Worker& work, const QString& folder, const QString& disk_path)
{
    const SongCatalogue songs =
        read_song_catalogue(IniFile::load(resolve_nocase(folder, QStringLiteral("generell.ini"))));
    if (songs.files.isEmpty())
        return;
    const QString program_folder = add_backslash(QFileInfo(disk_path).absolutePath());
    const QString path = find_module_file(songs.files.first(), QDir::currentPath(), program_folder);
    std::lock_guard lock(work.library_mutex); // released by the start-up meanwhile: nothing to do
    prepare_music_ahead(work.music_library, path);
}

// The worker's steps:
// - the music library, unpacked first and loaded as soon as it is written, so
//   that its load and the music engine's warm-up that begins with it run while
//   the rest is unpacked;
// - the main window's skin description, then the start-up's files (everything
//   but the pictures of the other windows and the skin folders' files), and the
//   main window's skin read from them; handed over; the first song named to the
//   music library, to read and parse ahead;
// - once the main window has shown, the rest of the files;
// - last the removal of the resource folders that killed players left, which
//   nothing waits for.
void run(Worker& work)
{
    const QString disk_path = work.unpack->disk_path;
    const QString folder = create_resource_folder();
    work.unpack->resource_folder = folder; // read by the start-up only once told
    const QString library_name = QString::fromLatin1(kMusicLibraryFileName);

    // Once told, the library is the start-up's to release: the worker leaves it alone.
    bool library_told = false;
    const auto load_library = [&](const QString& path) {
        if (library_told)
            return;
        if (!path.isEmpty())
            work.music_library.open(path);
        library_told = true;
        work.tell(&Worker::library_done);
    };

    bool handed_over = false;
    const auto hand_over = [&](UnpackResult result, std::exception_ptr error) {
        EarlyUnpack& unpack = *work.unpack;
        unpack.result = result;
        unpack.error = error;
        handed_over = true;
        work.tell(&Worker::unpacked);
    };

    QStringList main_pictures;
    UnpackOrder order;
    order.first = {{library_name, load_library}, {QString::fromLatin1(kMainSkinFileName), [&](const QString& path) {
                                                      main_pictures = main_skin_pictures(folder, path);
                                                  }}};
    order.later = [&](const QString& name) { return unpacked_later(name, main_pictures); };
    order.before_later = [&] {
        EarlyUnpack& unpack = *work.unpack;
        unpack.main_skin_path = resolve_nocase(folder, QString::fromLatin1(kMainSkinFileName));
        try {
            unpack.main_skin = load_skin_description(unpack.main_skin_path, HotAreaTable{});
        } catch (...) {
            unpack.main_skin_error = std::current_exception();
        }
        hand_over(UnpackResult::Done, nullptr);
        // Not unpacked first (missing, or not written whole): whatever landed on
        // its file, or nothing; the start-up's own load may wait for it now.
        load_library(resolve_nocase(folder, library_name));
        prepare_first_song(work, folder, disk_path);
        return work.wait_for_rest_allowed();
    };

    UnpackResult result = UnpackResult::ErrorWriting;
    std::exception_ptr error;
    try {
        result = unpack_resources(disk_path, folder, {}, nullptr, &order);
    } catch (...) {
        error = std::current_exception();
    }
    if (!handed_over) { // the pause never came: nothing was unpacked
        hand_over(result, error);
        load_library(QString());
    }
    work.tell(&Worker::rest_done);
    remove_stale_resource_folders(work.temp_folder);
}

// Tells the worker the program ends (it unpacks nothing more) and waits for it.
void stop_worker()
{
    worker->tell(&Worker::stopping);
    worker->join();
}

void allow(bool Worker::*step)
{
    if (worker)
        worker->tell(step);
}

void abandon()
{
    if (!worker || QThread::currentThread() == worker->thread.get())
        return;
    stop_worker();
    worker->music_library.close();
    if (worker->unpack) {
        delete_folder_tree(worker->unpack->resource_folder);
        worker->unpack.reset();
    }
}

// Qt ends the process on a fatal message (no display to connect to) before the
// program's own clean-up exists; what the worker made goes first.
void on_message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        abandon();
    previous_handler(type, context, text);
}

} // namespace

UnpackResult EarlyUnpack::finish() const
{
    if (error)
        std::rethrow_exception(error);
    // The events the unpacking queued are handled before the start-up goes on.
    QCoreApplication::processEvents();
    return result;
}

void begin_early_start()
{
    if (worker) { // a second start (tests): what the first made and kept goes
        abandon();
        delete worker;
    } else {
        previous_handler = qInstallMessageHandler(on_message);
    }
    worker = new Worker; // lives as long as the process
    worker->unpack = std::make_unique<EarlyUnpack>();
    // A preview copies its folder at the unpack step itself.
    worker->unpack->disk_path = previewed_folder().isEmpty() ? early_disk_file_path() : QString();
    worker->temp_folder = system_temp_folder();
    if (worker->unpack->disk_path.isEmpty()) {
        worker->unpack.reset();
        return;
    }
    // Qt takes the first thread that asks for its thread data as the main thread:
    // this one asks before the worker can.
    QThread::currentThread();
    worker->thread.reset(QThread::create([work = worker] { run(*work); }));
    worker->running = true;
    worker->thread->start();
}

std::optional<EarlyUnpack> take_early_start(const QString& disk_path, const QString& temp_folder)
{
    if (!worker || !worker->unpack)
        return std::nullopt;
    worker->wait_for(&Worker::unpacked);
    if (worker->unpack->disk_path != disk_path || worker->temp_folder != temp_folder) {
        abandon();
        return std::nullopt;
    }
    std::optional<EarlyUnpack> taken(std::move(*worker->unpack));
    worker->unpack.reset();
    return taken;
}

bool release_early_music_library()
{
    if (!worker)
        return false;
    worker->wait_for(&Worker::library_done);
    std::lock_guard lock(worker->library_mutex);
    const bool held = worker->music_library.is_open();
    worker->music_library.close();
    return held;
}

void continue_early_unpack() { allow(&Worker::rest_allowed); }

void wait_for_whole_unpack()
{
    if (!worker)
        return;
    allow(&Worker::rest_allowed);
    worker->wait_for(&Worker::rest_done);
}

void end_early_start()
{
    if (worker)
        stop_worker();
}

} // namespace quiltmark
