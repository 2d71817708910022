#include "platform/window_pointer.h"

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace quiltmark {

namespace {

constexpr QPoint kOutside(-1, -1);
const char kFollowerName[] = "qm_pointer_follower";

// Keeps the last pointer position that the window's native window reported. It
// watches the widget for the native window being made or remade and then watches
// that window's pointer events (which arrive there whichever child is under the
// pointer).
class PointerFollower : public QObject {
public:
    explicit PointerFollower(QWidget& window) : QObject(&window), window_(window)
    {
        setObjectName(QString::fromLatin1(kFollowerName));
        window.installEventFilter(this);
        attach();
    }

    QPoint position()
    {
        attach();
        return position_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
                attach();
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            position_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            break;
        case QEvent::Enter:
            position_ = static_cast<QEnterEvent*>(event)->position().toPoint();
            break;
        case QEvent::Leave:
            position_ = kOutside;
            break;
        default:
            break;
        }
        return false;
    }

private:
    void attach()
    {
        QWindow* native = window_.windowHandle();
        if (native == watched_window_)
            return;
        if (watched_window_)
            watched_window_->removeEventFilter(this);
        watched_window_ = native;
        position_ = kOutside;
        if (native)
            native->installEventFilter(this);
    }

    QWidget& window_;
    QPointer<QWindow> watched_window_;
    QPoint position_ = kOutside;
};

PointerFollower* follower_of(QWidget& window)
{
    // Found by its name: the follower has no meta-object of its own to cast with.
    return static_cast<PointerFollower*>(
        window.findChild<QObject*>(QString::fromLatin1(kFollowerName), Qt::FindDirectChildrenOnly));
}

} // namespace

bool global_pointer_position_known() { return QGuiApplication::platformName() != QLatin1String("wayland"); }

void follow_pointer_over(QWidget& window)
{
    if (!follower_of(window))
        new PointerFollower(window);
}

QPoint pointer_seen_by(QWidget& window)
{
    follow_pointer_over(window);
    return follower_of(window)->position();
}

QPoint pointer_in_window(QWidget& window)
{
    if (global_pointer_position_known())
        return window.mapFromGlobal(QCursor::pos());
    return pointer_seen_by(window);
}

} // namespace quiltmark
