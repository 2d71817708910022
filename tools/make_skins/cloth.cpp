#include "tools/make_skins/cloth.h"

#include <QLinearGradient>
#include <algorithm>
#include <cmath>
#include <random>

namespace quiltmark {

int pixels_for_points(int points) { return static_cast<int>(std::lround(points * 96.0 / 72.0)); }

QColor shade(const QColor& colour, int percent)
{
    auto scale = [percent](int v) { return std::clamp(v * percent / 100, 0, 255); };
    if (percent <= 100)
        return QColor(scale(colour.red()), scale(colour.green()), scale(colour.blue()));
    // Lighter: move towards white as well, so dark colours brighten visibly.
    const int extra = percent - 100;
    auto lift = [extra](int v) { return std::clamp(v + (255 - v) * extra / 200 + v * extra / 200, 0, 255); };
    return QColor(lift(colour.red()), lift(colour.green()), lift(colour.blue()));
}

void apply_texture(QImage& picture, const QPainterPath& area, TextureKind kind, int strength, unsigned seed)
{
    if (kind == TextureKind::none || strength <= 0)
        return;
    QImage coverage(picture.size(), QImage::Format_Grayscale8);
    coverage.fill(0);
    {
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(area, Qt::white);
    }
    std::minstd_rand random(seed);
    std::uniform_int_distribution<int> noise(-strength / 3, strength / 3);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const uchar* cov = coverage.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const int n = noise(random); // drawn for every pixel, so the grain does not depend on the area
            if (cov[x] == 0)
                continue;
            int delta = n;
            if (kind == TextureKind::weave) {
                // A twill: fine diagonal ribs with a darker groove between them.
                const int t = (x + 2 * y) % 6;
                delta += t == 0 ? strength : (t == 3 ? -strength / 2 : 0);
                if ((x % 2) == 0 && (y % 2) == 0)
                    delta += strength / 4;
            } else {
                // Scan lines: every second row darker, a faint glow on the others.
                delta += (y % 2) ? -strength : strength / 4;
            }
            delta = delta * cov[x] / 255;
            const QRgb c = row[x];
            row[x] = qRgb(std::clamp(qRed(c) + delta, 0, 255), std::clamp(qGreen(c) + delta, 0, 255),
                std::clamp(qBlue(c) + delta, 0, 255));
        }
    }
}

void paint_cloth(QImage& picture, const Look& look, const OutlineShape& shape)
{
    picture.fill(look.rim);
    const QPainterPath edge = outline_path(shape, 0);
    const QPainterPath inner = outline_path(shape, 1);
    const QPainterPath body = outline_path(shape, 2);
    {
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(edge, look.rim);
        p.fillPath(inner, look.highlight);
        QLinearGradient gradient(0, 0, 0, picture.height());
        gradient.setColorAt(0, look.body_top);
        gradient.setColorAt(1, look.body_bottom);
        p.fillPath(body, gradient);
    }
    apply_texture(picture, body, look.texture, look.texture_strength, look.seed);

    if (look.seam_style == SeamStyle::none)
        return;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath seam = outline_path(shape, look.seam_inset);
    QPen pen(look.seam, look.seam_style == SeamStyle::dashed ? 1.4 : 1.0);
    if (look.seam_style == SeamStyle::dashed) {
        pen.setDashPattern({3.0, 2.2});
        pen.setCapStyle(Qt::FlatCap);
        // The thread's shadow first, so the stitches seem to sink into the cloth.
        QPen shadow = pen;
        shadow.setColor(QColor(0, 0, 0, 110));
        p.setPen(shadow);
        p.drawPath(seam.translated(0.8, 0.8));
    }
    p.setPen(pen);
    p.drawPath(seam);
}

void paint_panel(QPainter& p, const Look& look, const QRect& content, const QColor& fill)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRect frame = content.adjusted(-2, -2, 2, 2);
    // Outer ring: dark at top and left, light at bottom and right (a groove cut into the cloth).
    p.fillRect(frame, look.panel_light);
    p.fillRect(QRect(frame.left(), frame.top(), frame.width() - 1, 1), look.panel_shadow);
    p.fillRect(QRect(frame.left(), frame.top(), 1, frame.height() - 1), look.panel_shadow);
    // Inner ring: a softer shadow.
    const QRect ring = content.adjusted(-1, -1, 1, 1);
    p.fillRect(ring, shade(look.panel_fill, 60));
    p.fillRect(content, fill);
    p.restore();
}

} // namespace quiltmark
