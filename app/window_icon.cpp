#include "app/window_icon.h"

#include "player/process_state.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace quiltmark {

namespace {
constexpr int kLargestIcon = 256;
}

QImage quiltmark_icon(int size)
{
    // Four by four patches in the demo skin's warm colours, with a dark seam
    // between them and round the edge, so the shape reads at 16 pixels too.
    static constexpr std::array<QRgb, 4> kPatches = {
        qRgb(0xE8, 0xA3, 0x3D), qRgb(0x8C, 0x3B, 0x2E), qRgb(0xF2, 0xD4, 0x8F), qRgb(0x3E, 0x6B, 0x73)};
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal seam = qMax<qreal>(1.0, size / 16.0);
    const qreal patch = (size - seam) / 4.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x18, 0x14));
    painter.drawRoundedRect(QRectF(0, 0, size, size), seam * 2, seam * 2);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            painter.setBrush(QColor(kPatches[static_cast<std::size_t>((row + column * 3) % 4)]));
            painter.drawRect(QRectF(seam + column * patch, seam + row * patch, patch - seam, patch - seam));
        }
    painter.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

void set_window_icon(const QString& disk_icon)
{
    QImageReader reader(disk_icon, "png");
    QImage picture = reader.read();
    process_state().disk_icon = picture.isNull() ? QString() : disk_icon;
    if (!picture.isNull()) {
        // The window system keeps the icon in a window property, which X limits
        // in size; a taskbar never shows more than this.
        if (picture.width() > kLargestIcon || picture.height() > kLargestIcon)
            picture = picture.scaled(kLargestIcon, kLargestIcon, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(picture)));
        return;
    }
    QIcon own;
    for (int size : {16, 32, 48, 64})
        own.addPixmap(QPixmap::fromImage(quiltmark_icon(size)));
    QGuiApplication::setWindowIcon(own);
}

} // namespace quiltmark
