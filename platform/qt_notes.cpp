/*
 * Filters one warning out of Qt's message stream, matched by its opening words.
 */
#include "platform/qt_notes.h"

#include <QString>
#include <QtGlobal>

namespace quiltmark {

namespace {

QtMessageHandler previous_handler = nullptr;

void on_message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    previous_handler(type, context, text);
}

} // namespace

void hide_session_notes()
{
    // Installing twice would make on_message its own predecessor and recurse endlessly.
    if (!previous_handler)
        previous_handler = qInstallMessageHandler(on_message);
}

} // namespace quiltmark
