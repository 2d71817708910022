#pragma once
// Whether the program's connection to its display is gone: the X server ended
// or crashed under the running program. False on other platforms and while
// the connection is fine. User-interface thread.

namespace quiltmark {

bool display_connection_lost();

} // namespace quiltmark
