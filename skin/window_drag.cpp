#include "skin/window_drag.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <utility>

namespace {

class DragFollower : public QObject {
public:
    DragFollower(QWidget& window, Qt::MouseButton button, std::function<void()> on_end)
        : QObject(qApp), window_(&window), button_(button), anchor_(QCursor::pos()), start_(window.pos()),
          on_end_(std::move(on_end))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!window_ || !(mouse->buttons() & button_)) {
                finish();
            } else {
                const QPoint way = mouse->globalPosition().toPoint() - anchor_;
                window_->move(start_ + way);
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(event)->button() == button_)
                finish();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void finish()
    {
        qApp->removeEventFilter(this);
        deleteLater();
        if (window_ && on_end_)
            std::exchange(on_end_, {})();
    }

    QPointer<QWidget> window_;
    Qt::MouseButton button_;
    QPoint anchor_;
    QPoint start_;
    std::function<void()> on_end_;
};

} // namespace

bool start_window_drag(QWidget& window, Qt::MouseButton button)
{
    QWidget* top = window.window();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWindow* handle = top->windowHandle(); handle && handle->startSystemMove())
        return true;
    new DragFollower(*top, button, {});
    return false;
}

void follow_pointer_drag(QWidget& window, Qt::MouseButton button, std::function<void()> on_end)
{
    new DragFollower(*window.window(), button, std::move(on_end));
}
