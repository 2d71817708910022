#pragma once
// Where the packer finds the programs a disk is made from (the player
// "quiltmark", a portable disk's starter "quiltmark-starter"): beside itself, as
// in the build folder (build/bin), else in the private folder of an installed
// copy (/usr/bin/quiltmark-pack finds /usr/lib/quiltmark/quiltmark).
#include <QString>

namespace quiltmark {

// The program `name` for the packer in `packer_folder`: the first of the two
// places that holds it, or the place beside the packer when neither does (so
// that packing names that file as missing).
QString companion_program(const QString& packer_folder, const QString& name);

} // namespace quiltmark
