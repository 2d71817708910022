#pragma once
// What the benchmarks that run the whole player share: the demo disk packed
// into a folder, and finding the player's window on the X server.
#include <QString>

struct _XDisplay; // Xlib's Display, without Xlib's macros in every includer

// Packs the built demo (target demo_resources) into <folder>/quiltmark with
// its songs in <folder>/Files. False when the packer fails.
bool pack_demo_disk(const QString& folder);

// A mapped top-level window of process `pid` (its _NET_WM_PID), or 0.
unsigned long mapped_window_of(_XDisplay* display, qint64 pid);
