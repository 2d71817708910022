#pragma once
// The font configuration (fontconfig's configuration files and its caches of
// every font folder) loaded on a thread of its own while the program starts,
// instead of on the main thread when the first widget asks for a font: about
// a third of building the main window.
//
// Call begin_loading_font_configuration() once, early in main(), and
// wait_for_font_configuration() before the first widget is made: fontconfig
// shares the loaded configuration with every later user in the process, so Qt
// then finds it ready. Both are harmless when called again, and when the thread
// could not be started the first font lookup loads the configuration as usual.
// On Windows there is nothing to load: both do nothing.

namespace quiltmark {

void begin_loading_font_configuration();
void wait_for_font_configuration();

} // namespace quiltmark
