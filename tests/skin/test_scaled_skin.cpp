// A skinned window on a scaled screen (the scale this run was started with,
// QT_SCALE_FACTOR; the build runs it at 1, 1.25, 1.5, 2 and 3): each picture pixel
// is a square of the whole factor of device pixels, the window holds the scaled
// picture and its mask covers the scaled shape, and a hot area answers to the
// pointer on its own device pixels, also for a skin whose size does not divide
// evenly at the scale.
#include "skinned_window_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <cmath>

using namespace quiltmark;

namespace {

constexpr QSize kOddSize(61, 41);
const QRect kArea(10, 5, 20, 10);

// A picture whose every pixel differs from its neighbours (magenta down the left
// column, the key colour cut away).
QRgb patterned(int x, int y)
{
    if (x == 0)
        return 0xFFFF00FF;
    return qRgb(40 + x * 3, 30 + y * 5, (x + y) % 2 ? 200 : 90);
}

void send_move(QWidget& target, QPointF at)
{
    const QPointF global = target.mapToGlobal(at);
    QMouseEvent move(QEvent::MouseMove, at, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
}

} // namespace

class ScaledSkin : public SkinnedWindowTest {
protected:
    void SetUp() override
    {
        write_pictures(kOddSize);
        QImage up(kOddSize, QImage::Format_RGB32);
        for (int y = 0; y < up.height(); ++y)
            for (int x = 0; x < up.width(); ++x)
                up.setPixel(x, y, patterned(x, y));
        write_file(file(QStringLiteral("up.bmp")), write_bmp(up));
        skinned.loadskin(write_skin(QStringLiteral("Count=1\r\n1=BUTTON_NEXT,10,5,20,10")));
        // As the windows wire their picture (ui/window_setup.h).
        QObject::connect(
            image1, &PictureBox::mouseMoved, image1, [this](int x, int y) { skinned.Image1MouseMove(x, y); });
        window.show();
        ratio = window.devicePixelRatioF();
        factor = skinned.scale().factor();
    }
    // The window as the screen shows it, in device pixels.
    QImage device_pixels() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    double ratio = 1;
    int factor = 1;
};

TEST_F(ScaledSkin, TheFactorIsTheScaleOrTheNextWholeNumberUp)
{
    EXPECT_EQ(factor, static_cast<int>(std::ceil(ratio)));
    EXPECT_EQ(skinned.scale().one_to_one(), ratio == std::floor(ratio));
    EXPECT_EQ(image1->scale(), skinned.scale());
}

// Inside the shape (the key column is cut away).
TEST_F(ScaledSkin, EachPicturePixelIsASquareOfTheFactor)
{
    const QImage shown = device_pixels();
    ASSERT_GE(shown.width(), kOddSize.width() * factor);
    ASSERT_GE(shown.height(), kOddSize.height() * factor);
    int wrong = 0;
    for (int y = 0; y < kOddSize.height() * factor; ++y)
        for (int x = factor; x < kOddSize.width() * factor; ++x)
            if (shown.pixel(x, y) != patterned(x / factor, y / factor) && ++wrong <= 5)
                ADD_FAILURE() << "device pixel " << x << "," << y << " of picture pixel " << x / factor << ","
                              << y / factor;
    EXPECT_EQ(wrong, 0);
}

// The window is the smallest that holds the scaled picture; what Qt's rounding
// makes of its mask holds the shape's device pixels (the native shape cuts it
// exactly), and at a whole scale the mask is the shape itself.
TEST_F(ScaledSkin, TheWindowHoldsTheScaledPictureAndItsMaskTheShape)
{
    const QSize device = kOddSize * factor;
    EXPECT_EQ(window.size(), image1->size());
    EXPECT_GE(std::lround(window.width() * ratio), device.width());
    EXPECT_GE(std::lround(window.height() * ratio), device.height());
    EXPECT_LT((window.width() - 1) * ratio, device.width());
    EXPECT_LT((window.height() - 1) * ratio, device.height());

    const QRegion shape(1, 0, kOddSize.width() - 1, kOddSize.height()); // the key column cut away
    if (ratio == std::floor(ratio)) {
        EXPECT_TRUE((window.mask() ^ shape).isEmpty());
        return;
    }
    QRegion masked; // the device pixels Qt's rounding of the mask gives
    for (const QRect& rect : window.mask()) {
        const int left = static_cast<int>(std::lround(rect.x() * ratio));
        const int top = static_cast<int>(std::lround(rect.y() * ratio));
        masked += QRect(QPoint(left, top),
            QPoint(static_cast<int>(std::lround((rect.x() + rect.width()) * ratio)) - 1,
                static_cast<int>(std::lround((rect.y() + rect.height()) * ratio)) - 1));
    }
    const QRegion scaled_shape(factor, 0, (kOddSize.width() - 1) * factor, kOddSize.height() * factor);
    EXPECT_TRUE((scaled_shape - masked).isEmpty());
}

// Along a row through the area: the pointer on each device pixel lights the area
// exactly when that pixel's picture pixel passes the strict test, and the lit
// look covers the area's own device pixels, its left column and top row too.
TEST_F(ScaledSkin, TheAreaAnswersToThePointerOnItsOwnDevicePixels)
{
    const int y_device = (kArea.top() + 3) * factor;
    for (int x_device = 0; x_device < kOddSize.width() * factor; ++x_device) {
        send_move(*image1, QPointF(x_device, y_device) / ratio);
        const int x = x_device / factor;
        const bool inside = x > kArea.left() && x < kArea.left() + kArea.width();
        ASSERT_EQ(skinned.skin.hovered_area, inside ? 1 : -1) << "device pixel " << x_device;
    }
    send_move(*image1, QPointF((kArea.left() + 1) * factor, y_device) / ratio);
    ASSERT_EQ(skinned.skin.hovered_area, 1);
    const QImage shown = device_pixels();
    const QRect lit(kArea.topLeft() * factor, kArea.size() * factor);
    int wrong = 0;
    for (int y = 0; y < kOddSize.height() * factor; ++y)
        for (int x = factor; x < kOddSize.width() * factor; ++x) {
            const QRgb expected = lit.contains(x, y) ? (kOn | 0xFF000000u) : patterned(x / factor, y / factor);
            if (shown.pixel(x, y) != expected && ++wrong <= 5)
                ADD_FAILURE() << "device pixel " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
}
