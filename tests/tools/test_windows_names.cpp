// What Windows makes of file names and of the headers of its programs and
// libraries, as the packer reads them.
#include "tools/pack/kit_checks.h"
#include "tools/pack/windows_image.h"
#include "tools/pack/windows_names.h"
#include "windows_image_writer.h"

#include <gtest/gtest.h>

using namespace quiltmark;

// The device name cases look at the part before the first dot, without regard to letter case or to
// spaces at its end: "Nul.tar.gz" counts as NUL and "aux .txt" as AUX. A second digit makes an
// ordinary name, so COM10.mod passes while com1.mod does not.
TEST(WindowsNames, NamesWindowsCannotHoldAreToldWhy)
{
    struct Case {
        QString name;
        const char* why; // a part of the reason; empty: Windows holds the name
    } cases[] = {
        {"song1.xm", ""},
        {"Zweikraft-Ü.xm", ""},
        {"con-tribution.xm", ""},
        {"COM10.mod", ""},
        {"my song (final).mod", ""},
        {".hidden", ""},
        {"a:b.xm", "holds ':'"},
        {"why?.xm", "holds '?'"},
        {"star*.bmp", "holds '*'"},
        {"\"quoted\".xm", "holds '\"'"},
        {"<tag>.xm", "holds '<'"},
        {"x>y.xm", "holds '>'"},
        {"pipe|.xm", "holds '|'"},
        {"back\\slash.xm", "holds '\\'"},
        {"tab\there.xm", "control character (code 9)"},
        {"song.", "ends in a dot"},
        {"song.xm ", "ends in a space"},
        {"CON", "device name of Windows (CON)"},
        {"con.xm", "device name of Windows (CON)"},
        {"Nul.tar.gz", "device name of Windows (NUL)"},
        {"aux .txt", "device name of Windows (AUX)"},
        {"prn.bmp", "device name of Windows (PRN)"},
        {"com1.mod", "device name of Windows (COM1)"},
        {"LPT9", "device name of Windows (LPT9)"},
        {"lpt0.ini", "device name of Windows (LPT0)"},
        {QStringLiteral("COM\u00B9.xm"), "device name of Windows"},
        {QStringLiteral("broken\uFFFD.xm"), "no UTF-8 text"},
    };
    for (const Case& c : cases) {
        const QString problem = windows_name_problem(c.name);
        // Names that Windows holds need a branch of their own: every string contains the empty
        // one, so the check in the other branch would pass for them whatever came back.
        if (*c.why == '\0') {
            EXPECT_TRUE(problem.isEmpty()) << c.name.toStdString() << ": " << problem.toStdString();
        } else {
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.why)))
                << c.name.toStdString() << ": " << problem.toStdString();
        }
    }
}

// Keys are compared, not names: equal keys mean that Windows would take the two names for one
// file. The pair with Ü and ü shows that the folding goes beyond ASCII.
TEST(WindowsNames, NamesThatDifferOnlyInLetterCaseAreOne)
{
    EXPECT_EQ(windows_name_key("Song1.XM"), windows_name_key("song1.xm"));
    EXPECT_EQ(windows_name_key("ÜBER.mod"), windows_name_key("über.mod"));
    EXPECT_NE(windows_name_key("song1.xm"), windows_name_key("song2.xm"));
    // One letter is one letter: "ß" is not "SS" on Windows.
    EXPECT_NE(windows_name_key("straße.xm"), windows_name_key("STRASSE.xm"));
}

// A round trip: an image is written from a spec and what is read back has to match it. The 100
// bytes of padding behind the program must not disturb the reading.
TEST(WindowsImage, ReadsWhatAProgramOrLibraryIsFor)
{
    const QStringList names = music_library_entry_points();
    struct Case {
        const char* what;
        WindowsImageSpec spec;
    } cases[] = {
        {"a 64-bit library", {true, true, names, 0}},
        {"a 64-bit program", {false, true, {}, 100}},
        {"a 32-bit library", {true, false, names, 0}},
        {"a library without exports", {true, true, {}, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = read_windows_image(write_windows_image(c.spec));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->library, c.spec.library);
        EXPECT_EQ(image->x86_64, c.spec.x86_64);
        // The order of the names counts too, and a library without an export table has to give an
        // empty list, not a failure.
        EXPECT_EQ(image->exports, c.spec.exports);
    }
}

// Damage to the headers means no image at all; damage to the export table alone still gives an
// image, but with names missing.
TEST(WindowsImage, AnythingElseIsNoWindowsImageAndNothingReadsOutsideTheBytes)
{
    const QByteArray library = write_windows_image({true, true, music_library_entry_points(), 0});
    QByteArray far_header = library;
    // These four bytes hold the PE header's offset, lowest byte first. It becomes 0x7fffffff, the
    // largest signed 32-bit number, so adding even a small size to it in 32 bits would overflow.
    far_header[0x3c] = '\xff';
    far_header[0x3d] = '\xff';
    far_header[0x3e] = '\xff';
    far_header[0x3f] = '\x7f';
    struct Case {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"nothing", {}},
        {"an ELF file",
            QByteArray("\x7f"
                       "ELF")
                + QByteArray(200, '\0')},
        {"a DOS program", QByteArray("MZ") + QByteArray(200, '\0')},
        {"the PE header cut short", library.left(0x50)},
        {"the PE header beyond the end", far_header},
        {"the section table cut short", library.left(0x150)},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(read_windows_image(c.bytes).has_value()) << c.what;

    // An export table cut off or pointing elsewhere gives no names, never a crash.
    for (const qsizetype keep : {0x200, 0x220, 0x260, 0x300}) {
        // The headers end at 0x200, so every cut leaves them whole. With 23 names the name list
        // runs from 0x284 to 0x2e0 and the names begin at 0x31a: 0x220 cuts the directory just
        // before the list's address, 0x260 cuts the function addresses, and 0x300 keeps the list
        // but none of the names.
        const auto cut = read_windows_image(library.left(keep));
        ASSERT_TRUE(cut.has_value()) << keep;
        EXPECT_LT(cut->exports.size(), 23) << keep;
    }
    QByteArray elsewhere = library;
    for (int i = 0; i < 4; ++i)
        elsewhere[0x200 + 32 + i] = '\x7f'; // the name list's address
    // The list's address is now 0x7f7f7f7f, far past the only section, while the count still
    // promises 23 names.
    const auto moved = read_windows_image(elsewhere);
    ASSERT_TRUE(moved.has_value());
    EXPECT_TRUE(moved->exports.isEmpty());
}
