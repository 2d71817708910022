#pragma once
// --preview RESOURCE_FOLDER [--player PATH]: plays the folder as a disk of it
// would, without packing, and follows what is saved in it. The packer becomes
// the player (exec), told in QUILTMARK_PREVIEW which folder to take its resources
// from; the player does the rest (app/preview_watch.h), so every ending of the
// preview is one of the player's and cleans up as a disk does.
//
// Runs before the application object exists: `args` are the command line after
// "--preview". Returns only on failure, with the exit status after printing why.
#include <QStringList>

namespace quiltmark {

int run_preview(QStringList args);

} // namespace quiltmark
