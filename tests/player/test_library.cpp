/*
 * The first call loads and starts the library and a function-local static keeps the answer,
 * failure included, so later calls never retry; a global test environment undoes both steps.
 */
#include "test_library.h"

#include "player/bassmod_dynamic.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class LibraryRelease : public ::testing::Environment {
public:
    void TearDown() override
    {
        // BASSMOD_Free has to run while the library is still loaded.
        if (is_music_library_loaded()) {
            BASSMOD_Free();
            unload_music_library();
        }
    }
};
[[maybe_unused]] ::testing::Environment* const library_release =
    ::testing::AddGlobalTestEnvironment(new LibraryRelease);

} // namespace

bool test_library_started()
{
    static const bool started = [] {
        const QFileInfo library(QStringLiteral(QM_BASSMOD_PATH));
        if (!load_music_library(library.absolutePath(), library.fileName()))
            return false;
        return BASSMOD_Init(-1, 44100, 32) != 0;
    }();
    return started;
}
