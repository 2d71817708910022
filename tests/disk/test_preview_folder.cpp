// The previewed folder: its name from the environment, the fingerprint that sees
// a skin maker's saves, and the copy into a resource folder.
#include "disk/preview_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quiltmark;

namespace {

// Tests how a previewed folder is found, watched and copied, on real files in a temporary folder.
// A small laid-out folder is the common start: one group changes it in a single way and expects
// another fingerprint, and others copy it and look at the result. The stillness cases need no
// files, as they feed made-up fingerprints and times to the object that decides when saving has
// stopped. The last test sets the environment variable that names the folder, and puts it back.
void write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test is marked failed but goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a text of its own, so a missing copy is not taken for an
    // empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A small resource folder: a picture, a skin sub-folder, a hidden file.
void lay_out(const QString& folder)
{
    // 202 bytes in all; the cases below that keep the size write the same number with another
    // filler.
    write(folder + "/up.bmp", QByteArray("BM") + QByteArray(200, '\x11'));
    write(folder + "/generell.ini", "[NFO]\r\ntitle=Disk\r\n");
    write(folder + "/Amber/mainskin.ini", "[BITMAPINFO]\r\n");
    write(folder + "/.hidden", "h");
}

struct Change {
    const char* what;
    std::function<void(const QString& folder)> make;
};

// GoogleTest finds this by the argument's namespace and prints the case's words instead of the
// struct's raw bytes.
void PrintTo(const Change& c, std::ostream* out) { *out << c.what; }

const Change kChanges[] = {
    {"a picture rewritten in place, same size",
        [](const QString& f) {
            write(f + "/up.bmp", QByteArray("BM") + QByteArray(200, '\x22'));
            // Two writes within one tick of the file system's clock share a time.
            QFile(f + "/up.bmp")
                .setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        }},
    {"a file saved by rename, same size and time",
        [](const QString& f) {
            write(f + "/up.bmp.tmp", QByteArray("BM") + QByteArray(200, '\x33'));
            QFile(f + "/up.bmp.tmp")
                .setFileTime(QFileInfo(f + "/up.bmp").lastModified(), QFileDevice::FileModificationTime);
            // The POSIX call replaces an existing target in one step, as many editors save;
            // QFile::rename() would refuse because up.bmp is already there.
            ASSERT_EQ(::rename(QFile::encodeName(f + "/up.bmp.tmp").constData(),
                          QFile::encodeName(f + "/up.bmp").constData()),
                0);
        }},
    {"a file in a skin folder grown",
        [](const QString& f) { write(f + "/Amber/mainskin.ini", "[BITMAPINFO]\r\nx=1\r\n"); }},
    {"a file added in a skin folder", [](const QString& f) { write(f + "/Amber/up.bmp", "BM"); }},
    {"a file removed", [](const QString& f) { QFile::remove(f + "/.hidden"); }},
    {"a folder added", [](const QString& f) { QDir(f).mkdir("Blue"); }},
};

class FingerprintChange : public ::testing::TestWithParam<Change> { };

TEST_P(FingerprintChange, ShowsInTheFingerprint)
{
    QTemporaryDir temp;
    const QString folder = temp.filePath("resources");
    lay_out(folder);
    const QByteArray before = folder_fingerprint(folder);
    ASSERT_FALSE(before.isEmpty());
    // Without this check a fingerprint that differed on each call would pass every case.
    EXPECT_EQ(folder_fingerprint(folder), before); // nothing changed, nothing seen
    GetParam().make(folder);
    EXPECT_NE(folder_fingerprint(folder), before);
}

// Test names may hold only letters, digits and underscores, so the cases are numbered and their
// words are left to PrintTo().
INSTANTIATE_TEST_SUITE_P(PreviewFolder, FingerprintChange, ::testing::ValuesIn(kChanges),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Looks at a folder, each (fingerprint, ms): whether the last one finds it still
// (held for 200 ms).
struct Looks {
    const char* what;
    // The looks follow a start with fingerprint "a" at 0 ms.
    std::vector<std::pair<const char*, qint64>> looks;
    bool still;
};

// The time runs from the look that first saw the present fingerprint. In the third case "b"
// appears at 10 and is still there at 210, exactly 200 ms, which is enough. In the fourth "a"
// returns at 150, so at 300 only 150 ms have passed: coming back to an earlier state is a change
// too.
const Looks kLooks[] = {
    {"the same after a poll's interval", {{"a", 250}}, true},
    {"the same, the looks close together (a late timer catching up)", {{"a", 240}, {"b", 245}, {"b", 255}}, false},
    {"the same for long enough in many close looks", {{"b", 10}, {"b", 20}, {"b", 150}, {"b", 210}}, true},
    {"changed and back within the time", {{"b", 100}, {"a", 150}, {"a", 300}}, false},
    {"changed and then still", {{"b", 100}, {"b", 300}}, true},
    {"looked at again at once", {{"a", 0}}, false},
};

class FolderStillnessLooks : public ::testing::TestWithParam<Looks> { };

TEST_P(FolderStillnessLooks, StillOnlyAfterTheTimeHasPassed)
{
    FolderStillness stillness("a", 0, 200);
    bool still = false;
    // Each look moves the object's state on, so they must run in order; only the last answer is
    // kept.
    for (const auto& [fingerprint, at] : GetParam().looks)
        still = stillness.still(fingerprint, at);
    // Looks has no PrintTo(), so the message names the case.
    EXPECT_EQ(still, GetParam().still) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(PreviewFolder, FolderStillnessLooks, ::testing::ValuesIn(kLooks),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PreviewFolder, FingerprintOfNoFolderIsEmpty)
{
    QTemporaryDir temp;
    EXPECT_TRUE(folder_fingerprint(temp.filePath("missing")).isEmpty());
    write(temp.filePath("file"), "x");
    // A plain file is no folder either and gets the same empty answer as a missing path.
    EXPECT_TRUE(folder_fingerprint(temp.filePath("file")).isEmpty());
}

TEST(PreviewFolder, CopiesEverythingAsThePackerReadsItAndChangesNothingOfTheSource)
{
    QTemporaryDir temp;
    const QString from = temp.filePath("resources");
    lay_out(from);
    // The link targets lie outside the source folder, so whatever arrives through them has left
    // the tree.
    write(temp.filePath("outside/font.fon"), "MZ font");
    QDir().mkpath(temp.filePath("outside/folder"));
    write(temp.filePath("outside/folder/inner.bmp"), "inner");
    ASSERT_EQ(::symlink(QFile::encodeName(temp.filePath("outside/font.fon")).constData(),
                  QFile::encodeName(from + "/dos_font.fon").constData()),
        0);
    ASSERT_EQ(::symlink(QFile::encodeName(temp.filePath("outside/folder")).constData(),
                  QFile::encodeName(from + "/Linked").constData()),
        0);
    // Taken after the links are made, as they belong to the source; an earlier fingerprint would
    // differ from the one at the end.
    const QByteArray source_before = folder_fingerprint(from);
    const QString to = temp.filePath("QTX123");
    // The target must exist beforehand: the copy does not make it, as the failure test shows with
    // "no-such-folder".
    ASSERT_TRUE(QDir().mkdir(to));

    ASSERT_EQ(copy_folder_tree(from, to), UnpackResult::Done);
    for (const char* name : {"up.bmp", "generell.ini", "Amber/mainskin.ini", ".hidden"})
        EXPECT_EQ(read(to + "/" + name), read(from + "/" + name)) << name;
    // A linked file is copied as the file; a linked folder becomes an empty one.
    EXPECT_EQ(read(to + "/dos_font.fon"), "MZ font");
    // Reading follows links, so the content check above would also pass for a copied link; this
    // one tells them apart.
    EXPECT_FALSE(QFileInfo(to + "/dos_font.fon").isSymLink());
    EXPECT_TRUE(QFileInfo(to + "/Linked").isDir());
    EXPECT_FALSE(QFileInfo(to + "/Linked").isSymLink());
    // inner.bmp must not have come along; hidden entries are counted so that nothing escapes the
    // check.
    EXPECT_TRUE(QDir(to + "/Linked").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // Sub-folders are private as the resource folder is.
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(to + "/Amber").constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: all for the owner, none for
    // group and others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(folder_fingerprint(from), source_before);
}

TEST(PreviewFolder, CopyFailuresAreReadingOrWriting)
{
    QTemporaryDir temp;
    const QString from = temp.filePath("resources");
    lay_out(from);
    // Nothing a disk carries: a pipe cannot be copied (and reading it would wait).
    const QString with_pipe = temp.filePath("with-pipe");
    lay_out(with_pipe);
    ASSERT_EQ(::mkfifo(QFile::encodeName(with_pipe + "/pipe").constData(), 0600), 0);

    QDir().mkdir(temp.filePath("to1"));
    EXPECT_EQ(copy_folder_tree(temp.filePath("missing"), temp.filePath("to1")), UnpackResult::ErrorReading);
    EXPECT_EQ(copy_folder_tree(with_pipe, temp.filePath("to1")), UnpackResult::ErrorReading);
    // The source is the good folder here, so the error can only come from the target side.
    EXPECT_EQ(copy_folder_tree(from, temp.filePath("no-such-folder")), UnpackResult::ErrorWriting);
    // A file there already is never overwritten.
    QDir().mkdir(temp.filePath("to2"));
    // The name matches a file in the source, so the copy must meet it.
    write(temp.filePath("to2/up.bmp"), "planted");
    EXPECT_EQ(copy_folder_tree(from, temp.filePath("to2")), UnpackResult::ErrorWriting);
    // The error alone would not show that the file was left whole; it could have been emptied
    // before the failure.
    EXPECT_EQ(read(temp.filePath("to2/up.bmp")), "planted");
}

TEST(PreviewFolder, NamedByAnAbsolutePathOnly)
{
    // The environment belongs to the whole process, so the value is kept for the tests that run
    // later.
    const QByteArray saved = qgetenv(kPreviewVariable);
    qputenv(kPreviewVariable, "/home/me/my-disk/./resources/");
    // The "/./" and the slash at the end are both cleaned away.
    EXPECT_EQ(previewed_folder(), "/home/me/my-disk/resources");
    qputenv(kPreviewVariable, "resources");
    // A relative path would depend on the current folder, so it counts as no preview at all.
    EXPECT_EQ(previewed_folder(), QString());
    qunsetenv(kPreviewVariable);
    EXPECT_EQ(previewed_folder(), QString());
    // An unset variable reads as empty, and then it simply stays unset.
    if (!saved.isEmpty())
        qputenv(kPreviewVariable, saved);
}

} // namespace
