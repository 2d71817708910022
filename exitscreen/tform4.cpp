/*
 * Gives the exit window its fixed-size picture and animation, and passes Qt's key and close events
 * on to on_key_press and on_close, either of which may be unset.
 */
#include "exitscreen/tform4.h"

#include "controls/animation_effect.h"
#include "controls/picture_box.h"
#include "platform/colour.h"
#include "platform/fonts.h"
#include "ui/window_setup.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace quiltmark {

TForm4::TForm4(QWidget* parent)
    : SingleForm(parent, Placement::OverMainWindow), Image1(new PictureBox(this)), skinned(*this, *Image1)
{
    set_up_window(*this, QString(), QSize(186, 181), colours::button_face);
    set_up_picture(*Image1, skinned, QSize(186, 181));

    AnimationEffect1 = add_animation_effect(100, 6);
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (!text.isEmpty() && on_key_press) {
        const char16_t c = text.at(0).unicode();
        on_key_press(c < 256 ? static_cast<char>(c) : '?');
    }
    QWidget::keyPressEvent(event);
}

void TForm4::closeEvent(QCloseEvent* event)
{
    // The handler runs before the event is accepted, so the window is still on screen while it
    // fades.
    if (on_close)
        on_close();
    event->accept();
}

} // namespace quiltmark
