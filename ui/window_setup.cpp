#include "ui/window_setup.h"

#include "controls/animation_effect.h"
#include "controls/picture_box.h"
#include "platform/fonts.h"
#include "skin/skinned_window.h"

#include <QWidget>

namespace quiltmark {

void set_up_window(QWidget& form, const QString& caption, QSize size, ColourNumber background)
{
    form.setWindowTitle(caption);
    form.resize(size);
    form.setFont(make_font(QStringLiteral("MS Sans Serif"), 8));
    QPalette p = form.palette();
    p.setColor(QPalette::Window, colour_from_number(background));
    form.setPalette(p);
    form.setAutoFillBackground(true);
}

void set_up_picture(PictureBox& image1, SkinnedWindow& skinned, QSize size)
{
    image1.setObjectName(QStringLiteral("Image1"));
    image1.setGeometry(0, 0, size.width(), size.height());
    // The hover is brought to where the press is first: a pointer that came
    // straight to a button and pressed may give no move of its own before the
    // press (right after another window closed under a press, or a fast tap).
    QObject::connect(&image1, &PictureBox::mousePressed, &image1, [&skinned](Qt::MouseButton button, int x, int y) {
        skinned.Image1MouseMove(x, y);
        skinned.Image1MouseDown(button);
    });
    QObject::connect(
        &image1, &PictureBox::mouseMoved, &image1, [&skinned](int x, int y) { skinned.Image1MouseMove(x, y); });
}

AnimationEffect* make_animation_effect(QWidget& form, int delay, int frames)
{
    auto* effect = new AnimationEffect(&form);
    effect->setObjectName(QStringLiteral("AnimationEffect1"));
    effect->animateOnShow = true;
    effect->animateOnHide = true;
    effect->delay = delay;
    effect->frames = frames;
    effect->steps = 50;
    effect->fireworkBlasts = 10;
    effect->effectType = EffectType::Random;
    return effect;
}

} // namespace quiltmark
