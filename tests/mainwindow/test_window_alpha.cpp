// The opacity routines: percent to alpha, the window's opacity, the gate.
#include "fading_fixture.h"

#include "platform/system_info.h"

#include <QWidget>

using namespace quiltmark;

TEST_F(FadingTest, PercentBecomesAlphaRoundedDown)
{
    // The expected values are percent * 255 / 100 with the fraction dropped. 50 gives 127.5 and 90
    // gives 229.5, so these two rows would fail if the result were rounded to the nearest number.
    const std::vector<std::pair<int, int>> cases = {{0, 0}, {4, 10}, {50, 127}, {88, 224}, {90, 229}, {100, 255}};
    QWidget window;
    for (const auto& [percent, alpha] : cases) {
        EXPECT_EQ(alpha_for_percent(percent), alpha) << percent;
        set_window_alpha(window, percent);
        // Qt keeps a window's opacity in 8 bits: exactly the alpha, nothing lost.
        EXPECT_EQ(qRound(window.windowOpacity() * 255), alpha) << percent;
        EXPECT_EQ(recorded.back().alpha, alpha) << percent;
    }
}

TEST_F(FadingTest, ClearMakesTheWindowOpaqueAgain)
{
    QWidget window;
    window.show();
    set_window_alpha(window, 40);
    EXPECT_LT(window.windowOpacity(), 1.0);
    clear_window_alpha(window);
    EXPECT_EQ(window.windowOpacity(), 1.0);
    // 40 percent is alpha 102. Clearing is recorded as -1, which keeps it distinct from setting a
    // full alpha of 255.
    EXPECT_EQ(alphas_of(&window), (std::vector<int>{102, -1}));
}

TEST_F(FadingTest, AChildWidgetIsRecordedAndLeftAlone)
{
    QWidget window;
    auto* child = new QWidget(&window);
    set_window_alpha(*child, 50);
    EXPECT_EQ(alphas_of(child), std::vector<int>{127});
    EXPECT_EQ(window.windowOpacity(), 1.0);
}

TEST_F(FadingTest, NothingHappensWhereWindowsCannotBeTranslucent)
{
    set_translucency_available_override(0);
    QWidget window;
    set_window_alpha(window, 50);
    EXPECT_EQ(window.windowOpacity(), 1.0);
    set_translucency_available_override(1);
    // This set gets through and lowers the opacity. The gate is then closed again, so the clear
    // does nothing: the window stays translucent and 127 remains its single record.
    set_window_alpha(window, 50);
    set_translucency_available_override(0);
    clear_window_alpha(window);
    EXPECT_LT(window.windowOpacity(), 1.0);
    EXPECT_EQ(alphas_of(&window), std::vector<int>{127});
}
