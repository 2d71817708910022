/*
 * Gives top-level windows their shared life cycle: registration as the main window, placement,
 * first frame and show hook. A show request passes through setVisible, which positions the window
 * and prepares its frame before QWidget shows it; showEvent then runs the hook.
 */
#include "ui/form_base.h"

#include "controls/animation_effect.h"
#include "platform/window_first_frame.h"
#include "ui/placement.h"
#include "ui/window_setup.h"

#include <QShowEvent>

namespace quiltmark {

namespace {
FormBase* the_main_window = nullptr;
}

FormBase::FormBase(QWidget* parent, Placement placement)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), placement_(placement)
{
    if (placement_ == Placement::MainWindow)
        the_main_window = this;
}

FormBase::~FormBase()
{
    // Destroyed while visible (at the program's end): no hide animation then.
    if (animation_)
        animation_->animateOnHide = false;
    // A main window created later may have taken the pointer over, and it must survive the end of
    // the older one.
    if (the_main_window == this)
        the_main_window = nullptr;
}

FormBase* FormBase::main_window() { return the_main_window; }

AnimationEffect* FormBase::add_animation_effect(int delay, int frames)
{
    animation_ = make_animation_effect(*this, delay, frames);
    return animation_;
}

void FormBase::setVisible(bool visible)
{
    // Placed only once, so a window that was moved, hidden and shown again keeps its position.
    if (visible && !placed_ && !isVisible()) {
        placed_ = true;
        const QRect owner = placement_ == Placement::MainWindow ? desktop_area() : main_window_area();
        move(centred_over(owner, frameGeometry().size()));
    }
    if (visible && !isVisible())
        set_window_first_frame(*this); // no empty or dark frame before the first paint
    QWidget::setVisible(visible);
}

void FormBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && on_show)
        on_show();
}

} // namespace quiltmark
