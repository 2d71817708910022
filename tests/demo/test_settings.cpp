// The demo disk's general settings: every key in every skin's file, and a song
// catalogue whose files exist, are real modules, fit the list and are credited.
#include "demo_paths.h"

#include "platform/file_lookup.h"
#include "platform/ini_file.h"
#include "platform/text.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

// One expected entry of a general settings file. Both kinds must be present and not empty; number
// adds the demand that parse_integer accepts the value.
struct Key {
    const char* section;
    const char* key;
    bool number; // else a name or text
};

// Every key the player reads from a general settings file, in its order.
const Key kKeys[] = {
    {"Color", "title", true},
    {"Color", "modlist background", true},
    {"Color", "modlist select", true},
    {"Color", "modlist border", true},
    {"Color", "modlist", true},
    {"Color", "scroller background", true},
    {"Color", "scroller", true},
    {"Color", "NFO", true},
    {"Color", "NFO Background", true},
    {"Color", "posbar1", true},
    {"Color", "posbar2", true},
    {"Color", "posbar3", true},
    {"Font", "title", false},
    {"Font", "title size", true},
    {"Font", "modlist", false},
    {"Font", "modlist size", true},
    {"Font", "NFO", false},
    {"Font", "NFO size", true},
    {"Font", "scroller", false},
    {"Font", "scroller size", true},
    {"NFO", "title", false},
    {"Posi", "listbox1.left", true},
    {"Posi", "listbox1.top", true},
    {"Posi", "listbox1.height", true},
    {"Posi", "listbox1.width", true},
    {"Posi", "title.left", true},
    {"Posi", "title.top", true},
    {"Posi", "scroller.left", true},
    {"Posi", "scroller.top", true},
    {"Posi", "scroller.height", true},
    {"Posi", "scroller.width", true},
    {"Posi", "ProgressBar.left", true},
    {"Posi", "ProgressBar.top", true},
    {"Posi", "ProgressBar.height", true},
    {"Posi", "ProgressBar.width", true},
    {"Posi", "Memo1.left", true},
    {"Posi", "Memo1.top", true},
    {"Posi", "Memo1.height", true},
    {"Posi", "Memo1.width", true},
    {"Misc", "trans", true},
};

// One catalogue entry, put together from the four keys that share its number; a key that is absent
// leaves its field empty.
struct Song {
    QString title, author, file, scroller;
};

// Reads name1, author1, file1 and scroller1, then the same with 2 and so on, until a name is
// absent or empty. The numbering must therefore have no gap: with name1, name2 and name4 the
// result holds two songs.
QList<Song> catalogue()
{
    const IniFile ini = IniFile::load(resource_folder() + QStringLiteral("/generell.ini"));
    QList<Song> songs;
    const QString mods = QStringLiteral("MODs");
    for (int n = 1;; ++n) {
        const QString title = ini.read_string(mods, QStringLiteral("name%1").arg(n), QString());
        if (title.isEmpty())
            break;
        songs.append({title, ini.read_string(mods, QStringLiteral("author%1").arg(n), QString()),
            ini.read_string(mods, QStringLiteral("file%1").arg(n), QString()),
            ini.read_string(mods, QStringLiteral("scroller%1").arg(n), QString())});
    }
    return songs;
}

} // namespace

TEST(DemoSettings, EverySkinsFileHasEveryKey)
{
    // A default that tells an absent key from one present without a value: the first comparison
    // below catches the absent key, the second the empty one.
    const QString missing = QStringLiteral("\x01missing");
    for (const QString& skin : skin_folders()) {
        const IniFile ini = IniFile::load(resolve_nocase(skin_path(skin), QStringLiteral("generell.ini")));
        // Stops the test here, as a skin without the file would otherwise report every key as a
        // failure of its own.
        ASSERT_TRUE(ini.file_found()) << qPrintable(skin);
        for (const Key& k : kKeys) {
            const QString value = ini.read_string(QLatin1String(k.section), QLatin1String(k.key), missing);
            EXPECT_NE(value, missing) << qPrintable(skin) << " [" << k.section << "] " << k.key;
            EXPECT_FALSE(value.isEmpty()) << qPrintable(skin) << " [" << k.section << "] " << k.key;
            if (k.number) {
                EXPECT_TRUE(parse_integer(value).has_value())
                    << qPrintable(skin) << " [" << k.section << "] " << k.key << " = " << qPrintable(value);
            }
        }
        EXPECT_EQ(
            ini.read_string(QStringLiteral("Font"), QStringLiteral("NFO"), QString()), QStringLiteral("Dos_font"));
    }
}

TEST(DemoSettings, CatalogueNamesModulesThatAreInFiles)
{
    const QList<Song> songs = catalogue();
    // The row test at the end of the list check passes for at most five songs, so together with
    // this lower bound the catalogue must hold exactly five.
    ASSERT_GE(songs.size(), 5);
    const QString files = demo_folder() + QStringLiteral("/Files");
    bool saw_mod = false, saw_xm = false;
    for (const Song& s : songs) {
        SCOPED_TRACE(qPrintable(s.title));
        EXPECT_FALSE(s.author.isEmpty());
        EXPECT_FALSE(s.scroller.isEmpty());
        // Fatal, because the steps after it open and read this very file.
        ASSERT_TRUE(file_exists_nocase(files, s.file)) << qPrintable(s.file);
        QFile module(resolve_nocase(files, s.file));
        ASSERT_TRUE(module.open(QIODevice::ReadOnly));
        // 1084 is the offset of a MOD's format tag plus its four bytes: 20 for the title, 31
        // sample headers of 30, two single bytes and 128 of pattern order make 1080.
        const QByteArray head = module.read(1084);
        if (head.startsWith("Extended Module: ")) {
            saw_xm = true;
        } else {
            // A shorter file gives fewer bytes and has no complete tag to compare. XM is
            // recognised before this by its opening text, so its length is not checked.
            ASSERT_EQ(head.size(), 1084);
            EXPECT_EQ(head.mid(1080, 4), QByteArray("M.K.")) << "neither XM nor a 31-sample MOD";
            saw_mod = true;
        }
    }
    EXPECT_TRUE(saw_mod && saw_xm) << "the songs should mix MOD and XM";
    // And nothing in Files that the catalogue leaves out.
    EXPECT_EQ(QDir(files).entryList(QDir::Files).size(), songs.size());
}

// The list snaps to whole rows of 19 pixels: fitted to n songs it is 17 n + 15
// high, which holds n rows only while n <= 5. Every skin's list must show every song.
TEST(DemoSettings, EverySongGetsARowInEverySkinsList)
{
    // Rows are counted with the same n for every skin, since there is one catalogue but each skin
    // places its own list.
    const int n = static_cast<int>(catalogue().size());
    for (const QString& skin : skin_folders()) {
        const IniFile ini = IniFile::load(resolve_nocase(skin_path(skin), QStringLiteral("generell.ini")));
        const QRect list = settings_rect(ini, QStringLiteral("listbox1"));
        // Five songs take 85 pixels, and the comparison is strict, so the list must be at least 86
        // high.
        EXPECT_LT(n * 17, list.height()) << qPrintable(skin) << ": the list would get scroll bars";
        // Integer division drops a partial row. For n = 5 it is 96 / 19 = 5, which passes; for n =
        // 6 it is 113 / 19 = 5, one row short.
        EXPECT_GE((n * 17 + 15 - 4) / 19, n) << qPrintable(skin) << ": a song would have no row";
    }
}

TEST(DemoSettings, NfoCreditsEverySongAndItsAuthor)
{
    QFile nfo(QStringLiteral(QUILTMARK_DEMO_SOURCE "/Quiltmark.nfo.utf8"));
    ASSERT_TRUE(nfo.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(nfo.readAll());
    for (const Song& s : catalogue()) {
        // The match is exact in case and spacing, so a title broken over two lines of the NFO does
        // not count. An empty author would match any text; the catalogue test is what rules that
        // out.
        EXPECT_TRUE(text.contains(s.title)) << qPrintable(s.title);
        EXPECT_TRUE(text.contains(s.author)) << qPrintable(s.author);
    }
}
