#pragma once
// Message boxes. Every message the program shows goes through show_message, so
// tests can catch them instead of blocking on a modal box.
#include <QString>
#include <functional>

namespace quiltmark {

// Shows `text` in a modal message box (QMessageBox) and returns when it is
// closed. Ctrl+C on the box copies `text` to the clipboard.
void show_message(const QString& text);

// Replaces the box by `handler` (tests); an empty handler restores the box.
void set_message_handler(std::function<void(const QString&)> handler);

} // namespace quiltmark
