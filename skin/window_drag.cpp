#include "skin/window_drag.h"

#include "platform/window_system_move.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <utility>

namespace quiltmark {

namespace {

// One drag of a window, from the press until its end. It watches every event of
// the application (a press or move may reach several receivers; each copy is
// taken alike) and deletes itself when the drag ends.
class PointerDrag : public QObject {
public:
    enum class Stage {
        Armed,        // pressed, not yet moved far enough
        WindowSystem, // the window system moves the window
        Following,    // the program moves the window
    };

    PointerDrag(QWidget& window, Qt::MouseButton button, Stage stage, QPoint press_at)
        : QObject(qApp), window_(&window), button_(button), stage_(stage), anchor_(press_at), start_(window.pos())
    {
        qApp->installEventFilter(this);
    }

    std::function<void()> on_click; // a release while still armed
    std::function<void()> on_end;   // the follower's end (follow_pointer_drag)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
            moved(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == button_)
                released(*static_cast<QMouseEvent*>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A new press: the window system's move has ended.
            if (stage_ == Stage::WindowSystem)
                finish();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPoint way_to(const QMouseEvent& event) const { return event.globalPosition().toPoint() - anchor_; }

    void moved(const QMouseEvent& event)
    {
        if (!window_ || !(event.buttons() & button_)) {
            finish(); // the release went elsewhere (also: the window system's move ended)
            return;
        }
        const QPoint way = way_to(event);
        switch (stage_) {
        case Stage::Armed:
            if (std::abs(way.x()) >= kDragStartDistance || std::abs(way.y()) >= kDragStartDistance)
                begin(way);
            break;
        case Stage::Following:
            window_->move(start_ + way);
            break;
        case Stage::WindowSystem:
            break;
        }
    }

    void begin(const QPoint& way)
    {
        // The window catches up with the pointer first: the window system's move
        // starts from where the pointer is now.
        window_->move(start_ + way);
        QWindow* native = window_->windowHandle();
        stage_ = native && native->startSystemMove() ? Stage::WindowSystem : Stage::Following;
    }

    void released(const QMouseEvent& event)
    {
        if (stage_ == Stage::Armed) {
            if (window_ && on_click)
                std::exchange(on_click, {})();
        } else if (stage_ == Stage::WindowSystem && window_) {
            // The window system took the move over after this release: it would
            // wait for another and keep the window on the pointer until then.
            cancel_window_system_move(*window_);
            window_->move(start_ + way_to(event));
        }
        finish();
    }

    void finish()
    {
        qApp->removeEventFilter(this);
        deleteLater();
        if (window_ && on_end)
            std::exchange(on_end, {})();
        on_click = {};
    }

    QPointer<QWidget> window_;
    Qt::MouseButton button_;
    Stage stage_;
    QPoint anchor_;
    QPoint start_;
};

} // namespace

void start_window_drag(
    QWidget& window, Qt::MouseButton button, std::function<void()> on_click, std::optional<QPoint> press_at)
{
    QWidget* top = window.window();
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    auto* drag = new PointerDrag(*top, button, PointerDrag::Stage::Armed, press_at.value_or(QCursor::pos()));
    drag->on_click = std::move(on_click);
}

void follow_pointer_drag(QWidget& window, Qt::MouseButton button, std::function<void()> on_end)
{
    auto* drag = new PointerDrag(*window.window(), button, PointerDrag::Stage::Following, QCursor::pos());
    drag->on_end = std::move(on_end);
}

} // namespace quiltmark
