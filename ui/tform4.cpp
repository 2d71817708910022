/*
 * Runs a frameless window whose picture feeds pointer input to the skin engine, while show, key
 * and close events reach optional callbacks. A file-level pointer tracks the window constructed
 * last. Placement happens once, before the base class shows the window.
 */
#include "ui/tform4.h"

#include "controls/animation_effect.h"
#include "controls/picture_box.h"
#include "platform/colour.h"
#include "platform/fonts.h"
#include "ui/placement.h"
#include "ui/window_setup.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

namespace {
TForm4* the_instance = nullptr;
}

TForm4::TForm4(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), Image1(new PictureBox(this)),
      skinned(*this, *Image1)
{
    the_instance = this;
    set_up_window(*this, QString(), QSize(186, 181), colours::button_face);
    set_up_picture(*Image1, skinned, QSize(186, 181));

    AnimationEffect1 = make_animation_effect(*this, 100, 6);
}

TForm4::~TForm4()
{
    // Destroyed while visible (at the program's end): no hide animation then.
    AnimationEffect1->animateOnHide = false;
    // A window constructed later may have taken over the pointer; it must survive this one's
    // destruction.
    if (the_instance == this)
        the_instance = nullptr;
}

TForm4* TForm4::instance() { return the_instance; }

void TForm4::setVisible(bool visible)
{
    if (visible && !placed_ && !isVisible()) {
        placed_ = true;
        move(centred_over(main_window_area(), frameGeometry().size()));
    }
    QWidget::setVisible(visible);
}

void TForm4::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring after minimising, and don't
    // run the callback.
    if (!event->spontaneous() && on_show)
        on_show();
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (!text.isEmpty() && on_key_press) {
        // Only the first UTF-16 unit counts: 0xE9 passes as one byte, 0x20AC becomes '?'.
        const char16_t c = text.at(0).unicode();
        on_key_press(c < 256 ? static_cast<char>(c) : '?');
    }
    QWidget::keyPressEvent(event);
}

void TForm4::closeEvent(QCloseEvent* event)
{
    if (on_close)
        on_close();
    // The callback has no veto: the close is accepted after it returns.
    event->accept();
}
