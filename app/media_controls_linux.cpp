#include "app/media_controls.h"

#include "app/main_window_wiring.h"
#include "desktop/mpris_service.h"
#include "mainwindow/tform1.h"

#include <QPointer>
#include <QTimer>

namespace quiltmark {

std::unique_ptr<QObject> start_media_controls(TForm1& form)
{
    const QPointer<TForm1> window(&form);
    MprisService::WindowActions actions;
    actions.raise = [window] {
        if (window)
            show_and_raise(*window);
    };
    // Queued: closing shows the goodbye window modally, and the bus's caller gets
    // its answer first.
    actions.quit = [window] {
        QTimer::singleShot(0, window, [window] {
            if (window && window->isVisible())
                window->close();
        });
    };
    return MprisService::start(form, std::move(actions));
}

} // namespace quiltmark
