#pragma once
// Where the windows go at their first showing.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace quiltmark {

// Top-left corner that centres a window of `size` over `owner` (screen
// coordinates): owner's left + (owner's width - width) / 2, the fraction dropped,
// top likewise; a negative result becomes 0.
QPoint centred_over(const QRect& owner, const QSize& size);

// The area of the main window (FormBase::main_window()) that the other windows
// centre over, also while it is hidden; the desktop when there is no main window.
QRect main_window_area();

// The whole desktop (the primary screen's virtual desktop) the main window centres on.
QRect desktop_area();

} // namespace quiltmark
