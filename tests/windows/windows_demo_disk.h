#pragma once
// The Windows demo disk under Wine, as the tests of tests/e2e use the Linux one
// (demo_fixture.h): made by quiltmark-pack --windows from the demo content with
// the Windows build, started beside its Files/ and NFO, driven with the real
// pointer and keys. Started once for the suite and kept running from one test to
// the next (a Wine start is dearer than a Linux one); the suite's end closes it
// through its quit button and the goodbye window.
#include "tests/e2e/demo_fixture.h"
#include "tests/e2e/desktop_helper.h"

#include <memory>

class WindowsDemoDiskTest : public DemoDiskTest {
protected:
    bool windows() const override { return true; }
    bool keep_running() const override { return true; }

    // Under a window manager, as on a listener's desktop.
    static void SetUpTestSuite()
    {
        DemoDiskTest::SetUpTestSuite();
        if (x_available() && !window_manager_)
            window_manager_ = DesktopHelper::openbox();
    }
    static void TearDownTestSuite()
    {
        DemoDiskTest::TearDownTestSuite();
        window_manager_.reset();
    }

private:
    static inline std::unique_ptr<DesktopHelper> window_manager_;
};
