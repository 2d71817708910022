#include "platform/device_pointer.h"

namespace quiltmark {

// Windows: Qt's window pixels are all there is here.
std::optional<QPoint> pointer_device_position(QWidget&) { return std::nullopt; }

} // namespace quiltmark
