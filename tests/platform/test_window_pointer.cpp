// The pointer position a window saw itself (what native Wayland gives instead of
// a position on the screen): taken from the pointer events of the window's native
// window, whichever child is under the pointer, and kept across a new native window.
#include "platform/window_pointer.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

constexpr QPoint kOutside(-1, -1);

void send_to_native_window(QWidget& window, QEvent::Type type, QPoint at)
{
    QMouseEvent event(type, at, window.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.windowHandle(), &event);
}

} // namespace

TEST(WindowPointer, FollowsWhatTheWindowItselfSaw)
{
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.resize(120, 80);
    auto* child = new QWidget(&window);
    child->setGeometry(10, 10, 50, 50);
    follow_pointer_over(window);
    follow_pointer_over(window); // a second call adds no second follower
    EXPECT_EQ(window.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(), 2);
    EXPECT_EQ(pointer_seen_by(window), kOutside); // nothing seen yet

    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    const struct {
        const char* what;
        std::function<void()> event;
        QPoint expected;
    } steps[] = {
        {"move over the child",
            [&] {
                send_to_native_window(window, QEvent::MouseMove, {20, 30});
            },
            {20, 30}},
        {"press",
            [&] {
                send_to_native_window(window, QEvent::MouseButtonPress, {90, 70});
            },
            {90, 70}},
        {"release",
            [&] {
                send_to_native_window(window, QEvent::MouseButtonRelease, {91, 71});
            },
            {91, 71}},
        {"leave",
            [&] {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(window.windowHandle(), &leave);
            },
            kOutside},
        {"enter",
            [&] {
                QEnterEvent enter(QPointF(5, 6), QPointF(5, 6), window.mapToGlobal(QPointF(5, 6)));
                QCoreApplication::sendEvent(window.windowHandle(), &enter);
            },
            {5, 6}},
    };
    for (const auto& step : steps) {
        step.event();
        EXPECT_EQ(pointer_seen_by(window), step.expected) << step.what;
    }

    // A new native window (made a child and a window again): followed from then
    // on, nothing seen yet.
    QWidget holder;
    window.setParent(&holder);
    ASSERT_EQ(window.windowHandle(), nullptr);
    window.setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    EXPECT_EQ(pointer_seen_by(window), kOutside);
    send_to_native_window(window, QEvent::MouseMove, {40, 50});
    EXPECT_EQ(pointer_seen_by(window), QPoint(40, 50));
}

TEST(WindowPointer, GlobalPositionKnownEverywhereButWayland)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_TRUE(global_pointer_position_known());
}
