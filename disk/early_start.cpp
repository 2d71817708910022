#include "disk/early_start.h"

#include "disk/disk_file.h"
#include "disk/preview_folder.h"
#include "disk/resource_folder.h"
#include "disk/stale_folders.h"
#include "musicbinding/bassmod_dynamic.h"
#include "platform/dynamic_module.h"
#include "platform/file_lookup.h"
#include "platform/system_info.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace quiltmark {

namespace {

struct Worker {
    std::thread thread;
    std::once_flag joined;
    std::unique_ptr<EarlyUnpack> unpack; // empty once handed over or deleted
    QString temp_folder;
    DynamicModule music_library; // the worker's own hold, until released
    std::mutex mutex;
    std::condition_variable step_done;
    bool unpacked = false;     // guarded by mutex
    bool library_done = false; // guarded by mutex

    void join()
    {
        std::call_once(joined, [this] {
            if (thread.joinable())
                thread.join();
        });
    }

    void wait_for_unpack()
    {
        std::unique_lock lock(mutex);
        step_done.wait(lock, [this] { return unpacked; });
    }

    // Returns at once when the worker never ran.
    void wait_for_library()
    {
        std::unique_lock lock(mutex);
        step_done.wait(lock, [this] { return library_done || !thread.joinable(); });
    }

    void tell(bool Worker::*step)
    {
        {
            std::lock_guard lock(mutex);
            this->*step = true;
        }
        step_done.notify_all();
    }
};

Worker* worker = nullptr;
QtMessageHandler previous_handler = nullptr;

// The disk this process runs from, as QCoreApplication::applicationFilePath()
// will name it: checked again once the application object exists.
QString own_disk_path()
{
    const QString named = named_disk_file();
    if (!named.isEmpty())
        return named;
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, static_cast<int>(n))) : QString();
}

// The worker's steps: the unpack, handed over as soon as it is done; the music
// library, unpacked before everything else and loaded at once, so that its load
// and the music engine's warm-up run while the rest is unpacked; and last the
// removal of the resource folders that killed players left, which nothing waits for.
void run(Worker& work)
{
    EarlyUnpack& unpack = *work.unpack;
    unpack.resource_folder = create_resource_folder();
    // Once told, the library is the start-up's to release: the worker leaves it alone.
    bool library_told = false;
    const FirstEntry library{QString::fromLatin1(kMusicLibraryFileName), [&work, &library_told](const QString& path) {
                                 work.music_library.open(path);
                                 library_told = true;
                                 work.tell(&Worker::library_done);
                             }};
    try {
        unpack.result = unpack_resources(unpack.disk_path, unpack.resource_folder, {}, nullptr, &library);
    } catch (...) {
        unpack.error = std::current_exception();
    }
    // Read before the hand-over: the start-up takes `unpack` once told.
    const bool load_library = !unpack.error && unpack.result == UnpackResult::Done;
    const QString folder = unpack.resource_folder;
    work.tell(&Worker::unpacked);
    if (!library_told) { // not unpacked first: missing, or not written whole
        if (load_library)
            work.music_library.open(resolve_nocase(add_backslash(folder), QString::fromLatin1(kMusicLibraryFileName)));
        work.tell(&Worker::library_done);
    }
    remove_stale_resource_folders(work.temp_folder);
}

void abandon()
{
    if (!worker || std::this_thread::get_id() == worker->thread.get_id())
        return;
    worker->join();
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
    worker->unpack->disk_path = previewed_folder().isEmpty() ? own_disk_path() : QString();
    worker->temp_folder = system_temp_folder();
    if (worker->unpack->disk_path.isEmpty()) {
        worker->unpack.reset();
        return;
    }
    // Qt takes the first thread that asks for its thread data as the main thread:
    // this one asks before the worker can.
    QThread::currentThread();
    worker->thread = std::thread([work = worker] { run(*work); });
}

std::optional<EarlyUnpack> take_early_start(const QString& disk_path, const QString& temp_folder)
{
    if (!worker || !worker->unpack)
        return std::nullopt;
    if (worker->thread.joinable())
        worker->wait_for_unpack();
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
    worker->wait_for_library();
    const bool held = worker->music_library.is_open();
    worker->music_library.close();
    return held;
}

void end_early_start()
{
    if (worker)
        worker->join();
}

} // namespace quiltmark
