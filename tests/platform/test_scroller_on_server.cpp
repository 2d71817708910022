// The scroller inside a window on a real X server draws its moves on the server's
// side; what the window shows must stay what a full drawing of the frame shows,
// also after an exposure, and a widget over the scroller must keep its pixels.
#include "controls/scrolling_text.h"
#include "tests/support/scroller_frame.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace quiltmark;

namespace {

const QString kText = QStringLiteral("Electric Dream by Tnk  ~  from the game Heroes  ~  press nfo for the credits");

// What the server shows in `rect` of `window` (RGB32); null when unreadable.
QImage shown_in(unsigned long window, const QRect& rect)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    QImage shown;
    if (XImage* image = XGetImage(display, window, rect.x(), rect.y(), static_cast<unsigned>(rect.width()),
            static_cast<unsigned>(rect.height()), AllPlanes, ZPixmap)) {
        shown = QImage(rect.size(), QImage::Format_RGB32);
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x)
                shown.setPixel(x, y, static_cast<QRgb>(XGetPixel(image, x, y)) | 0xFF000000u);
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return shown;
}

// The largest difference of a colour channel between two pictures of one size.
int largest_difference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

// Counts the paint events a widget gets.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A frameless window with the scroller where the main window has it, moving fast.
struct ScrollerWindow {
    QWidget window{nullptr, Qt::Window | Qt::FramelessWindowHint};
    ScrollingText* scroller = new ScrollingText(&window);
    PaintCounter counter;

    explicit ScrollerWindow(const QString& text = kText)
    {
        window.setGeometry(100, 100, 300, 60);
        set_up_like_the_main_window(*scroller, text);
        scroller->move(15, 20);
        scroller->setEdgeFadeWidth(scroller->width() / 2);
        scroller->setScrollOffset(150);
        scroller->setRunning(false);
        scroller->installEventFilter(&counter);
    }
    // Shows the window and lets the text move `pixels` pixels, then stops it.
    bool show_and_move(int pixels)
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        QTest::qWait(50); // the first paints
        counter.paints = 0;
        const int until = scroller->scrollOffset() + pixels;
        scroller->setSpeed(2);
        scroller->setRunning(true);
        const bool moved = QTest::qWaitFor([&] { return scroller->scrollOffset() >= until; }, 10000);
        scroller->setRunning(false);
        QTest::qWait(30);
        return moved;
    }
    QImage shown(const QRect& rect) const { return shown_in(window.winId(), rect); }
    QImage scroller_shown() const { return shown(scroller->geometry()); }
};

} // namespace

TEST(ScrollerOnServer, MovesWithoutRepaintingAndShowsAFullDrawingOfEachFrame)
{
    if (!QCoreApplication::instance())
        GTEST_SKIP() << "no X server (DISPLAY is unset)";
    ScrollerWindow w;
    ASSERT_TRUE(w.show_and_move(120));
    EXPECT_EQ(w.counter.paints, 0) << "the moves went through Qt's repaint";
    // The server's blend may round a channel differently from Qt's by one.
    EXPECT_LE(largest_difference(w.scroller_shown(), full_scroller_frame(*w.scroller)), 1)
        << "offset " << w.scroller->scrollOffset();

    // An exposure shows the current frame, not what Qt painted last.
    QWidget cover(nullptr, Qt::Window | Qt::FramelessWindowHint);
    cover.setGeometry(w.window.geometry());
    cover.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
    cover.hide();
    QTest::qWait(100);
    EXPECT_LE(largest_difference(w.scroller_shown(), full_scroller_frame(*w.scroller)), 1);
}

TEST(ScrollerOnServer, AWidgetOverTheScrollerKeepsItsPixels)
{
    if (!QCoreApplication::instance())
        GTEST_SKIP() << "no X server (DISPLAY is unset)";
    ScrollerWindow w;
    auto* over = new QWidget(&w.window); // made later, so stacked above
    over->setGeometry(200, 15, 40, 30);
    QPalette palette = over->palette();
    palette.setColor(QPalette::Window, Qt::red);
    over->setPalette(palette);
    over->setAutoFillBackground(true);
    ASSERT_TRUE(w.show_and_move(120));
    EXPECT_GT(w.counter.paints, 0) << "the moves should have gone through Qt's repaint";
    const QImage shown = w.shown(over->geometry());
    ASSERT_FALSE(shown.isNull());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_EQ(QColor(shown.pixel(x, y)), QColor(Qt::red)) << x << "," << y;
    // Left of it, the scroller shows its frame.
    const QRect left(w.scroller->x(), w.scroller->y(), over->x() - w.scroller->x(), w.scroller->height());
    EXPECT_EQ(w.shown(left), full_scroller_frame(*w.scroller).copy(0, 0, left.width(), left.height()));
}

// A text wider than the server takes a picture (32767 pixels) moves through Qt's
// repaint and still shows whole.
TEST(ScrollerOnServer, ATextTooLongForTheServerIsRepaintedAsEver)
{
    if (!QCoreApplication::instance())
        GTEST_SKIP() << "no X server (DISPLAY is unset)";
    ScrollerWindow w(kText.repeated(500));
    ASSERT_GT(QFontMetrics(w.scroller->font()).horizontalAdvance(w.scroller->text()), 32767);
    ASSERT_TRUE(w.show_and_move(60));
    EXPECT_GT(w.counter.paints, 0);
    EXPECT_EQ(w.scroller_shown(), full_scroller_frame(*w.scroller)) << "offset " << w.scroller->scrollOffset();
}
