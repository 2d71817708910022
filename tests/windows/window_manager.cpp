// The Windows disk's tests run under a window manager, as on a listener's
// desktop: openbox, started once for the test program (when none runs yet).
#include "tests/e2e/desktop_helper.h"
#include "tests/e2e/harness.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class WindowManager : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (x_available())
            openbox_ = DesktopHelper::openbox();
    }
    void TearDown() override { openbox_.reset(); }

private:
    std::unique_ptr<DesktopHelper> openbox_;
};

[[maybe_unused]] ::testing::Environment* const kWindowManager = ::testing::AddGlobalTestEnvironment(new WindowManager);

} // namespace
