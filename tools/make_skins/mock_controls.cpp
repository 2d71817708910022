/*
 * Paints a rough likeness of the player's live controls over a copy of the main window's normal
 * picture, for the fourth view of a preview sheet. Small readers turn the settings' Font, Color
 * and Posi sections into fonts, colours and pixel positions, and one painter then draws title,
 * song list, scroller and bar in turn. Pen and font carry over between these steps, so each sets
 * its own before drawing text.
 */
#include "tools/make_skins/mock_controls.h"

#include "tools/make_skins/cloth.h"

#include "platform/colour.h"
#include "platform/ini_file.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace quiltmark {

namespace {

QFont font_from(const IniFile& ini, const QString& key)
{
    QFont f(ini.read_string(QStringLiteral("Font"), key, QStringLiteral("DejaVu Sans")));
    // The size is in points, under the font's key plus " size"; without it, 8 points become 11
    // pixels. Setting pixels keeps the lettering independent of the screen resolution Qt assumes.
    f.setPixelSize(pixels_for_points(ini.read_integer(QStringLiteral("Font"), key + QStringLiteral(" size"), 8)));
    return f;
}

QColor colour(const IniFile& ini, const QString& key)
{
    return colour_from_number(ini.read_integer(QStringLiteral("Color"), key, 0));
}

// A missing position counts as 0, so a list without a height shows no rows.
int posi(const IniFile& ini, const QString& key) { return ini.read_integer(QStringLiteral("Posi"), key, 0); }

} // namespace

void paint_mock_controls(QImage& picture, const QString& settings, const QString& catalogue)
{
    const IniFile ini = IniFile::load(settings);
    const IniFile songs = IniFile::load(catalogue);
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Title: centred on title.left.
    const QFont title_font = font_from(ini, QStringLiteral("title"));
    const QString title = ini.read_string(QStringLiteral("NFO"), QStringLiteral("title"), QStringLiteral("title"));
    const QFontMetrics tm(title_font);
    p.setFont(title_font);
    p.setPen(colour(ini, QStringLiteral("title")));
    // drawText wants the baseline, hence the added ascent: top 10 with an ascent of 9 draws at 19.
    p.drawText(posi(ini, QStringLiteral("title.left")) - tm.horizontalAdvance(title) / 2,
        posi(ini, QStringLiteral("title.top")) + tm.ascent(), title);

    // Song list: centred rows of 19 pixels, dot leaders, the first row chosen.
    const QRect list(posi(ini, QStringLiteral("listbox1.left")), posi(ini, QStringLiteral("listbox1.top")),
        posi(ini, QStringLiteral("listbox1.width")), posi(ini, QStringLiteral("listbox1.height")));
    // The first empty name ends the count: with name1, name2 and name4 only two songs are found.
    int count = 0;
    while (!songs.read_string(QStringLiteral("MODs"), QStringLiteral("name%1").arg(count + 1), QString()).isEmpty())
        ++count;
    const int top = list.top() + (list.height() - count * 17) / 2 + 2;
    const QFont list_font = font_from(ini, QStringLiteral("modlist"));
    const QFontMetrics lm(list_font);
    p.setFont(list_font);
    // Only whole rows are drawn: a list 100 pixels high takes at most five (95 pixels).
    for (int i = 0; i < count && (i + 1) * 19 <= list.height(); ++i) {
        const QString name = songs.read_string(QStringLiteral("MODs"), QStringLiteral("name%1").arg(i + 1), QString());
        const QString author =
            songs.read_string(QStringLiteral("MODs"), QStringLiteral("author%1").arg(i + 1), QString());
        QString leader = name + QStringLiteral("..");
        // Stops when one more dot would leave 10 pixels or less free; a pair already too wide
        // keeps its two dots.
        while (lm.horizontalAdvance(leader + author + QLatin1Char('.')) + 10 < list.width())
            leader += QLatin1Char('.');
        const QRect row(list.left() + 2, top + i * 19, list.width() - 4, 19);
        if (i == 0)
            p.fillRect(row, colour(ini, QStringLiteral("modlist select")));
        p.setPen(colour(ini, QStringLiteral("modlist")));
        p.drawText(row.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, leader + author);
    }

    // Scroller and position bar.
    const QRect scroller(posi(ini, QStringLiteral("scroller.left")), posi(ini, QStringLiteral("scroller.top")),
        posi(ini, QStringLiteral("scroller.width")), posi(ini, QStringLiteral("scroller.height")));
    p.fillRect(scroller, colour(ini, QStringLiteral("scroller background")));
    p.setFont(font_from(ini, QStringLiteral("scroller")));
    p.setPen(colour(ini, QStringLiteral("scroller")));
    p.setClipRect(scroller);
    p.drawText(scroller.adjusted(40, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
        songs.read_string(QStringLiteral("MODs"), QStringLiteral("scroller1"), QString()));
    // Without this, parts of the bar outside the scroller would be clipped away.
    p.setClipping(false);
    const QRect bar(posi(ini, QStringLiteral("ProgressBar.left")), posi(ini, QStringLiteral("ProgressBar.top")),
        posi(ini, QStringLiteral("ProgressBar.width")), posi(ini, QStringLiteral("ProgressBar.height")));
    p.fillRect(bar, Qt::black);
    const QRect inner = bar.adjusted(1, 1, -1, -1);
    p.fillRect(inner, colour(ini, QStringLiteral("scroller background")));
    // The gradient spans the whole bar but only two fifths are filled, so the fill ends about four
    // fifths of the way from posbar1 to posbar2.
    QLinearGradient g(inner.topLeft(), inner.topRight());
    g.setColorAt(0, colour(ini, QStringLiteral("posbar1")));
    g.setColorAt(0.5, colour(ini, QStringLiteral("posbar2")));
    g.setColorAt(1, colour(ini, QStringLiteral("posbar3")));
    p.fillRect(QRect(inner.left(), inner.top(), inner.width() * 2 / 5, inner.height()), g);
}

} // namespace quiltmark
