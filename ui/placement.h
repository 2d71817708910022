#pragma once
// Where the windows go at their first showing.
#include <QPoint>
#include <QRect>
#include <QSize>

// Top-left corner that centres a window of `size` over `owner` (screen
// coordinates): owner's left + (owner's width - width) / 2, the fraction dropped,
// top likewise; a negative result becomes 0.
QPoint centred_over(const QRect& owner, const QSize& size);
