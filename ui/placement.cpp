#include "ui/placement.h"

#include <algorithm>

QPoint centred_over(const QRect& owner, const QSize& size)
{
    // Integer division drops the fraction (towards zero).
    const int left = owner.left() + (owner.width() - size.width()) / 2;
    const int top = owner.top() + (owner.height() - size.height()) / 2;
    return QPoint(std::max(left, 0), std::max(top, 0));
}

#include "ui/tform1.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

QRect desktop_area()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->virtualGeometry();
    return QRect(0, 0, 800, 600);
}

QRect main_window_area()
{
    if (TForm1* main = TForm1::instance())
        return main->frameGeometry();
    return desktop_area();
}

namespace {

// Moves a window with the pointer while one button is held (where the window
// system cannot move it itself).
class MoveFollower : public QObject {
public:
    MoveFollower(QWidget& window, Qt::MouseButton button)
        : QObject(qApp), window_(&window), button_(button), anchor_(QCursor::pos()), start_(window.pos())
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!window_ || !(mouse->buttons() & button_))
                finish();
            else
                window_->move(start_ + mouse->globalPosition().toPoint() - anchor_);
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
    }

    QPointer<QWidget> window_;
    Qt::MouseButton button_;
    QPoint anchor_;
    QPoint start_;
};

} // namespace

void start_window_move(QWidget& window, Qt::MouseButton button)
{
    QWidget* top = window.window();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWindow* handle = top->windowHandle(); handle && handle->startSystemMove())
        return;
    new MoveFollower(*top, button);
}
