/*
 * Every load goes through start(), once per process or again on a switch, and a global test
 * environment releases whichever library is loaded at the end.
 */
#include "tests/support/test_library.h"

#include "musicbinding/bassmod_dynamic.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

class LibraryRelease : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (is_music_library_loaded()) {
            BASSMOD_Free();
            unload_music_library();
        }
    }
};
[[maybe_unused]] ::testing::Environment* const library_release =
    ::testing::AddGlobalTestEnvironment(new LibraryRelease);

} // namespace

namespace {

bool start(const QString& path)
{
    const QFileInfo library(path);
    if (!load_music_library(library.absolutePath(), library.fileName()))
        return false;
    return BASSMOD_Init(-1, 44100, 32) != 0;
}

} // namespace

bool test_library_started()
{
    // The static runs start() on the first call alone. A failure is remembered too, and a later
    // switch_test_library() does not change the answer.
    static const bool started = start(QStringLiteral(QM_BASSMOD_PATH));
    return started;
}

bool switch_test_library(const QString& path)
{
    if (is_music_library_loaded()) {
        BASSMOD_Free();
        unload_music_library();
    }
    return start(path);
}
