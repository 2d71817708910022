#pragma once
// What the scroller must show at its current place: one frame drawn in full, the
// background, then the text as a coverage mask with every column tinted in its
// edge fade colour. Header only; needs an application object.
#include "controls/scrolling_text.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

inline QImage full_scroller_frame(const quiltmark::ScrollingText& s)
{
    using namespace quiltmark;
    const int w = s.width(), h = s.height();
    const QColor background = colour_from_number(s.backgroundColor());
    const QColor text_colour = colour_from_number(s.fontColor());
    QImage frame(w, h, QImage::Format_ARGB32_Premultiplied);
    frame.fill(background);
    QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setFont(s.font());
        p.setPen(Qt::white);
        const QFontMetrics metrics(s.font(), &s);
        const int text_width = metrics.horizontalAdvance(s.text());
        const int top = (h - metrics.height()) / 2;
        p.drawText(
            scrolling_text_left(s.scrollOffset(), text_width, w, s.textDirection()), top + metrics.ascent(), s.text());
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        for (int x = 0; x < w; ++x)
            p.fillRect(x, 0, 1, h, edge_fade_colour(x, w, s.edgeFadeWidth(), background, text_colour));
    }
    QPainter(&frame).drawImage(0, 0, layer);
    return frame.convertToFormat(QImage::Format_RGB32);
}

// The scroller set up as the main window has it: its size, font, colours, fade
// and direction.
inline void set_up_like_the_main_window(quiltmark::ScrollingText& s, const QString& text)
{
    using namespace quiltmark;
    s.resize(265, 18);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11); // smoothed, as on screen
    s.setFont(font);
    s.setBackgroundColor(5121539);
    s.setFontColor(16777215);
    s.setEdgeFadeWidth(100);
    s.setTextDirection(TextDirection::RightToLeft);
    s.setText(text);
}
