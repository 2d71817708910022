#include "platform/window_shape.h"

namespace quiltmark {

// Windows: the window keeps the region Qt makes from its mask.
bool set_device_window_shape(QWidget&, const QRegion&) { return false; }

} // namespace quiltmark
