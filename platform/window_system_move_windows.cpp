#include "platform/window_system_move.h"

namespace quiltmark {

// The Windows move (the caption's drag that startSystemMove begins) runs while
// the button is held and ends with its release by itself: nothing to cancel.
void cancel_window_system_move(QWidget&) { }

} // namespace quiltmark
