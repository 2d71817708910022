/*
 * Computes first positions from the main window's frame or the desktop, with a fixed area if there
 * is no screen.
 */
#include "ui/placement.h"

#include "ui/form_base.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace quiltmark {

QPoint centred_over(const QRect& owner, const QSize& size)
{
    // Integer division drops the fraction (towards zero).
    const int left = owner.left() + (owner.width() - size.width()) / 2;
    const int top = owner.top() + (owner.height() - size.height()) / 2;
    // A window 322 wide over an owner 100 wide at left 10 gives 10 - 111 = -101, so it goes to 0.
    return QPoint(std::max(left, 0), std::max(top, 0));
}

QRect desktop_area()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->virtualGeometry();
    return QRect(0, 0, 800, 600);
}

QRect main_window_area()
{
    if (const FormBase* main = FormBase::main_window())
        return main->frameGeometry();
    return desktop_area();
}

} // namespace quiltmark
