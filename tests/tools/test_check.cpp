// The check before packing: a starter folder with its song packs without a word;
// each mistake a release group makes is named at packing time, with its file and
// key, as an error (nothing packed, exit status 2) or a warning (packed).
#include "kit_fixture.h"
#include "tests/support/module_writer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// This is the baseline for the table below: the unchanged folder gives no finding, so a finding
// there comes from the row's own change.
TEST_F(KitCheck, AStarterFolderWithItsSongPacksWithoutAWord)
{
    const PackRun r = pack_disk();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(findings(r.err).isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("0 warning(s)")) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(disk("quiltmark")).isExecutable());
}

// Each row must give exactly one finding. Its first word, error or warning, also decides the
// expected exit status and whether a packed disk may exist. A mistake that would set off a second
// finding therefore needs a counter-measure in its row, such as an extra song beside a missing
// one.
TEST_F(KitCheck, EachMistakeIsNamedAtPackingTimeWithItsFileAndKey)
{
    using Make = std::function<void(KitCheck&)>;
    struct Case {
        const char* mistake;
        Make make;
        // Only this start is compared, so the rest of the line may be worded freely. Rows whose
        // message holds a full path build it from this test's temporary folder.
        QString finding; // the start of the one line expected
    };
    const Case cases[] = {
        {"a picture name misspelt",
            [](KitCheck& k) { edit_line(k.res("mainskin.ini"), "MouseOnBitmap=", "MouseOnBitmap=main_onn.bmp"); },
            "error: mainskin.ini [BITMAPINFO] MouseOnBitmap: \"main_onn.bmp\" not found"},
        {"a PNG picture",
            [](KitCheck& k) {
                // The PNG keeps the size of the bitmap it stands in for, so that the format is the
                // only fault and no size warning joins the error.
                save_picture(k.res("main_on.png"), picture_size(k.res("main_on.bmp")), "PNG");
                edit_line(k.res("mainskin.ini"), "MouseOnBitmap=", "MouseOnBitmap=main_on.png");
            },
            "error: mainskin.ini [BITMAPINFO] MouseOnBitmap: \"main_on.png\" cannot be read: Bitmap image is not "
            "valid"},
        {"a PNG picture saved under a bitmap's name",
            [](KitCheck& k) { save_picture(k.res("main_on.bmp"), picture_size(k.res("main_on.bmp")), "PNG"); },
            "error: mainskin.ini [BITMAPINFO] MouseOnBitmap: \"main_on.bmp\" cannot be read: " + res("main_on.bmp")
                + " is a PNG picture; save it as BMP or JPEG"},
        {"a run-length encoded picture cut short",
            [](KitCheck& k) {
                const QString on = k.res("main_on.bmp");
                // This needs ImageMagick's convert on the search path. The picture is rewritten in
                // place, and execute() gives a negative result if the program cannot be started,
                // which fails the row here.
                ASSERT_EQ(QProcess::execute("convert", {on, "-type", "Palette", "-compress", "RLE", "BMP3:" + on}), 0);
                const QByteArray bytes = read_file(on);
                // Dropping the last two bytes shortens the encoded pixel data and leaves the
                // headers at the front untouched.
                write_file(on, bytes.left(bytes.size() - 2));
            },
            "error: mainskin.ini [BITMAPINFO] MouseOnBitmap: \"main_on.bmp\" cannot be read: Bitmap image is not "
            "valid"},
        {"a hot-area line the player refuses",
            [](KitCheck& k) { edit_line(k.res("mainskin.ini"), "2=", "2=BUTTON_MIN, 318,12,twenty,17"); },
            "error: mainskin.ini [HOTAREAINFO] 2: 'twenty' is not a valid integer value"},
        {"a skin file of a sub-folder missing",
            [](KitCheck& k) {
                // The sub-folder gets the bitmaps, the main and exit skin files and the settings,
                // so that nfoskin.ini is the one skin file it lacks.
                QDir().mkpath(k.res("Amber"));
                for (const QString& name : QDir(k.res()).entryList(QDir::Files))
                    if (name.endsWith(".bmp") || name == "mainskin.ini" || name == "exitskin.ini"
                        || name == "generell.ini")
                        QFile::copy(k.res(name), k.res("Amber/" + name));
            },
            "error: Amber/nfoskin.ini: missing: choosing this skin stops at the NFO window"},
        {"the main skin file missing", [](KitCheck& k) { QFile::remove(k.res("mainskin.ini")); },
            "error: mainskin.ini: missing: the disk shows no window"},
        {"no bassmod.dll", [](KitCheck& k) { QFile::remove(k.res("bassmod.dll")); },
            "error: bassmod.dll: missing: the disk stops at once with \"Unabale to init Sound. Aborting!\""},
        {"a bassmod.dll without all 23 entry points",
            [](KitCheck& k) {
                // The library comes back under another spelling of its name. The finding must
                // quote BassMod.DLL as it stands in the folder, which shows that the search
                // ignores case.
                QFile::remove(k.res("bassmod.dll"));
                QFile::copy(QStringLiteral(FAKE_LIBRARY_NO_STOP), k.res("BassMod.DLL"));
            },
            "error: BassMod.DLL: lacks some of the 23 BASSMOD_ entry points"},
        {"generell.ini without [MODs]",
            [](KitCheck& k) {
                QByteArray text = read_file(k.res("generell.ini"));
                // Cutting from the heading to the end removes the song list alone, because [MODs]
                // is the last section.
                write_file(k.res("generell.ini"), text.left(text.indexOf("[MODs]")));
            },
            "error: generell.ini [MODs] name1: no songs"},
        {"a song missing from Files/",
            [](KitCheck& k) {
                // With song 1 as the only song, an added finding that none can be played would
                // break the rule of one finding per row.
                k.add_song(2); // the disk still plays
                QFile::remove(k.files("song1.xm"));
            },
            "warning: generell.ini [MODs] file1: \"song1.xm\" is not in"},
        {"a song the music library refuses",
            [](KitCheck& k) {
                k.add_song(2); // the disk still plays
                // The settings still say song1.xm, so this file is found only if case is ignored.
                // The finding quotes the spelling of the settings, not that of the file.
                write_file(k.files("SONG1.XM"), QByteArray(4000, 'x'));
                QFile::remove(k.files("song1.xm"));
            },
            "warning: generell.ini [MODs] file1: the music library refuses \"song1.xm\""},
        {"a mask smaller than the pictures",
            [](KitCheck& k) {
                save_picture(k.res("main_mask.bmp"), picture_size(k.res("main_up.bmp")) - QSize(8, 8), "BMP");
            },
            "warning: mainskin.ini [BITMAPINFO] MaskBitmap: the mask is"},
        {"pictures of one skin of different sizes",
            [](KitCheck& k) {
                // The height stays equal: a difference in width alone is enough for the warning.
                save_picture(k.res("main_down.bmp"), picture_size(k.res("main_up.bmp")) + QSize(10, 0), "BMP");
            },
            "warning: mainskin.ini [BITMAPINFO] MouseDownBitmap: the picture is"},
        {"a hot area outside its picture",
            [](KitCheck& k) { edit_line(k.res("mainskin.ini"), "1=", "1=BUTTON_QUIT, 1000,12,20,17"); },
            "warning: mainskin.ini [HOTAREAINFO] 1: the area (left 1000, top 12, 20 x 17) reaches outside"},
        {"a command misspelt",
            [](KitCheck& k) { edit_line(k.res("mainskin.ini"), "8=", "8=BUTTON_NXT, 216,212,36,26"); },
            "warning: mainskin.ini [HOTAREAINFO] 8: \"BUTTON_NXT\" is no command of the main window"},
        {"a [Posi] key missing", [](KitCheck& k) { edit_line(k.res("generell.ini"), "title.left=", QString()); },
            "warning: generell.ini [Posi] title.left: missing: the title keeps the place it has"},
        {"no dos_font.fon", [](KitCheck& k) { QFile::remove(k.res("dos_font.fon")); },
            "warning: dos_font.fon: missing"},
        {"an unreadable dos_font.fon", [](KitCheck& k) { write_file(k.res("dos_font.fon"), "not a font"); },
            "warning: dos_font.fon: cannot be read as a font"},
        {"no NFO", [](KitCheck& k) { QFile::remove(k.disk("Quiltmark.nfo")); },
            "warning: " + disk("Quiltmark.nfo") + ": no NFO text: the NFO window shows \"No nfo-file found!\""},
        {"a UTF-8 NFO",
            [](KitCheck& k) {
                // Removing the first NFO leaves a single one, whose name differs in case. The
                // check must still find it and quote it as spelt on disk.
                QFile::remove(k.disk("Quiltmark.nfo"));
                write_file(k.disk("quiltmark.NFO"), "\xe2\x95\x94\xe2\x95\x90 caf\xc3\xa9\r\n");
            },
            "warning: " + disk("quiltmark.NFO") + ": UTF-8 text"},
        {"generell.ini saved as UTF-16",
            [](KitCheck& k) {
                const QString text = QString::fromLatin1(read_file(k.res("generell.ini")));
                // utf16() gives the text in the machine's byte order, which matches the FF FE mark
                // on a little-endian machine. Each unit takes two bytes, hence the doubled size.
                write_file(k.res("generell.ini"),
                    QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2));
            },
            "error: generell.ini: saved as UTF-16"},
        {"a skin file marked as UTF-8 that is not",
            [](KitCheck& k) {
                // E9 opens a multi-byte sequence in UTF-8, but a line end follows it, so the text
                // is invalid despite the mark. The byte sits in a comment line, and the keys after
                // it stay as they were.
                write_file(k.res("mainskin.ini"), "\xEF\xBB\xBF; Caf\xE9\r\n" + read_file(k.res("mainskin.ini")));
            },
            "warning: mainskin.ini: begins with the UTF-8 mark but is not UTF-8"},
        {"an empty resource folder",
            [](KitCheck& k) {
                // The folder must exist but hold nothing. One finding is expected for the whole of
                // it, not one for each file it lacks.
                QDir(k.res()).removeRecursively();
                QDir().mkpath(k.res());
            },
            "error: " + res() + ": the resource folder " + res() + " is empty"},
    };
    for (const Case& c : cases) {
        // The checks below are shared by all rows, so a failure needs the row's name to be traced.
        SCOPED_TRACE(c.mistake);
        // A fresh folder keeps one row's mistake out of the next. It also removes the disk packed
        // by an earlier warning row, which would otherwise make the last check fail for an error
        // row.
        restart();
        c.make(*this);
        const PackRun r = pack_disk();
        const QStringList found = findings(r.err);
        // ASSERT leaves the test on a wrong count, so first() is not reached with an empty list.
        ASSERT_EQ(found.size(), 1) << r.err.toStdString();
        EXPECT_TRUE(found.first().startsWith(c.finding)) << r.err.toStdString();
        // A row starting "error: mainskin.ini" must end with status 2 and no disk, while one
        // starting "warning: dos_font.fon" must end with 0 and a disk.
        const bool error = c.finding.startsWith("error:");
        EXPECT_EQ(r.code, error ? 2 : 0) << r.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(disk("quiltmark")), !error);
    }
}

TEST_F(KitCheck, SettingsSavedAsUtf8WithTheMarkFindTheirSongs)
{
    QByteArray text = read_file(res("generell.ini"));
    // replace() changes nothing when the text is not found. If the starter's song line were worded
    // differently, the renamed song would no longer match file1 and the test would fail.
    text.replace("name1=My First Song", "name1=Caf\xC3\xA9");
    text.replace("file1=song1.xm", "file1=Zweikraft-\xC3\x9C.xm");
    write_file(res("generell.ini"), "\xEF\xBB\xBF" + text);
    ASSERT_TRUE(QFile::rename(files("song1.xm"), files(QStringLiteral("Zweikraft-\u00dc.xm"))));
    const PackRun r = pack_disk();
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(findings(r.err).isEmpty()) << r.err.toStdString();
}

// Three runs use the same resource folder: first as laid out, then with the songs and NFO looked
// for elsewhere, then with a key removed. The listing at the end covers all three.
TEST_F(KitCheck, CheckAloneLooksBesideTheFolderOrWhereItIsToldAndWritesNothing)
{
    PackRun r = pack({"--check", res()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(findings(r.err).isEmpty()) << r.err.toStdString();

    // Songs and NFO elsewhere: there the only song is missing, so the disk would be silent.
    QDir().mkpath(temp.filePath("elsewhere"));
    // The new folder is empty and info.txt was not made, so both are missed although the disk
    // folder still holds a song and an NFO.
    r = pack({"--check", res(), "--files", temp.filePath("elsewhere"), "--nfo", temp.filePath("elsewhere/info.txt")});
    EXPECT_EQ(r.code, 2);
    const QStringList found = findings(r.err);
    // One lost song gives two findings, its own warning and the error that 1 of 1 cannot be
    // played. That error accounts for status 2, and the absent NFO adds the third line.
    ASSERT_EQ(found.size(), 3) << r.err.toStdString();
    EXPECT_TRUE(found.at(0).contains("[MODs] file1: \"song1.xm\" is not in " + temp.filePath("elsewhere")));
    EXPECT_TRUE(
        found.at(1).startsWith("error: generell.ini [MODs]: none of the 1 song(s) can be played (1 not "
                               "found in "
            + temp.filePath("elsewhere")));
    EXPECT_TRUE(found.at(2).startsWith("warning: " + temp.filePath("elsewhere/info.txt") + ": no NFO text"));

    // An empty replacement deletes the line, so the key itself is missing, which is reported
    // differently from a key naming an absent file.
    edit_line(res("mainskin.ini"), "MouseUpBitmap=", QString());
    r = pack({"--check", res()});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("error: mainskin.ini [BITMAPINFO] MouseUpBitmap: missing.")) << r.err.toStdString();
    const QStringList after = QDir(disk()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // entryList() sorts by name unless told otherwise, so the lists can be compared directly. A
    // packed program or report left beside these three would show up here.
    EXPECT_EQ(after, QStringList({"Files", "Quiltmark.nfo", "resources"}));
}

TEST_F(KitCheck, NoCheckPacksAFolderTheCheckRefuses)
{
    QFile::remove(res("bassmod.dll"));
    // This run proves that the fault is refused by default, so the success below is owed to
    // --no-check, the only argument that differs.
    EXPECT_EQ(pack_disk().code, 2);
    const PackRun r = pack({res(), disk("quiltmark"), "--player", QStringLiteral(QUILTMARK_PLAYER), "--no-check"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The option drops the findings altogether; it does not turn errors into warnings.
    EXPECT_TRUE(findings(r.err).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(disk("quiltmark")));
}
