#pragma once
// For looking at a skin only (the preview sheets of quiltmark-make-skins): the
// main window's controls painted roughly as the player shows them, placed,
// coloured and lettered from a "generell.ini", so the picture can be judged
// together with the title, the song list, the scroller and the position bar.
// Not used for the skin pictures themselves. No errors; reentrant.
#include <QImage>
#include <QString>

namespace quiltmark {

// Paints the title, the song list (first song chosen), a scroller text and a
// position bar at 40 % onto `picture`. `settings` is the skin's generell.ini,
// `catalogue` the generell.ini holding the songs (section "MODs").
void paint_mock_controls(QImage& picture, const QString& settings, const QString& catalogue);

} // namespace quiltmark
