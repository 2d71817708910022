// What a disk remembers between runs: reading and checking a state file's text,
// its safe name and folder, and writing and reading real files.
#include "player/remembered_state.h"
#include "tests/support/qstring_printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

using namespace quiltmark;

namespace {

// Puts bytes on disk without going through the state writer, so tests can store content it would
// not produce. The parent folder must exist already.
void write_raw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(StateText, VolumesOutsideTheScaleOrNotPlainNumbersAreLeftOut)
{
    struct Case {
        const char* text;
        std::optional<int> volume;
    };
    // Blanks around the key and the value and a carriage return are accepted, and 057 is read as
    // decimal 57, not octal. The key must match in letter case. In the last row "abc" is not well
    // formed, so the second line supplies 90.
    const std::vector<Case> cases = {
        {"volume=57\n", 57},
        {"volume=0", 0},
        {"volume=100\r\n", 100},
        {"  volume = 42  \n", 42},
        {"volume=057", 57},
        {"volume=101", std::nullopt},
        {"volume=1e9", std::nullopt},
        {"volume=-1", std::nullopt},
        {"volume=1000000000", std::nullopt},
        {"volume=0x20", std::nullopt},
        {"volume=", std::nullopt},
        {"volume=fifty", std::nullopt},
        {"Volume=57", std::nullopt},
        {"volume 57", std::nullopt},
        {"", std::nullopt},
        // The first well-formed line of a key counts.
        {"volume=30\nvolume=90", 30},
        {"volume=abc\nvolume=90", 90},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_remembered_state(QByteArray(c.text)).volume, c.volume) << c.text;
}

TEST(StateText, SkinIsOneFolderNameOrNothing)
{
    struct Case {
        const char* text;
        // nullopt means no usable skin was found, while a present but empty string is a real
        // choice.
        std::optional<QString> skin;
    };
    // The name is checked after percent-decoding: %2E%2E turns into "..", %2F into a slash and %5C
    // into a backslash, and each is refused just like its plain spelling.
    const std::vector<Case> cases = {
        {"skin=Blue", QStringLiteral("Blue")}, {"skin=Blue%20%26%20Gold", QStringLiteral("Blue & Gold")},
        {"skin=", QString()}, // "Default"
        {"skin=%2E%2E", std::nullopt}, {"skin=.", std::nullopt}, {"skin=a%2Fb", std::nullopt},
        {"skin=../../etc", std::nullopt}, {"skin=a%5Cb", std::nullopt}, {"skin=%00", std::nullopt},
        {"skin=%FF%FE", std::nullopt}, // not UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_remembered_state(QByteArray(c.text)).skin, c.skin) << c.text;
}

TEST(StateText, GarbageGivesNothing)
{
    QByteArray garbage;
    // 7919 is odd, so every 256 steps produce each byte value exactly once. The bytes are the same
    // on each run, which keeps a failure repeatable.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    const RememberedState state = parse_remembered_state(garbage);
    EXPECT_FALSE(state.volume);
    EXPECT_FALSE(state.skin);
    EXPECT_FALSE(parse_remembered_state("\0\0\0volume=50"_qba.left(3)).volume);
}

TEST(StateText, WhatIsWrittenIsReadBack)
{
    // The last name holds a newline, "%" and "=", the characters that the line format and its
    // escapes use themselves, so it comes back intact only if they are escaped.
    for (const QString& skin : {QString(), QStringLiteral("Blue"), QStringLiteral("new\nline & 100% = \u00e9")}) {
        RememberedState state;
        state.volume = 64;
        state.skin = skin;
        // The newline in the disk's title must not start a line of its own in the file, or the
        // rest of the title could be read as a key.
        const QByteArray text = format_remembered_state(state, QStringLiteral("A Disk\nwith = signs"));
        const RememberedState back = parse_remembered_state(text);
        EXPECT_EQ(back.volume, 64) << text.toStdString();
        EXPECT_EQ(back.skin, skin) << text.toStdString();
    }
    // Nothing known, nothing written (but the disk's name).
    EXPECT_EQ(format_remembered_state({}, QStringLiteral("Disk")), QByteArray("disk=Disk\n"));
}

// Nothing remembered, a name missing from the list and the empty name all give the same nullopt,
// so a caller cannot tell them apart.
TEST(StateText, RememberedSkinMustStillBeOneOfTheDisks)
{
    const QStringList folders = {QStringLiteral("Blue"), QStringLiteral("Default")};
    RememberedState state;
    EXPECT_EQ(remembered_skin_folder(state, folders), std::nullopt);
    state.skin = QStringLiteral("Blue");
    EXPECT_EQ(remembered_skin_folder(state, folders), QStringLiteral("Blue"));
    // A sub-folder named "Default" is a skin of its own.
    state.skin = QStringLiteral("Default");
    EXPECT_EQ(remembered_skin_folder(state, folders), QStringLiteral("Default"));
    state.skin = QStringLiteral("blue"); // names are matched exactly
    EXPECT_EQ(remembered_skin_folder(state, folders), std::nullopt);
    state.skin = QStringLiteral("Gone");
    EXPECT_EQ(remembered_skin_folder(state, folders), std::nullopt);
    state.skin = QString(); // the resource folder itself: shown anyway
    EXPECT_EQ(remembered_skin_folder(state, folders), std::nullopt);
}

TEST(StateFileName, SafeInAnyFolderAndOnePerTitle)
{
    struct Case {
        QString title;
        QString name;
    };
    // "%" is escaped too, so the titles "a/b" and "a%2Fb" get different names. Dots in a title are
    // escaped, which rules out ".." and hidden files, and other characters are escaped by their
    // UTF-8 bytes, so one é becomes %C3%A9.
    const std::vector<Case> cases = {
        {QStringLiteral("Quiltmark Demo"), QStringLiteral("Quiltmark Demo.ini")},
        {QStringLiteral("a/b"), QStringLiteral("a%2Fb.ini")},
        {QStringLiteral("a%2Fb"), QStringLiteral("a%252Fb.ini")},
        {QStringLiteral(".."), QStringLiteral("%2E%2E.ini")},
        {QStringLiteral("../../.bashrc"), QStringLiteral("%2E%2E%2F%2E%2E%2F%2Ebashrc.ini")},
        {QStringLiteral("C:\\x"), QStringLiteral("C%3A%5Cx.ini")},
        {QStringLiteral("~me_-"), QStringLiteral("%7Eme_-.ini")},
        {QStringLiteral("\u00e9t\u00e9"), QStringLiteral("%C3%A9t%C3%A9.ini")},
        {QString(), QStringLiteral("(untitled).ini")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(state_file_name(c.title), c.name) << c.title;
}

TEST(StateFileName, LongTitlesAreCutButStayApart)
{
    const QString a = QString(300, QLatin1Char('x')) + QLatin1Char('a');
    const QString b = QString(300, QLatin1Char('x')) + QLatin1Char('b');
    // Each é takes six characters once escaped, so this title would need 1800 and the cut has to
    // respect escape boundaries.
    const QString accented = QString(300, QChar(0x00e9));
    for (const QString& title : {a, b, accented}) {
        const QString name = state_file_name(title);
        // 255 bytes is the usual limit for one file name on Linux. A cut name also has to contain
        // "~", since the loop below measures each escape against its position; a "~" in the title
        // itself is escaped and cannot be mistaken for it.
        EXPECT_LE(name.toUtf8().size(), 255) << name;
        EXPECT_FALSE(name.contains(QLatin1Char('/')));
        // Not cut inside an escape: every "%" has its two hex digits.
        for (qsizetype i = name.indexOf(QLatin1Char('%')); i >= 0; i = name.indexOf(QLatin1Char('%'), i + 1))
            EXPECT_LT(i + 2, name.indexOf(QLatin1Char('~'))) << name;
    }
    // The titles differ only in their last character, after the cut. Equal names would make two
    // disks share one state file.
    EXPECT_NE(state_file_name(a), state_file_name(b));
}

TEST(StateFolder, XdgConfigHomeWhenAbsoluteElseHomeConfig)
{
    // A trailing slash is not doubled. A relative path is ignored for either variable, because it
    // would depend on the current folder, and with no absolute path left the result is empty.
    EXPECT_EQ(state_folder(QStringLiteral("/x/conf"), QStringLiteral("/home/me")), QStringLiteral("/x/conf/quiltmark"));
    EXPECT_EQ(state_folder(QStringLiteral("/x/conf/"), QString()), QStringLiteral("/x/conf/quiltmark"));
    EXPECT_EQ(state_folder(QString(), QStringLiteral("/home/me")), QStringLiteral("/home/me/.config/quiltmark"));
    EXPECT_EQ(state_folder(QStringLiteral("relative/conf"), QStringLiteral("/home/me")),
        QStringLiteral("/home/me/.config/quiltmark"));
    EXPECT_EQ(state_folder(QString(), QStringLiteral("relative")), QString());
    EXPECT_EQ(state_folder(QString(), QString()), QString());
}

TEST(StateFolder, SwitchedOffByTheEnvironment)
{
    EXPECT_FALSE(state_switched_off(QByteArray()));
    EXPECT_FALSE(state_switched_off("0"));
    EXPECT_TRUE(state_switched_off("1"));
    EXPECT_TRUE(state_switched_off("yes"));

    // The environment belongs to the whole process, so both values are put back for later tests.
    // The checks in between are EXPECT and not ASSERT, so a failed one still reaches the restoring
    // lines.
    const QByteArray saved_no_state = qgetenv("QUILTMARK_NO_STATE");
    const QByteArray saved_config = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/conf");
    qputenv("QUILTMARK_NO_STATE", "0");
    EXPECT_EQ(state_file_path(QStringLiteral("Disk")), QStringLiteral("/conf/quiltmark/Disk.ini"));
    qputenv("QUILTMARK_NO_STATE", "1");
    // Switched off shows as an empty path, and the StateFile tests below check that reading one
    // gives nothing and writing to one fails.
    EXPECT_EQ(state_file_path(QStringLiteral("Disk")), QString());
    qputenv("QUILTMARK_NO_STATE", saved_no_state);
    qputenv("XDG_CONFIG_HOME", saved_config);
}

// Each test gets a new temporary folder. The default path lies in a "quiltmark" folder that does
// not exist at first, so a test that wants it must have it made.
class StateFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name = QStringLiteral("quiltmark/Disk.ini")) const { return dir.filePath(name); }
};

TEST_F(StateFile, WrittenIntoAFreshFolderAndReadBack)
{
    RememberedState state;
    state.volume = 29;
    state.skin = QStringLiteral("Blue");
    ASSERT_TRUE(write_remembered_state(path(), state, QStringLiteral("Disk")));
    const RememberedState back = read_remembered_state(path());
    EXPECT_EQ(back.volume, 29);
    EXPECT_EQ(back.skin, QStringLiteral("Blue"));

    // Written again over the old one: only the file itself is left in the folder.
    state.volume = 71;
    ASSERT_TRUE(write_remembered_state(path(), state, QStringLiteral("Disk")));
    EXPECT_EQ(read_remembered_state(path()).volume, 71);
    // Hidden entries are listed as well, so a temporary file left behind by the writer would be
    // noticed.
    EXPECT_EQ(QDir(dir.filePath("quiltmark")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("Disk.ini")});
}

// The steps build on each other: the missing file has to be tried first, and the folder made next
// at Disk.ini also creates "quiltmark", which the pipe and the raw files need.
TEST_F(StateFile, WhatCannotBeReadGivesNothing)
{
    // Missing.
    EXPECT_FALSE(read_remembered_state(path()).volume);
    EXPECT_FALSE(read_remembered_state(QString()).volume);
    // A folder where the file should be.
    ASSERT_TRUE(QDir().mkpath(path()));
    EXPECT_FALSE(read_remembered_state(path()).volume);
    // A pipe: never opened, so nothing waits for a writer.
    const QString fifo = path(QStringLiteral("pipe.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(read_remembered_state(fifo).volume);
    // Far larger than a state file, though it starts well.
    const QString big = path(QStringLiteral("big.ini"));
    // The first line alone would parse as volume 50, so it is the size, a little over 1 MiB, that
    // must cause the refusal.
    write_raw(big, "volume=50\n" + QByteArray(1 << 20, 'x'));
    EXPECT_FALSE(read_remembered_state(big).volume);
    // Broken bytes.
    const QString broken = path(QStringLiteral("broken.ini"));
    write_raw(broken, QByteArray("\xff\xfe\x00volume\x00=9\x01", 12));
    EXPECT_FALSE(read_remembered_state(broken).volume);
}

TEST_F(StateFile, WhatCannotBeWrittenFailsAndLeavesNothing)
{
    RememberedState state;
    state.volume = 10;
    // The folder cannot be made: a file stands in its way.
    write_raw(dir.filePath("quiltmark"), "in the way");
    EXPECT_FALSE(write_remembered_state(path(), state, QStringLiteral("Disk")));
    // The file's place is a folder.
    const QString folder_in_the_way = dir.filePath("other/Disk.ini");
    ASSERT_TRUE(QDir().mkpath(folder_in_the_way));
    EXPECT_FALSE(write_remembered_state(folder_in_the_way, state, QStringLiteral("Disk")));
    // Only the folder put there by the test may remain, so a failed write must also remove
    // whatever it created beside the target.
    EXPECT_EQ(QDir(dir.filePath("other")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("Disk.ini")});
    EXPECT_FALSE(write_remembered_state(QString(), state, QStringLiteral("Disk")));
}
