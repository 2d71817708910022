// Malformed input to BASSMOD_MusicLoad: refused with 0, no crash, no music.
#include "musiclib/bassmod.h"
#include "tests/musiclib/audio_capture.h"
#include "tests/support/module_writer.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {

// Drives the BASSMOD functions with missing, damaged and badly described input and checks the
// result, the error code and that no music became playable. Each test starts from a freshly
// initialised library whose sound goes to a file in temp_, and ends by freeing it. Input goes in
// by path, mostly through save, or straight from memory. A refused load leaves earlier music in
// place, so expect_no_music holds only where nothing was loaded before or it has been freed.
class BadInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SDL picks its driver from the environment when audio is opened, so this must come before
        // BASSMOD_Init.
        use_disk_output(temp_.file("out.raw"));
        ASSERT_TRUE(BASSMOD_Init(-1, 44100, 32));
    }
    void TearDown() override { BASSMOD_Free(); }

    std::string save(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::string path = temp_.file(name);
        save_file(path, bytes);
        return path;
    }

    // Looks from outside: playing is refused, nothing is active and the position is the error
    // value. These calls may change the last error, so read the error code before calling this.
    static void expect_no_music()
    {
        EXPECT_FALSE(BASSMOD_MusicPlay());
        EXPECT_EQ(BASSMOD_MusicIsActive(), 0u);
        EXPECT_EQ(BASSMOD_MusicGetPosition(), 0xFFFFFFFFu);
    }

    // Outlives TearDown, so the library is freed before the folder holding its output is removed.
    TempFolder temp_;
};

TEST_F(BadInput, FilesThatAreNoModulesAreRefused)
{
    std::vector<std::uint8_t> text;
    for (const char c : std::string("This is a plain text file, not a module.\r\n"))
        text.push_back(static_cast<std::uint8_t>(c));
    while (text.size() < 4096)
        text.insert(text.end(), text.begin(), text.begin() + 43);
    std::vector<std::uint8_t> noise(8192);
    std::mt19937 random(1);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(random());
    // On Linux a folder can be opened for reading and only the read fails, so it needs a case of
    // its own.
    std::filesystem::create_directory(temp_.file("folder.mod"));
    const std::string module = save("tone.xm", write_xm(tone_module(10)));

    struct Case {
        const char* what;
        std::string path;
        std::uint32_t offset;
        std::uint32_t length;
        int error;
    };
    // A range that leaves the file counts as a failure to open it, while a range inside the file
    // that holds the wrong bytes is a format error: offset 1 drops the first byte of the
    // signature.
    const Case cases[] = {
        {"missing file", temp_.file("missing.mod"), 0, 0, BASSMOD_ERROR_FILE_OPEN},
        {"empty file", save("empty.xm", {}), 0, 0, BASSMOD_ERROR_FORMAT},
        {"folder", temp_.file("folder.mod"), 0, 0, BASSMOD_ERROR_FILE_OPEN},
        {"text", save("readme.mod", text), 0, 0, BASSMOD_ERROR_FORMAT},
        {"noise", save("noise.xm", noise), 0, 0, BASSMOD_ERROR_FORMAT},
        {"a shared library", BASSMOD_LIBRARY_FILE, 0, 0, BASSMOD_ERROR_FORMAT},
        {"odd characters, missing", temp_.file("\x01\xff odd ?*:<>|\\\"name\n.mod"), 0, 0, BASSMOD_ERROR_FILE_OPEN},
        {"empty path", "", 0, 0, BASSMOD_ERROR_FILE_OPEN},
        {"offset past the end", module, 100000, 0, BASSMOD_ERROR_FILE_OPEN},
        {"length past the end", module, 10, 100000, BASSMOD_ERROR_FILE_OPEN},
        {"offset inside the module", module, 1, 0, BASSMOD_ERROR_FORMAT},
    };
    // The same, with the file read and parsed ahead first: the load reports as before.
    for (const bool prepared : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (prepared ? ", prepared" : ""));
            if (prepared) {
                // Preparing returns true even for a path that is missing or holds no module; the
                // failure shows only in the load.
                EXPECT_TRUE(BASSMOD_MusicPrepare(c.path.c_str()));
            }
            EXPECT_EQ(BASSMOD_MusicLoad(0, c.path.c_str(), c.offset, c.length, 258), 0);
            EXPECT_EQ(BASSMOD_ErrorGetCode(), c.error);
            expect_no_music();
        }
    }
    // Unlike the empty path above, a null path is refused by the call itself.
    EXPECT_FALSE(BASSMOD_MusicPrepare(nullptr));
    EXPECT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_PARAMETER);
}

// A module cut anywhere loads exactly when libopenmpt itself opens what is
// left; nothing else is refused, and what loads plays. Every cut, except in a
// sanitizer build, where each load and play is many times slower: every 13th.
#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t kCutStride = 13;
#else
constexpr std::size_t kCutStride = 1;
#endif

TEST_F(BadInput, ACutModuleLoadsExactlyWhenLibopenmptOpensIt)
{
    for (const auto& [name, bytes] :
        {std::pair{"mod", write_mod(backward_jump_module())}, std::pair{"xm", write_xm(backward_jump_module())}}) {
        SCOPED_TRACE(name);
        int loaded = 0, tried = 0;
        // Starts at 1 because a memory load of length 0 is refused for its arguments, not for its
        // format.
        for (std::size_t cut = 1; cut <= bytes.size(); cut += kCutStride) {
            ++tried;
            // libopenmpt gets the same bytes directly and its verdict is the expected result, so
            // no list of cuts that should open is needed.
            bool opens = true;
            try {
                std::ostringstream log;
                openmpt::module module(bytes.data(), cut, log);
            } catch (const openmpt::exception&) {
                opens = false;
            }
            const int result = BASSMOD_MusicLoad(1, bytes.data(), 0, static_cast<std::uint32_t>(cut), 258);
            ASSERT_EQ(result != 0, opens) << "cut to " << cut << " of " << bytes.size() << " bytes";
            if (result) {
                ++loaded;
                ASSERT_TRUE(BASSMOD_MusicPlay()) << "cut to " << cut;
                // Without this, the next refused cut would leave this module loaded and
                // expect_no_music would fail.
                BASSMOD_MusicFree();
            } else {
                ASSERT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_FORMAT);
                expect_no_music();
            }
        }
        // The patterns and samples are well behind the headers: many cuts open.
        EXPECT_GT(loaded, tried / 2);
    }
}

TEST_F(BadInput, BadArgumentsAreRefused)
{
    const std::vector<std::uint8_t> bytes = write_xm(tone_module(10));
    EXPECT_EQ(BASSMOD_MusicLoad(0, nullptr, 0, 0, 0), 0);
    EXPECT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_PARAMETER);
    EXPECT_EQ(BASSMOD_MusicLoad(1, bytes.data(), 0, 0, 0), 0); // memory needs a length
    EXPECT_EQ(BASSMOD_ErrorGetCode(), BASSMOD_ERROR_PARAMETER);
    expect_no_music();
}

TEST_F(BadInput, AFailedLoadKeepsTheMusicLoadedBefore)
{
    const std::string module = save("tone.xm", write_xm(tone_module(10)));
    ASSERT_TRUE(BASSMOD_MusicLoad(0, module.c_str(), 0, 0, 0));
    EXPECT_FALSE(BASSMOD_MusicLoad(0, temp_.file("missing.xm").c_str(), 0, 0, 0));
    // Still the first module, with its single order.
    EXPECT_EQ(BASSMOD_MusicGetLength(0), 1u);
    EXPECT_TRUE(BASSMOD_MusicPlay());
}

TEST_F(BadInput, ValidModulesLoadFromOddNamesOffsetsAndBackslashPaths)
{
    const std::vector<std::uint8_t> bytes = write_xm(tone_module(10));
    // Odd characters in the name are just bytes of the name.
    const std::string odd = save("odd name \xc3\xa4\xc3\xb6 #%&'()[]{}$ \\ \"x\"\n.xm", bytes);
    EXPECT_TRUE(BASSMOD_MusicLoad(0, odd.c_str(), 0, 0, 0)) << BASSMOD_ErrorGetCode();

    // A module inside a bigger file, found by offset and length.
    std::vector<std::uint8_t> wrapped(100 + bytes.size() + 50, 0xCD);
    // The module fills bytes 100 to 100 + size - 1, with different filler before and after, so a
    // wrong offset would not start at its signature.
    std::fill_n(wrapped.begin(), 100, 0xAB);
    std::copy(bytes.begin(), bytes.end(), wrapped.begin() + 100);
    const std::string inside = save("wrapped.bin", wrapped);
    EXPECT_TRUE(BASSMOD_MusicLoad(0, inside.c_str(), 100, static_cast<std::uint32_t>(bytes.size()), 0))
        << BASSMOD_ErrorGetCode();
    // The offset applies to memory too: the pointer is to the start of the wrapper, not to the
    // module.
    EXPECT_TRUE(BASSMOD_MusicLoad(1, wrapped.data(), 100, static_cast<std::uint32_t>(bytes.size()), 0));

    // "Files\name" relative to the working folder, as the player writes it.
    std::filesystem::create_directory(temp_.file("Files"));
    save("Files/song.xm", bytes);
    // The working folder belongs to the whole process and is restored below. The load uses EXPECT,
    // not ASSERT, so that a failure does not skip the restoring.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(temp_.path());
    EXPECT_TRUE(BASSMOD_MusicLoad(0, "Files\\song.xm", 0, 0, 0)) << BASSMOD_ErrorGetCode();
    std::filesystem::current_path(previous);
}

} // namespace
