/*
 * Draws one base picture of a window and derives its three looks from copies of it. The base is
 * built from the back forwards: cloth, panels, then decorations and text. Each copy then gets the
 * state of any area that covers most of the window, and after that its buttons. One outline shape
 * is handed to the cloth, the state drawing and the mask, so that all three follow the same edge.
 */
#include "tools/make_skins/windows.h"

#include "tools/make_skins/buttons.h"
#include "tools/make_skins/cloth.h"
#include "tools/make_skins/outline.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <random>
#include <vector>

namespace quiltmark {

namespace {

// The size is set in pixels, not points, so the text does not change with the resolution of the
// paint device.
QFont font_of(const QString& family, int points, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixels_for_points(points));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// The fabrics of the buttons, for the decorations to use the same cloth.
std::vector<QColor> fabrics(const ButtonLook& buttons)
{
    std::vector<QColor> list;
    // Keeps the first occurrence of each colour, in the order of the map. The search is linear,
    // which is enough for a handful of buttons.
    for (const auto& [id, colour] : buttons.fabric_for)
        if (std::find(list.begin(), list.end(), colour) == list.end())
            list.push_back(colour);
    // The list must not be empty: the callers take indexes modulo its size.
    if (list.empty())
        list.push_back(buttons.fabric);
    return list;
}

// A block of quilt squares, each cut diagonally into two fabrics, with seams.
void paint_patches(QPainter& p, const Look& look, const ButtonLook& buttons, const QRect& block)
{
    if (block.isEmpty())
        return;
    const std::vector<QColor> cloth = fabrics(buttons);
    // Squares aim at 19 pixels but divide the block evenly: a width of 100 gives 5 columns of 20
    // pixels. At least one column and one row keep the divisions below valid.
    const int cols = std::max(1, static_cast<int>(std::lround(block.width() / 19.0)));
    const int rows = std::max(1, static_cast<int>(std::lround(block.height() / 19.0)));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    paint_panel(p, look, block, look.panel_fill);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Each cell is computed from the block's corner rather than from its neighbour, so
            // fractions do not add up and the last cell ends at the block's edge.
            const QRectF cell(block.left() + block.width() * c / qreal(cols),
                block.top() + block.height() * r / qreal(rows), block.width() / qreal(cols),
                block.height() / qreal(rows));
            // The two index formulas can meet on one fabric: with three fabrics, row 0 and column
            // 2 give index 2 for both. The different shade values below are then what keeps the
            // triangles apart.
            const QColor a = cloth[(r * 3 + c) % cloth.size()];
            const QColor b = cloth[(r + c * 2 + 1) % cloth.size()];
            QPainterPath upper;
            // Every other cell is cut along the other diagonal, so the cuts of neighbouring cells
            // meet in a zigzag.
            const bool flip = (r + c) % 2;
            upper.moveTo(cell.topLeft());
            upper.lineTo(flip ? cell.bottomLeft() : cell.topRight());
            upper.lineTo(flip ? cell.topRight() : cell.bottomRight());
            upper.closeSubpath();
            // The lower fabric fills the whole cell first, so the smoothed diagonal blends into it
            // and not into the panel.
            p.fillRect(cell, shade(b, 85));
            p.fillPath(upper, shade(a, 105));
            QPen seam(QColor(look.seam.red(), look.seam.green(), look.seam.blue(), 150), 0.9);
            seam.setDashPattern({2.0, 1.6});
            p.setPen(seam);
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell.adjusted(2, 2, -2, -2));
            p.setPen(QPen(look.rim, 1.0));
            p.drawRect(cell);
        }
    }
    p.restore();
}

// Bars of a level meter, in the ink colour, made of segments.
void paint_meter(QPainter& p, const Look& look, const QRect& block)
{
    if (block.isEmpty())
        return;
    paint_panel(p, look, block, look.panel_fill);
    // The seed comes from the recipe, so drawing the same recipe again gives the same bars.
    std::minstd_rand random(look.seed + 7);
    std::uniform_int_distribution<int> level(25, 100);
    // About 7 pixels a bar: a width of 50 gives 7 bars of 7.14 pixels, and a block narrower than 7
    // still gets one.
    const int bars = std::max(1, block.width() / 7);
    const qreal bar_w = block.width() / qreal(bars);
    p.save();
    for (int i = 0; i < bars; ++i) {
        const int percent = level(random);
        // Segments are 2 pixels high with a gap of 1, placed from the bottom up.
        for (int y = block.bottom() - 2; y > block.top() + 1; y -= 3) {
            // Compares by multiplying instead of dividing. In a block 30 high at 50 percent, the
            // segments 2, 5, 8, 11 and 14 pixels above the bottom are lit, the one at 17 is not.
            const bool lit = (block.bottom() - y) * 100 < percent * block.height();
            QColor c = lit ? look.ink : shade(look.ink, 22);
            // Lit segments in the top fifth take the glow colour.
            if (lit && (block.bottom() - y) * 100 > 80 * block.height())
                c = look.glow;
            p.fillRect(QRectF(block.left() + i * bar_w + 1, y - 1, bar_w - 2, 2), c);
        }
    }
    p.restore();
}

// The y of the item is the baseline; its x is the left end, or the middle if centred. The
// painter's font and pen stay changed afterwards.
void paint_text(QPainter& p, const TextItem& t, const QString& fallback_font, const QColor& colour, bool centred,
    bool bold, qreal spacing)
{
    QFont f = font_of(t.font.isEmpty() ? fallback_font : t.font, t.size, bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    p.setFont(f);
    const QFontMetricsF m(f);
    // Measured after the letter spacing is set, so that spaced text is still centred by its real
    // width.
    const qreal width = m.horizontalAdvance(t.text);
    const qreal x = centred ? t.at.x() - width / 2 : t.at.x();
    // The shadow, one pixel right and down, goes first so that the text covers it.
    p.setPen(QColor(0, 0, 0, 150));
    p.drawText(QPointF(x + 1, t.at.y() + 1), t.text);
    p.setPen(colour);
    p.drawText(QPointF(x, t.at.y()), t.text);
}

// Thin rules with a diamond at their inner end, left and right of the title label.
void paint_title_rules(QPainter& p, const Look& look, const GeneralPlaces& g, int width)
{
    if (g.title_text.isEmpty() || g.title_font.isEmpty() || g.title_size <= 0)
        return;
    const QFont f = font_of(g.title_font, g.title_size);
    const QFontMetricsF m(f);
    const qreal half = m.horizontalAdvance(g.title_text) / 2;
    // The title's y is its top, so the rule is moved down by part of the ascent: with an ascent of
    // 20 it lies 13.4 pixels below the top.
    const qreal y = g.title_centre.y() + m.ascent() * 0.62 + 1;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int side : {-1, 1}) {
        const qreal inner = g.title_centre.x() + side * (half + 12);
        // The outer end stays 60 pixels away from the edge of a window whose title is in the
        // middle. With width 400 and half 60 the rule runs from 72 to 108 pixels off the centre;
        // with half 120 only from 132 to 140, which is under 12 and skipped.
        const qreal outer = g.title_centre.x() + side * std::min<qreal>(half + 48, width / 2.0 - 60);
        if ((outer - inner) * side < 12)
            continue;
        QLinearGradient fade(QPointF(inner, y), QPointF(outer, y));
        QColor c = look.seam;
        fade.setColorAt(0, c);
        // Fading to the same colour with alpha 0, not to another colour, keeps the tint constant
        // along the rule.
        c.setAlpha(0);
        fade.setColorAt(1, c);
        p.setPen(QPen(QBrush(fade), 1.0));
        p.drawLine(QPointF(inner, y), QPointF(outer, y));
        QPainterPath diamond;
        diamond.moveTo(inner - 3 * side, y);
        diamond.lineTo(inner, y - 3);
        diamond.lineTo(inner + 3 * side, y);
        diamond.lineTo(inner, y + 3);
        diamond.closeSubpath();
        p.fillPath(diamond, look.seam);
    }
    p.restore();
}

void paint_brand(QPainter& p, const Recipe& recipe, const Decorations& d)
{
    if (!d.has_brand)
        return;
    // A copy, because the four-patch moves the text to the right.
    TextItem t = d.brand;
    if (recipe.buttons.style == ButtonStyle::patch) {
        // A tiny four-patch in front of the name.
        const std::vector<QColor> cloth = fabrics(recipe.buttons);
        // The squares are 5 pixels apart and 4 wide, which leaves a gap of 1. The top is 9 pixels
        // above the baseline, so the lower row ends just above it, and the name starts 15 pixels
        // further right.
        const int s = 5;
        const int top = t.at.y() - 2 * s + 1;
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRect(t.at.x() + (i % 2) * s, top + (i / 2) * s, s - 1, s - 1), cloth[i % cloth.size()]);
        t.at.rx() += 2 * s + 5;
    }
    paint_text(p, t, recipe.look.font, recipe.look.ink_dim, false, true, 1.5);
}

// True for more than half of the window's pixels: in 400 x 300, an area of 300 x 200 is exactly
// half and does not count, 300 x 201 does. The 64-bit products cannot overflow for int sizes of
// real pictures.
bool covers_window(const QRect& area, const QSize& size)
{
    return qint64(area.width()) * area.height() * 2 > qint64(size.width()) * size.height();
}

// Lit and pressed looks of a hot area that is (nearly) the whole window.
void paint_whole_window_state(
    QImage& picture, const Recipe& recipe, const Decorations& d, const OutlineShape& shape, ButtonState state)
{
    // The normal look is the base picture itself.
    if (state == ButtonState::up)
        return;
    const Look& look = recipe.look;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (state == ButtonState::down)
        p.fillPath(outline_path(shape, 2), QColor(0, 0, 0, 70));
    QPen seam(look.glow, 1.6);
    if (look.seam_style == SeamStyle::dashed)
        seam.setDashPattern({3.0, 2.2});
    p.setPen(seam);
    p.drawPath(outline_path(shape, look.seam_inset));
    // The hint belongs to the lit look alone and goes away while the area is pressed.
    if (!d.hint.isEmpty() && state == ButtonState::on) {
        TextItem t;
        t.text = d.hint;
        t.size = 7;
        t.at = QPoint(shape.size.width() / 2, d.hint_y + 3);
        paint_text(p, t, look.font, look.glow, true, false, 1.0);
    }
}

} // namespace

// Places come from the skin's files and styles from the recipe. The base is finished before the
// looks are made, so the three differ only in what the hot areas add.
SkinPictures draw_window(WindowKind kind, const Recipe& recipe, const SkinFileSpec& skin, const GeneralPlaces& g)
{
    const Decorations& d = kind == WindowKind::main ? recipe.main : kind == WindowKind::nfo ? recipe.nfo : recipe.exit;
    const Look& look = recipe.look;
    OutlineShape shape;
    shape.kind = look.outline;
    shape.corner = look.corner;
    shape.size = d.size;
    shape.has_tab = d.has_tab;
    shape.tab_left = d.tab_left;
    shape.tab_width = d.tab_width;
    shape.tab_height = d.tab_height;

    // A new QImage has undefined pixels and everything else is drawn over the cloth, so the cloth
    // comes first.
    QImage base(d.size, QImage::Format_RGB32);
    paint_cloth(base, look, shape);
    {
        // The inner scope ends this painter before the base is copied.
        QPainter p(&base);
        p.setRenderHint(QPainter::TextAntialiasing);
        // An invalid colour means the settings name no usable one; the recipe's panel colour then
        // stands in.
        const QColor under_scroller = g.scroller_background.isValid() ? g.scroller_background : look.panel_fill;
        if (kind == WindowKind::main) {
            paint_panel(p, look, g.list, look.panel_fill);
            paint_panel(p, look, g.scroller, under_scroller);
            paint_panel(p, look, g.position_bar, under_scroller);
            paint_title_rules(p, look, g, d.size.width());
        } else if (kind == WindowKind::nfo) {
            paint_panel(p, look, g.nfo_text, g.nfo_background.isValid() ? g.nfo_background : look.panel_fill);
        }
        // These calls serve all three window kinds: an empty block, or a brand that is not set,
        // draws nothing.
        paint_patches(p, look, recipe.buttons, d.patches);
        paint_meter(p, look, d.meter);
        paint_brand(p, recipe, d);
        for (const TextItem& caption : d.captions)
            paint_text(p, caption, look.font, look.ink_dim, true, true, 1.5);
        for (const TextItem& line : d.lines) {
            // Only the y of a line is used; its x is replaced by the middle of the window.
            TextItem t = line;
            QFont f = font_of(t.font.isEmpty() ? look.title_font : t.font, t.size);
            const QFontMetricsF m(f);
            // Centre y given: the baseline goes half the cap height below it.
            t.at = QPoint(d.size.width() / 2, line.at.y() + static_cast<int>(m.capHeight() / 2));
            paint_text(p, t, look.title_font, look.ink, true, false, 0.5);
        }
    }

    SkinPictures out;
    const ButtonState states[] = {ButtonState::up, ButtonState::on, ButtonState::down};
    QImage* targets[] = {&out.up, &out.on, &out.down};
    for (int i = 0; i < 3; ++i) {
        QImage picture = base.copy();
        // Areas covering the window need a pass of their own before the buttons. Their pressed
        // look darkens the whole outline and would tint buttons already drawn. The function also
        // opens its own painter, and a picture can have only one active painter at a time.
        for (const HotAreaSpec& area : skin.areas)
            if (covers_window(area.rect, d.size))
                paint_whole_window_state(picture, recipe, d, shape, states[i]);
        QPainter p(&picture);
        for (const HotAreaSpec& area : skin.areas)
            if (!covers_window(area.rect, d.size))
                paint_button(p, look, recipe.buttons, area.id, area.rect, states[i]);
        // The painter must be finished before the picture is handed on.
        p.end();
        *targets[i] = picture;
    }
    out.mask = mask_from_outline(shape);
    return out;
}

} // namespace quiltmark
