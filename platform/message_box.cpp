#include "platform/message_box.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QShortcut>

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
    // Ctrl+C copies the message, as Windows' own message boxes do, on every
    // platform alike (Qt's box does it on Windows only, in a form of its own).
    const QShortcut copy(QKeySequence::Copy, &box, [&text] { QGuiApplication::clipboard()->setText(text); });
    box.exec();
}

void set_message_handler(std::function<void(const QString&)> h) { handler() = std::move(h); }

} // namespace quiltmark
