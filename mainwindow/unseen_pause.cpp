#include "mainwindow/unseen_pause.h"

#include "controls/scrolling_text.h"
#include "mainwindow/playback.h"
#include "mainwindow/tform1.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace quiltmark {

namespace {

class UnseenPause : public QObject {
public:
    explicit UnseenPause(TForm1& form) : QObject(&form), form_(form), scroller_(form.scrl), timer1_(form.Timer1)
    {
        form.installEventFilter(this);
        watch_window();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &form_) {
            watch_window(); // the window system's window exists once the form is first shown
            if (event->type() == QEvent::Hide)
                set_seen(false);
            else if (event->type() == QEvent::WindowStateChange)
                set_seen(can_be_seen());
        } else if (watched == window_ && event->type() == QEvent::Expose) {
            set_seen(can_be_seen());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void watch_window()
    {
        if (window_ || !form_.windowHandle())
            return;
        window_ = form_.windowHandle();
        window_->installEventFilter(this);
    }

    bool can_be_seen() const { return form_.isVisible() && !form_.isMinimized() && (!window_ || window_->isExposed()); }

    // Stopping uses only the scroller and the timer: the window's last hide comes
    // while it is being destroyed, when they are still there and the rest may not be.
    void set_seen(bool seen)
    {
        if (seen == seen_ || !scroller_ || !timer1_)
            return;
        seen_ = seen;
        scroller_->setRunning(seen);
        if (!seen) {
            timer1_was_running_ = timer1_->isActive();
            timer1_->stop();
        } else if (timer1_was_running_ || timer1_->isActive()) {
            timer1_->start();
            Timer1Timer(form_);
        }
    }

    TForm1& form_;
    QPointer<ScrollingText> scroller_;
    QPointer<QTimer> timer1_;
    QPointer<QWindow> window_;
    bool seen_ = true; // nothing is stopped before the window was first seen and then not
    bool timer1_was_running_ = false;
};

} // namespace

void pause_while_unseen(TForm1& form) { new UnseenPause(form); }

} // namespace quiltmark
