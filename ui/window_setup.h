#pragma once
// What the windows' designed settings have in common.
#include "platform/colour.h"

#include <QSize>
#include <QString>

class QWidget;

namespace quiltmark {

class AnimationEffect;
class PictureBox;
class SkinnedWindow;

// A frameless window's basics: its caption (never drawn), client size, the default
// font "MS Sans Serif" 8 pt and its background colour.
void set_up_window(QWidget& form, const QString& caption, QSize size, ColourNumber background);

// The skinned windows' picture `Image1`: it fills the designed client size, and
// its pointer movements and presses go to the window's skin engine.
void set_up_picture(PictureBox& image1, SkinnedWindow& skinned, QSize size);

// The show and hide animation of a window, both switched on, with the designed
// `delay` and `frames`, 50 steps, 10 firework blasts and a random figure.
AnimationEffect* make_animation_effect(QWidget& form, int delay, int frames);

} // namespace quiltmark
