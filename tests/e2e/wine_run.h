#pragma once
// The Windows disk under Wine: Debian's wine64 runs it in the test run's own
// Wine prefix (made once per run by tests/windows/wine_prefix.sh, in the build
// folder), quietly (no Wine notes, no offer to install Mono or Gecko), with its
// resource folders in the prefix's temporary folder. The Windows player and its
// music library are those of the Windows build (scripts/build-windows.sh).
#include "harness.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>

// Why the Windows disk cannot be run here (no X server, no wine64, no Windows
// build, no prefix), for a skipped test; empty when it can.
QString wine_missing();

// The environment every Wine program of the tests runs with.
QProcessEnvironment wine_environment();

// The prefix's temporary folder (C:\users\<user>\Temp), as a Linux path.
QString wine_temp_folder();

// Ends the prefix's wineserver and every program in it (wineserver -k), as a
// crash of the whole of Wine would; true when it did.
bool kill_wine_server();
// Starts a wineserver for the prefix that stays up when no program runs (as
// wine_prefix.sh leaves it), so that no start waits for a new one.
bool keep_wine_server();

// Every start of `disk` runs its quiltmark.exe under Wine in the prefix.
void run_under_wine(Disk& disk);

// A Windows disk: `resources` packed by quiltmark-pack --windows with the Windows
// build's player into quiltmark.exe beside an empty Files/, run under Wine.
// Throws std::runtime_error when the packer fails.
std::unique_ptr<Disk> make_windows_disk(const QString& resources, const QStringList& pack_options = {});

// The Windows demo disk: the demo content packed as above, its NFO text and
// (with `with_songs`) its songs beside it.
std::unique_ptr<Disk> make_windows_demo_disk(bool with_songs = true);
