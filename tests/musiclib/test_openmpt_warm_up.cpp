// The library's warm-up of libopenmpt when it is loaded.
#include "musiclib/openmpt_warm_up.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <dlfcn.h>
#include <filesystem>

using namespace quiltmark;

namespace {

// libopenmpt must accept the tiny module, or the warm-up would do nothing.
TEST(OpenmptWarmUp, TheTinyModuleIsAccepted) { EXPECT_TRUE(warm_up_openmpt()); }

TEST(OpenmptWarmUp, BeginAndEndMayRepeat)
{
    begin_openmpt_warm_up();
    begin_openmpt_warm_up(); // a second begin while one runs does nothing
    end_openmpt_warm_up();
    end_openmpt_warm_up();
    begin_openmpt_warm_up();
    end_openmpt_warm_up();
}

// Unloading the library at once, while its warm-up thread may still run, waits
// for the thread and neither hangs nor crashes; a copy under another name is
// loaded afresh each time, so its start-up and unload code run every time.
TEST(OpenmptWarmUp, TheLibraryUnloadsWhileItWarmsUp)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path copy = folder.filePath(QStringLiteral("bassmod_copy.so")).toStdString();
    std::filesystem::copy_file(BASSMOD_LIBRARY_FILE, copy);
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 5; ++round) {
        void* library = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        ASSERT_NE(dlsym(library, "BASSMOD_GetVersion"), nullptr);
        EXPECT_EQ(dlclose(library), 0) << dlerror();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

} // namespace
