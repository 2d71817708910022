/*
 * Sends playback reports to observers through one shared signal object.
 */
#include "musicbinding/playback_changes.h"

namespace quiltmark {

PlaybackChanges& PlaybackChanges::instance()
{
    // Lives until static destruction; no report may follow.
    static PlaybackChanges changes;
    return changes;
}

void report_playback_change() { emit PlaybackChanges::instance().changed(); }

} // namespace quiltmark
