// Truncated MOD and XM files are recognised; complete ones, real ones and
// other data are not.
#include "musiclib/module_check.h"
#include "tests/support/module_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Feeds module_is_truncated with modules from the test writer, whole, cut short or padded, and
// with bytes that are no module. The check takes a pointer and a size, so a cut is made by passing
// a smaller size over the full buffer. Data that does not announce itself as a module must give
// false, however short it is. The last test reads installed game music through read_all and skips
// itself when there is none.
std::vector<std::uint8_t> read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ModuleCheck, CompleteWrittenModulesPass)
{
    for (const auto& bytes : {write_mod(tone_module(10)), write_xm(tone_module(10)), write_mod(backward_jump_module()),
                              write_xm(backward_jump_module())})
        EXPECT_FALSE(module_is_truncated(bytes.data(), bytes.size()));
}

TEST(ModuleCheck, EveryCutThroughTheDataIsFound)
{
    const std::vector<std::uint8_t> mod = write_mod(backward_jump_module());
    // The four-byte tag at 1080 ends at 1084, so from here on the data can be known as a MOD. The
    // loop stops one byte short of the complete module.
    for (std::size_t cut = 1084; cut < mod.size(); ++cut)
        ASSERT_TRUE(module_is_truncated(mod.data(), cut)) << "MOD cut at " << cut;
    const std::vector<std::uint8_t> xm = write_xm(backward_jump_module());
    // The XM signature text fills the first 17 bytes; a shorter cut could not be told from other
    // data.
    for (std::size_t cut = 17; cut < xm.size(); ++cut)
        ASSERT_TRUE(module_is_truncated(xm.data(), cut)) << "XM cut at " << cut;
}

TEST(ModuleCheck, ExtraBytesAfterTheModuleAreFine)
{
    std::vector<std::uint8_t> xm = write_xm(tone_module(10));
    xm.resize(xm.size() + 100, 0);
    EXPECT_FALSE(module_is_truncated(xm.data(), xm.size()));
}

TEST(ModuleCheck, MoreChannelTagsAreRead)
{
    // An "8CHN" module needs twice the pattern data of an "M.K." one.
    std::vector<std::uint8_t> mod = write_mod(tone_module(10));
    const std::size_t mk_size = mod.size();
    std::copy_n("8CHN", 4, mod.begin() + 1080);
    EXPECT_TRUE(module_is_truncated(mod.data(), mk_size));
    // One pattern of 64 rows takes 64 x 4 x 4 = 1024 bytes with four channels and 2048 with eight,
    // so 1024 more complete it. Ten channels need 2560, which leaves the last check 512 short.
    mod.resize(mk_size + 1024);
    EXPECT_FALSE(module_is_truncated(mod.data(), mod.size()));
    std::copy_n("10CH", 4, mod.begin() + 1080);
    EXPECT_TRUE(module_is_truncated(mod.data(), mod.size()));
}

TEST(ModuleCheck, OtherDataIsLeftToLibopenmpt)
{
    const std::vector<std::uint8_t> text(3000, 'a');
    EXPECT_FALSE(module_is_truncated(text.data(), text.size()));
    EXPECT_FALSE(module_is_truncated(nullptr, 0));
    EXPECT_FALSE(module_is_truncated(text.data(), 0));
}

TEST(ModuleCheck, RealModulesPass)
{
    int checked = 0;
    for (const char* folder : {"/usr/share/games/heroes/mod", "/usr/share/games/circuslinux/data/music"}) {
        std::error_code ec;
        // With an error code passed in, a missing folder gives an empty loop instead of an
        // exception.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::vector<std::uint8_t> bytes = read_all(entry.path().string());
            EXPECT_FALSE(module_is_truncated(bytes.data(), bytes.size())) << entry.path();
            ++checked;
        }
    }
    if (checked == 0)
        GTEST_SKIP() << "the packages heroes-sound-tracks and circuslinux-data are not installed";
}

} // namespace
