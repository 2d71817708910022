// Names that Windows cannot hold, or that are one file there: a warning of every
// check (one folder makes both disks), and an error of the Windows disk's where
// the disk could not unpack itself or a song would stay silent.
#include "kit_fixture.h"
#include "packer_layout.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The finding that names `start`, error or warning; empty when there is none.
QString finding_of(const PackRun& r, const QString& start)
{
    // Taking the sections from 1 on drops only the severity: "warning: notes.: its name" becomes
    // "notes.: its name", later colons kept. The first match wins, so `start` must be long enough
    // to be unmistakable.
    for (const QString& line : findings(r.err))
        if (line.section(": ", 1).startsWith(start))
            return line;
    return QString();
}

} // namespace

// Each case puts one mistake into a fresh folder and runs three commands on it: the Linux pack,
// the Windows pack and the Windows check. The Linux pack must succeed with a warning;
// `windows_error` says whether the Windows runs refuse the same folder.
TEST_F(KitCheck, NamesWindowsCannotHoldAreWarningsAndErrorsOfTheWindowsDisk)
{
    // This copy of the packer lies outside the fixture's folder, so restart() leaves it alone and
    // one serves all cases.
    PackerLayout layout;
    layout.add_windows_build();
    using Make = std::function<void(KitCheck&)>;
    struct Case {
        const char* mistake;
        Make make;
        QString finding;    // its start after "error: " or "warning: "
        bool windows_error; // an error of the Windows disk; else a warning of both
    };
    // QFile::copy never overwrites, so names that differ only in case need a file system that
    // tells them apart. A failed ASSERT leaves only this lambda; the case still runs on.
    const auto copy = [](const QString& from, const QString& to) { ASSERT_TRUE(QFile::copy(from, to)); };
    const Case cases[] = {
        {"a picture whose name holds a colon", [](KitCheck& k) { write_file(k.res("logo:big.bmp"), "BM"); },
            "logo:big.bmp: its name holds ':', which Windows does not allow in a file name, so the Windows disk", true},
        {"a file that ends in a dot", [](KitCheck& k) { write_file(k.res("notes."), "x"); },
            "notes.: its name ends in a dot, which Windows drops from a file name, so the Windows disk", true},
        {"a device name with an extension", [](KitCheck& k) { write_file(k.res("Aux.ini"), "x"); },
            "Aux.ini: its name is a device name of Windows (AUX)", true},
        {"two pictures whose names differ in letter case",
            [&](KitCheck& k) { copy(k.res("main_up.bmp"), k.res("Main_Up.bmp")); },
            "Main_Up.bmp: \"Main_Up.bmp\" and \"main_up.bmp\" differ only in letter case: on Windows they are one "
            "file",
            true},
        {"a song whose file name holds a question mark",
            [&](KitCheck& k) {
                // The song exists under its new name too, so Linux finds it and the name itself is
                // what gets reported.
                edit_line(k.res("generell.ini"), "file1=", "file1=why?.xm");
                copy(k.files("song1.xm"), k.files("why?.xm"));
            },
            "generell.ini [MODs] file1: \"why?.xm\" holds '?', which Windows does not allow in a file name, so no "
            "file on Windows has that name and song \"My First Song\" stays silent on the Windows disk",
            true},
        {"a song in a folder that ends in a space",
            [&](KitCheck& k) {
                // The C++ escape leaves one backslash in the INI, the folder separator there: the
                // song lies at "old /song1.xm" in Files/.
                edit_line(k.res("generell.ini"), "file1=", "file1=old \\song1.xm");
                QDir().mkpath(k.files("old "));
                copy(k.files("song1.xm"), k.files("old /song1.xm"));
            },
            "generell.ini [MODs] file1: \"old \" ends in a space", true},
        {"two songs whose files differ only in letter case",
            [&](KitCheck& k) {
                // add_song must come first, since edit_line replaces the file2= line it wrote.
                // Songs 1 and 2 then name song1.xm and SONG1.XM, two files here and one on
                // Windows.
                k.add_song(2);
                edit_line(k.res("generell.ini"), "file2=", "file2=SONG1.XM");
                copy(k.files("song1.xm"), k.files("SONG1.XM"));
            },
            "Files/SONG1.XM: \"SONG1.XM\" and \"song1.xm\" differ only in letter case: on Windows they are one "
            "file, so a copy of the disk's folder there keeps only one of them, and song \"My First Song\" (file1) "
            "and song \"Song 2\" (file2) may play the wrong module or none",
            true},
        {"a file in Files/ no song names, whose name holds a pipe",
            [&](KitCheck& k) { copy(k.files("song1.xm"), k.files("a|b.xm")); },
            "Files/a|b.xm: its name holds '|', which Windows does not allow in a file name, so it cannot be "
            "copied to Windows",
            false},
        {"files no song names that differ only in letter case",
            [&](KitCheck& k) {
                // Neither name appears in [MODs], so no song is at stake and the Windows disk is
                // still written.
                copy(k.files("song1.xm"), k.files("extra.xm"));
                copy(k.files("song1.xm"), k.files("EXTRA.xm"));
            },
            "Files/EXTRA.xm: \"EXTRA.xm\" and \"extra.xm\" differ only in letter case", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mistake);
        // Clears the last case's mistake and its packed disks, which the exists checks below would
        // otherwise take for this run's.
        restart();
        c.make(*this);
        // Findings on Files/ carry the full path, those on resources/ only the name. disk() just
        // joins text, so it can prefix a whole finding.
        const QString start = c.finding.startsWith("Files/") ? disk(c.finding) : c.finding;

        const PackRun linux = pack_disk();
        EXPECT_EQ(linux.code, 0) << linux.err.toStdString();
        EXPECT_TRUE(finding_of(linux, start).startsWith("warning: ")) << linux.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(disk("quiltmark")));

        const PackRun windows = layout.run({"--windows", res(), disk("quiltmark.exe")});
        EXPECT_EQ(windows.code, c.windows_error ? 2 : 0) << windows.err.toStdString();
        EXPECT_TRUE(finding_of(windows, start).startsWith(c.windows_error ? "error: " : "warning: "))
            << windows.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(disk("quiltmark.exe")), !c.windows_error);
        // --check --windows finds what packing the Windows disk finds.
        const PackRun check = layout.run({"--check", "--windows", res()});
        EXPECT_EQ(check.code, c.windows_error ? 2 : 0) << check.err.toStdString();
        // Compares whole lines, severity and the text after `start` included.
        EXPECT_EQ(finding_of(check, start), finding_of(windows, start));
    }
}

// The three disks have names of their own and lie beside resources/, so the runs need no restart
// between them.
TEST_F(KitCheck, ADiskNamedForTheOtherSystemIsAWarning)
{
    PackerLayout layout;
    layout.add_windows_build();
    PackRun r = pack({res(), disk("quiltmark.exe"), "--player", QStringLiteral(QUILTMARK_PLAYER)});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(
        finding_of(r, disk("quiltmark.exe") + ": a Linux disk named like a Windows program").startsWith("warning: "))
        << r.err.toStdString();

    r = layout.run({"--windows", res(), disk("quiltmark")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(
        finding_of(r, disk("quiltmark") + ": the Windows disk's name does not end in \".exe\"").startsWith("warning: "))
        << r.err.toStdString();

    // The extension counts in any letter case, so .EXE gives no finding at all.
    r = layout.run({"--windows", res(), disk("Quiltmark.EXE")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(findings(r.err).isEmpty()) << r.err.toStdString();
}
