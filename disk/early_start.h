#pragma once
// The part of the start-up that needs no window system, begun on a worker
// thread before the application object exists, so that it runs while Qt
// connects to the display and loads its plugins: the resource folder is
// created and the archive unpacked into it, the files the start-up reads before
// the main window shows first. The music library comes first of all and is
// loaded (with the libraries it links) as soon as it is written, so that its
// load, and the music engine's warm-up that begins with it, run while the rest
// is unpacked, and loading it in its own step finds it in memory. The main
// window's skin is read on the worker from the start-up's files, and then they
// are handed over. The rest of the files (the other windows' pictures, the skin
// folders) follows once the main window has shown; whatever reads them waits
// for it. Last, it removes the resource folders that players which were killed
// left in the temporary folder; nothing waits for that. Nothing of it is seen
// before its own step: the start-up takes the unpack's results at the unpack
// step and reports them there, in the usual order.
#include "disk/resource_archive.h"
#include "skin/skin_loader.h"

#include <QString>
#include <exception>
#include <optional>

namespace quiltmark {

// What the worker did for one disk.
struct EarlyUnpack {
    QString disk_path;
    QString resource_folder;
    UnpackResult result = UnpackResult::ErrorWriting;
    std::exception_ptr error; // the unpack step's own error, raised again where it belongs
    // The main window's skin as read on the worker from `main_skin_path`, with a
    // fresh window's hot areas, or the error that reading it raised.
    QString main_skin_path;
    std::optional<LoadedSkin> main_skin;
    std::exception_ptr main_skin_error;

    // The unpack step's outcome: rethrows the unpack's error, or returns its result.
    UnpackResult finish() const;
};

// Starts the worker for the disk this process runs from. Call from main(),
// before the application object, after catch_termination_signals(): a signal
// that comes while the worker runs ends the program through the usual clean-up.
// A fatal Qt message (no display to connect to) waits for the worker and
// deletes what it made.
void begin_early_start();

// Waits until the worker has unpacked and hands over what it did, when it ran
// for `disk_path` with the temporary folder `temp_folder`; otherwise waits for
// the worker, deletes what it made and returns nothing, and the start-up does
// the work itself.
std::optional<EarlyUnpack> take_early_start(const QString& disk_path, const QString& temp_folder);

// Waits until the worker has loaded the music library (or found it could not)
// and lets go of it. Call once the library's own load
// has run (it then holds the library) and before the resource folder is
// deleted. True when the worker had loaded it.
bool release_early_music_library();

// Lets the worker unpack the rest of the files: call once the main window has shown.
void continue_early_unpack();

// Lets the worker unpack the rest of the files and waits until they are all
// written. Call before reading any file that is not one of the start-up's (a
// skin folder, the other windows' skins). Returns at once without a worker.
void wait_for_whole_unpack();

// Tells the worker the program ends (what it has not unpacked yet stays
// unpacked) and waits for it to end. Call in the clean-up.
void end_early_start();

} // namespace quiltmark
