#include "platform/colour.h"

#include <QGuiApplication>
#include <QPalette>

namespace quiltmark {

namespace {

QPalette current_palette()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette() : QPalette();
}

// Windows system colour indices and the palette roles that stand for them here.
QColor system_colour(std::uint32_t index)
{
    const QPalette p = current_palette();
    switch (index) {
    case 0:
        return p.color(QPalette::Window); // scroll bar
    case 1:
        return p.color(QPalette::Dark); // desktop background
    case 2:
        return p.color(QPalette::Highlight); // active caption
    case 3:
        return p.color(QPalette::Mid); // inactive caption
    case 4:
        return p.color(QPalette::Window); // menu
    case 5:
        return p.color(QPalette::Base); // window
    case 6:
        return p.color(QPalette::Shadow); // window frame
    case 7:
        return p.color(QPalette::WindowText); // menu text
    case 8:
        return p.color(QPalette::Text); // window text
    case 9:
        return p.color(QPalette::HighlightedText); // caption text
    case 10:
        return p.color(QPalette::Window); // active border
    case 11:
        return p.color(QPalette::Window); // inactive border
    case 12:
        return p.color(QPalette::Mid); // application workspace
    case 13:
        return p.color(QPalette::Highlight); // highlight
    case 14:
        return p.color(QPalette::HighlightedText); // highlighted text
    case 15:
        return p.color(QPalette::Button); // button face
    case 16:
        return p.color(QPalette::Dark); // button shadow
    case 17:
        return p.color(QPalette::PlaceholderText); // grey text
    case 18:
        return p.color(QPalette::ButtonText); // button text
    case 19:
        return p.color(QPalette::Disabled, QPalette::WindowText); // inactive caption text
    case 20:
        return p.color(QPalette::Light); // button highlight
    case 21:
        return p.color(QPalette::Shadow); // 3-D dark shadow
    case 22:
        return p.color(QPalette::Midlight); // 3-D light
    case 23:
        return p.color(QPalette::ToolTipText); // info text
    case 24:
        return p.color(QPalette::ToolTipBase); // info background
    default:
        return QColor(Qt::black);
    }
}

} // namespace

QColor colour_from_number(ColourNumber number)
{
    const auto bits = static_cast<std::uint32_t>(number);
    if (number < 0)
        return system_colour(bits & 0xFFu);
    return QColor(
        static_cast<int>(bits & 0xFFu), static_cast<int>((bits >> 8) & 0xFFu), static_cast<int>((bits >> 16) & 0xFFu));
}

ColourNumber colour_number_of(const QColor& colour)
{
    const QRgb rgb = colour.rgb();
    return static_cast<ColourNumber>(static_cast<std::uint32_t>(qRed(rgb))
        | (static_cast<std::uint32_t>(qGreen(rgb)) << 8) | (static_cast<std::uint32_t>(qBlue(rgb)) << 16));
}

} // namespace quiltmark
