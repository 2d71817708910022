#include "app/application.h"

#include "platform/error.h"
#include "platform/message_box.h"

#include <QPixmapCache>

#include <exception>

namespace quiltmark {

namespace {
constexpr int kPixmapCacheKiB = 16;
}

QuiltApplication::QuiltApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Only the name: a display name would be appended to every window's title.
    setApplicationName(QStringLiteral("Quiltmark"));
    // Closing the main window ends the program; other windows do not keep it alive.
    setQuitOnLastWindowClosed(false);
    // The style draws menu items through the shared pixmap cache under keys that
    // hold a palette it has just changed, so nearly every opening of a menu adds
    // entries that are never asked for again. Qt's 10 MB limit would let that
    // grow for hours, and even a few hundred such small entries stay scattered
    // through the heap and keep its pages resident. The skins never use the cache;
    // the few standard widgets only redraw a small piece more often.
    QPixmapCache::setCacheLimit(kPixmapCacheKiB);
}

void prepare_window_system()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

bool QuiltApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        show_current_error();
        return false;
    }
}

void show_current_error()
{
    try {
        throw;
    } catch (const QuiltError& e) {
        show_message(e.message());
    } catch (const std::exception& e) {
        show_message(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        show_message(QStringLiteral("Unknown error"));
    }
}

} // namespace quiltmark
