#include "platform/screen_lines.h"

#include <QGuiApplication>

#include <windows.h>

namespace quiltmark {

struct ScreenLines::Private {
    HDC dc = nullptr; // the whole screen's
    HPEN pen = nullptr;
    HGDIOBJ previous_pen = nullptr;
    int previous_mix = 0;
    QRect screen;
};

ScreenLines::ScreenLines()
{
    if (!supported())
        return;
    HDC dc = GetDC(nullptr);
    if (!dc)
        return;
    // A one-pixel pen; R2_NOT inverts the destination whatever the pen's colour.
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
    if (!pen) {
        ReleaseDC(nullptr, dc);
        return;
    }
    auto* p = new Private;
    p->dc = dc;
    p->pen = pen;
    p->previous_pen = SelectObject(dc, pen);
    p->previous_mix = SetROP2(dc, R2_NOT);
    p->screen = QRect(GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
        GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    d_ = p;
}

ScreenLines::~ScreenLines()
{
    if (!d_)
        return;
    GdiFlush();
    SetROP2(d_->dc, d_->previous_mix);
    SelectObject(d_->dc, d_->previous_pen);
    DeleteObject(d_->pen);
    ReleaseDC(nullptr, d_->dc);
    delete d_;
}

bool ScreenLines::available() const { return d_ != nullptr; }

bool ScreenLines::supported()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && QGuiApplication::platformName() == QLatin1String("windows");
}

void ScreenLines::invert(const std::vector<QPolygon>& polylines)
{
    if (!d_)
        return;
    std::vector<POINT> points;
    for (const QPolygon& line : polylines) {
        if (line.size() < 2)
            continue;
        points.clear();
        points.reserve(static_cast<std::size_t>(line.size()) + 1);
        for (const QPoint& p : line)
            points.push_back(POINT{p.x(), p.y()});
        // GDI leaves out the last point of a polyline, which the previous corners
        // do not: an open line gets a one-pixel step more, which draws exactly it.
        if (line.first() != line.last())
            points.push_back(POINT{line.last().x() + 1, line.last().y()});
        Polyline(d_->dc, points.data(), static_cast<int>(points.size()));
    }
}

void ScreenLines::sync()
{
    if (d_)
        GdiFlush();
}

QRect ScreenLines::screen_rect() const { return d_ ? d_->screen : QRect(); }

} // namespace quiltmark
