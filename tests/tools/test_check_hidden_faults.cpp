// Faults of real disks that pack without a sign unless the check looks for them:
// songs lost behind a gap in their numbering, a disk none of whose songs plays,
// holes the key colour cuts through a window, specks a JPEG mask leaves, and
// files the disk never reads.
#include "kit_fixture.h"
#include "tests/support/module_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The main picture keyed on magenta without a mask: the top rows and a line
// down from them are magenta (joined to the edge); inside lie two pixels within
// the key's range at (50, 60) and (51, 60), and one just below it at (52, 60).
void draw_picture_with_holes(KitCheck& k)
{
    edit_line(k.res("mainskin.ini"), "MaskBitmap=", QString());
    QFile::remove(k.res("main_mask.bmp"));
    QImage picture(picture_size(k.res("main_up.bmp")), QImage::Format_RGB888);
    picture.fill(QColor(90, 90, 90));
    const QColor key(255, 0, 255);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < 3; ++y)
            picture.setPixelColor(x, y, key);
    for (int y = 0; y < 80; ++y)
        picture.setPixelColor(100, y, key);
    picture.setPixelColor(50, 60, key);
    picture.setPixelColor(51, 60, QColor(255, 12, 255));
    picture.setPixelColor(52, 60, QColor(250, 0, 255));
    ASSERT_TRUE(picture.save(k.res("main_up.bmp"), "BMP"));
}

// A mask of the pictures' size: white around a black inside, with a grey
// (250, 250, 250) band between them.
QImage mask_with_white_edge(QSize size)
{
    QImage mask(size, QImage::Format_RGB888);
    mask.fill(Qt::white);
    QPainter painter(&mask);
    painter.fillRect(QRect(QPoint(0, 0), size).adjusted(20, 20, -20, -20), QColor(250, 250, 250));
    painter.fillRect(QRect(QPoint(0, 0), size).adjusted(24, 24, -24, -24), Qt::black);
    return mask;
}

// Replaces the main window's mask.
void use_mask(KitCheck& k, const QString& name, const char* format)
{
    QFile::remove(k.res("main_mask.bmp"));
    ASSERT_TRUE(mask_with_white_edge(picture_size(k.res("main_up.bmp"))).save(k.res(name), format, 40));
    edit_line(k.res("mainskin.ini"), "MaskBitmap=", "MaskBitmap=" + name);
}

} // namespace

TEST_F(KitCheck, CheckNamesTheFaultsThatPackedSilently)
{
    struct Case {
        const char* fault;
        std::function<void(KitCheck&)> make;
        int code;
        QStringList findings; // the start of each line expected, in order
    };
    const QString files_folder = temp.filePath("disk/Files");
    const Case cases[] = {
        {"a gap in the song numbers",
            [](KitCheck& k) { append_lines(k.res("generell.ini"), "name3=Outro\r\nfile3=end.mod\r\nname5=Bonus\r\n"); },
            0,
            {"warning: generell.ini [MODs] name2: missing, so the song list ends after song 1: song 3 \"Outro\", "
             "song 5 \"Bonus\" are not listed and never played."}},
        {"a nameless song at the gap",
            [](KitCheck& k) { append_lines(k.res("generell.ini"), "file2=two.mod\r\nname4=Four\r\n"); }, 0,
            {"warning: generell.ini [MODs] name2: missing, so the song list ends after song 1: song 2 "
             "(file2=two.mod), song 4 \"Four\" are not listed"}},
        {"a song list without a gap", [](KitCheck& k) { k.add_song(2); }, 0, {}},
        {"no song found in Files/",
            [](KitCheck& k) {
                k.add_song(2);
                QFile::remove(k.files("song1.xm"));
                QFile::remove(k.files("song2.xm"));
            },
            2,
            {"warning: generell.ini [MODs] file1: \"song1.xm\" is not in",
                "warning: generell.ini [MODs] file2: \"song2.xm\" is not in",
                "error: generell.ini [MODs]: none of the 2 song(s) can be played (2 not found in " + files_folder
                    + "): the disk starts silent"}},
        {"every song refused by the music library",
            [](KitCheck& k) {
                k.add_song(2);
                write_file(k.files("song1.xm"), QByteArray(4000, 'x'));
                QFile::remove(k.files("song2.xm"));
            },
            2,
            {"warning: generell.ini [MODs] file1: the music library refuses \"song1.xm\"",
                "warning: generell.ini [MODs] file2: \"song2.xm\" is not in",
                "error: generell.ini [MODs]: none of the 2 song(s) can be played (1 not found in " + files_folder
                    + ", 1 refused by the music library)"}},
        {"no Files/ folder", [](KitCheck& k) { QDir(k.disk("Files")).removeRecursively(); }, 2,
            {"error: generell.ini [MODs] file1: there is no folder " + files_folder + ", so no song plays"}},
        {"key-colour pixels inside the picture, without a mask", draw_picture_with_holes, 0,
            {"warning: mainskin.ini [BITMAPINFO] MouseUpBitmap: \"main_up.bmp\" has 2 pixel(s) of its top-left "
             "pixel's colour (red 255, green 0, blue 255, or up to 16 steps above) that do not touch its edge, the "
             "first at x 50, y 60: without a mask they are holes cut through the window."}},
        {"a JPEG mask", [](KitCheck& k) { use_mask(k, "main_mask.jpg", "JPG"); }, 0,
            {"warning: mainskin.ini [BITMAPINFO] MaskBitmap: \"main_mask.jpg\" has "}},
        {"a stray file beside an error: only a file of a known kind is named",
            [](KitCheck& k) {
                edit_line(k.res("mainskin.ini"), "MouseOnBitmap=", "MouseOnBitmap=main_onn.bmp");
                write_file(k.res("Thumbs.db"), QByteArray(5, 't'));
            },
            2,
            {"error: mainskin.ini [BITMAPINFO] MouseOnBitmap: \"main_onn.bmp\" not found",
                "warning: Thumbs.db: Windows' cache of picture previews that the disk never reads"}},
        {"a BMP mask with near-white pixels", [](KitCheck& k) { use_mask(k, "main_mask.bmp", "BMP"); }, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        restart();
        c.make(*this);
        const PackRun r = check();
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        const QStringList found = findings(r.err);
        ASSERT_EQ(found.size(), c.findings.size()) << r.err.toStdString();
        for (qsizetype i = 0; i < found.size(); ++i)
            EXPECT_TRUE(found.at(i).startsWith(c.findings.at(i))) << found.at(i).toStdString();
    }
}

TEST_F(KitCheck, AJpegMaskIsToldToBeSavedAsBmp)
{
    use_mask(*this, "main_mask.jpeg", "JPG");
    const QStringList found = findings(check().err);
    ASSERT_EQ(found.size(), 1);
    // Compression noise turns part of the white, and of the grey band, into
    // near-white that is not pure white.
    EXPECT_TRUE(found.first().contains(QRegularExpression(
        "\"main_mask.jpeg\" has [1-9][0-9]* near-white pixel\\(s\\) \\(240 or more in red, green and blue, but not "
        "pure white\\) that stay in the window: JPEG noise will leave specks; save the mask as BMP\\.$")))
        << found.first().toStdString();
}

TEST_F(KitCheck, PackingWarnsOfASilentDiskThatCheckRefuses)
{
    // The songs lie beside the disk: packing writes it and says it would be silent now.
    QFile::remove(files("song1.xm"));
    EXPECT_EQ(check().code, 2);
    const PackRun r = pack_disk();
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("warning: generell.ini [MODs]: none of the 1 song(s) can be played"))
        << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(disk("quiltmark")));
}

TEST_F(KitCheck, FilesTheDiskNeverReadsAreNamedWithTheirSizeAndPacked)
{
    write_file(res("main_up.bmp~"), QByteArray(7, 'b'));
    write_file(res("Thumbs.db"), QByteArray(11, 't'));
    write_file(res(".DS_Store"), QByteArray(13, 'd'));
    write_file(res("main_up.xcf"), QByteArray(17, 'x'));
    write_file(res("cover.PSD"), QByteArray(19, 'p'));
    write_file(res("notes.txt"), QByteArray(23, 'n'));
    write_file(res("Icon.png"), QByteArray(29, 'i')); // the windows' icon is read

    const PackRun r = pack_disk();
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString tail = " that the disk never reads, packed all the same (%1 bytes).";
    const QStringList expected = {
        "warning: .DS_Store: macOS's notes on the folder's view" + tail.arg(13),
        "warning: Thumbs.db: Windows' cache of picture previews" + tail.arg(11),
        "warning: cover.PSD: a Photoshop drawing" + tail.arg(19),
        "warning: main_up.bmp~: a backup copy" + tail.arg(7),
        "warning: main_up.xcf: a GIMP drawing" + tail.arg(17),
        "warning: notes.txt: a file" + tail.arg(23),
    };
    const QStringList found = findings(r.err);
    ASSERT_EQ(found.size(), expected.size()) << r.err.toStdString();
    for (qsizetype i = 0; i < found.size(); ++i)
        EXPECT_TRUE(found.at(i).startsWith(expected.at(i))) << found.at(i).toStdString();
    const PackRun listed = pack({"--list", disk("quiltmark")});
    EXPECT_TRUE(listed.out.contains("Thumbs.db") && listed.out.contains("cover.PSD")) << listed.out.toStdString();
}
