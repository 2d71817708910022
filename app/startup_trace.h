#pragma once
// Start-up milestones, for the start-up benchmark: its own entry point installs a
// recorder; the player installs none, and then a milestone costs one test.

namespace quiltmark {

enum class StartupMilestone {
    Application,  // the application object exists
    WindowBuilt,  // the main window's widgets exist (its fonts are looked up here)
    Unpacked,     // the archive is unpacked into the resource folder
    SkinLoaded,   // the main window wears its skin
    LibraryReady, // the music library is loaded and initialised
    SongPlaying,  // the first song was started
    WindowShown,  // the main window is about to show (its fade-in starts)
};

using StartupRecorder = void (*)(StartupMilestone);

void set_startup_recorder(StartupRecorder recorder);
void startup_milestone(StartupMilestone milestone);

} // namespace quiltmark
