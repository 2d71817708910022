#include "platform/font_configuration.h"

namespace quiltmark {

// Windows keeps its font table loaded for every program: nothing to load ahead.
void begin_loading_font_configuration() { }
void wait_for_font_configuration() { }

} // namespace quiltmark
