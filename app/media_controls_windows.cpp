/*
 * Hands back no object, so the caller has nothing to release.
 */
#include "app/media_controls.h"

namespace quiltmark {

std::unique_ptr<QObject> start_media_controls(TForm1&) { return nullptr; }

} // namespace quiltmark
