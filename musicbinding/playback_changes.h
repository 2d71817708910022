#pragma once
// PlaybackChanges: tells observers outside the main window (the desktop's media
// controls) that what plays may have changed: a song was loaded or freed, the
// music played, paused or stopped, the library was started or ended, or the
// volume was set. The binding (bassmod_dynamic.h) is the one way into the music
// library, so it reports every such call right after it returns, whoever made
// it: a skin button, the song list, the end of a song, the sound settings, the
// fades.
//
// Thread rules: user-interface thread only (as the binding's wrappers). Observers
// run inside the call that made the change, possibly in the middle of an
// operation (a song loaded but not yet named in the list): read the state later,
// from the event loop, and never change what plays from inside `changed`.
#include <QObject>

namespace quiltmark {

class PlaybackChanges : public QObject {
    Q_OBJECT
public:
    // The program-wide instance (made at the first call).
    static PlaybackChanges& instance();

signals:
    void changed();
};

// Emits PlaybackChanges::changed (the binding calls it).
void report_playback_change();

} // namespace quiltmark
