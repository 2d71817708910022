#include "app/termination.h"

#include "platform/display_connection.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdlib>

namespace quiltmark {

namespace {

QtMessageHandler previous_message_handler = nullptr; // never null once installed
void (*display_clean_up)() = nullptr;

void on_message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    previous_message_handler(type, context, text); // Qt's own output unless someone else's
    static bool ending = false;
    // Qt's warning of a broken connection comes from the user-interface thread.
    if (type == QtDebugMsg || type == QtInfoMsg || ending || QThread::currentThread() != qApp->thread()
        || !display_connection_lost())
        return;
    ending = true;
    if (display_clean_up)
        display_clean_up();
    std::exit(kDisplayLostStatus);
}

} // namespace

void install_display_loss_handler(void (*clean_up)())
{
    display_clean_up = clean_up;
    previous_message_handler = qInstallMessageHandler(on_message);
}

} // namespace quiltmark
