#pragma once
// The starter kit's disk, made as a new group makes it: quiltmark-pack --init, a
// module copied into Files/, packing; and whether it plays.
#include "harness.h"

#include <QString>
#include <QStringList>
#include <string>

// Makes the kit's disk in `folder` with the packer `packer`: --init of
// folder/resources, a tone module as Files/song1.xm (the song the kit names),
// packed as folder/quiltmark with `pack_options` added. Returns what the packer
// printed while packing (its check). Throws std::runtime_error when a step fails.
QString make_kit_disk(const QString& packer, const QString& folder, const QStringList& pack_options = {});

// Starts the kit's disk from `working_folder`, waits for its main window and for
// its song to be heard (at the volume it has risen to a second after the first
// sound), then ends it. Empty when it played; else what went wrong.
std::string kit_disk_play_problem(Disk& disk, const QString& working_folder);
