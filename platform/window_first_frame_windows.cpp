#include "platform/window_first_frame.h"

namespace quiltmark {

// Windows asks the program to paint a window before it shows it: there is no
// frame of the window system's own to prepare.
void set_window_first_frame(QWidget&) { }

} // namespace quiltmark
