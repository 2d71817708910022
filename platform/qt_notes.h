#pragma once
// Keeps Qt's notes about a missing desktop session off a program's output. A disk
// started from a terminal without a session (as root, over ssh, on a build
// machine) has no XDG_RUNTIME_DIR, and Qt says so when the application object
// starts; that is expected, and a listener or a release group should see only the
// program's own messages. Every other message goes on to the handler installed
// before, as it would without this.
//
// Call once, before the application object is made; the main thread only.

namespace quiltmark {

void hide_session_notes();

} // namespace quiltmark
