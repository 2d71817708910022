/*
 * Keeps one process-wide handler in a function-local static; a non-empty one receives the message
 * in place of the modal box, which needs a live QApplication.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace quiltmark {

namespace {
std::function<void(const QString&)>& handler()
{
    static std::function<void(const QString&)> h;
    return h;
}
} // namespace

void show_message(const QString& text)
{
    if (handler()) {
        handler()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.exec();
}

void set_message_handler(std::function<void(const QString&)> h) { handler() = std::move(h); }

} // namespace quiltmark
