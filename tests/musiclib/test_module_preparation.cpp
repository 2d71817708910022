// A module read and parsed ahead is taken only by a load of the same, unchanged
// file; anything else finds nothing prepared and loads as usual.
#include "musiclib/module_preparation.h"
#include "tests/support/module_writer.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt_ext.hpp>

#include <QTemporaryDir>
#include <filesystem>
#include <functional>

using namespace quiltmark;

namespace {

// Checks that ModulePreparation hands over a module parsed ahead only when the path asked for is
// the one last prepared and the file has not changed since. The tests write real files, call begin
// with a path, may let something happen, and call take, where null means that nothing prepared
// fits. Nothing waits between begin and take, so take has to give the final answer by itself.
struct Files {
    QTemporaryDir folder;
    std::string save(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        save_file(path, bytes);
        return path;
    }
};

TEST(ModulePreparation, TheSameUnchangedFileTakesTheModuleOnce)
{
    Files files;
    const std::string song = files.save("song.xm", write_xm(tone_module(12)));
    ModulePreparation preparation;
    preparation.begin(song);
    const auto module = preparation.take(song);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->get_num_orders(), 1);
    EXPECT_GT(module->get_duration_seconds(), 0.0);
    EXPECT_EQ(preparation.take(song), nullptr) << "taken once";
}

TEST(ModulePreparation, AnythingElseFindsNothingPrepared)
{
    Files files;
    const std::string song = files.save("song.xm", write_xm(tone_module(12)));
    const std::string other = files.save("other.mod", write_mod(tone_module(8)));
    const std::string noise = files.save("noise.xm", std::vector<std::uint8_t>(4096, 0x5A));
    // Moves the write time two seconds forward without touching the content, so the time alone
    // must make the prepared module stale.
    const auto later = [](const std::string& path) {
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
    };
    struct Case {
        const char* what;
        std::string prepared;
        std::function<void(ModulePreparation&)> meanwhile;
        std::string taken;
    };
    // The first four cases prepare a valid module that must not be handed over. The last four
    // prepare a path that yields no module, where take must return null rather than throw or hang.
    const Case cases[] = {
        {"another file", song, [](ModulePreparation&) {}, other},
        {"the same name written again", song, [&](ModulePreparation&) { later(song); }, song},
        {"a newer preparation", song, [&](ModulePreparation& p) { p.begin(other); }, song},
        {"ended", song, [](ModulePreparation& p) { p.end(); }, song},
        {"no such file", "/no/such/folder/gone.xm", [](ModulePreparation&) {}, "/no/such/folder/gone.xm"},
        {"an empty file", files.save("empty.xm", {}), [](ModulePreparation&) {},
            files.folder.filePath("empty.xm").toStdString()},
        {"no module", noise, [](ModulePreparation&) {}, noise},
        {"a folder", files.folder.path().toStdString(), [](ModulePreparation&) {}, files.folder.path().toStdString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so nothing left from an earlier one can be taken.
        ModulePreparation preparation;
        preparation.begin(c.prepared);
        c.meanwhile(preparation);
        EXPECT_EQ(preparation.take(c.taken), nullptr);
    }
}

} // namespace
