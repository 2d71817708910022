#include "platform/ini_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
IniFile ini(const char* text) { return IniFile::from_text(QByteArray(text)); }
} // namespace

TEST(IniFile, SectionsAndKeysIgnoreCase)
{
    const IniFile f = ini("[Posi]\r\nListBox1.Left=12\r\n");
    EXPECT_EQ(f.read_integer("posi", "listbox1.left", 0), 12);
    EXPECT_EQ(f.read_integer("POSI", "LISTBOX1.LEFT", 0), 12);
}

TEST(IniFile, ValuesAreTrimmedSplitAtFirstEqualsAndUnquotedOnce)
{
    const IniFile f = ini("[A]\n"
                          "  plain =   some text  \t\n"
                          "eq=a=b\n"
                          "quoted=\"  spaced  \"\n"
                          "twice=\"\"x\"\"\n"
                          "single='s'\n"
                          "half=\"open\n"
                          "empty=\n");
    EXPECT_EQ(f.read_string("A", "plain", "-"), "some text");
    EXPECT_EQ(f.read_string("A", "eq", "-"), "a=b");
    EXPECT_EQ(f.read_string("A", "quoted", "-"), "  spaced  ");
    EXPECT_EQ(f.read_string("A", "twice", "-"), "\"x\"");
    EXPECT_EQ(f.read_string("A", "single", "-"), "s");
    EXPECT_EQ(f.read_string("A", "half", "-"), "\"open");
    EXPECT_EQ(f.read_string("A", "empty", "-"), "");
    EXPECT_EQ(f.read_string("A", "missing", "-"), "-");
    EXPECT_EQ(f.read_string("B", "plain", "-"), "-");
}

TEST(IniFile, OnlyTheFirst2047CharactersAreSeen)
{
    const QByteArray text = "[A]\nlong=" + QByteArray(3000, 'x') + "\n";
    EXPECT_EQ(IniFile::from_text(text).read_string("A", "long", "").size(), 2047);
}

TEST(IniFile, IntegersDecimalHexAndDefaults)
{
    const IniFile f = ini("[N]\ndec=-42\nhex=0xFF\nHEX=$ff\nbig=0XFFFFFFFF\nsys=-2147483640\n"
                          "word=yes\ntrail=12abc\nblank=\nplus=+7\n");
    struct {
        const char* key;
        int expected;
    } cases[] = {{"dec", -42}, {"hex", 255}, {"big", -1}, {"sys", -2147483640}, {"word", 99},
                 {"trail", 99}, {"blank", 99}, {"plus", 7}, {"nokey", 99}};
    for (const auto& c : cases)
        EXPECT_EQ(f.read_integer("N", c.key, 99), c.expected) << c.key;
    EXPECT_TRUE(f.read_bool("N", "word", true));
    EXPECT_FALSE(ini("[M]\ntrans=0\n").read_bool("M", "trans", true));
    EXPECT_TRUE(ini("[M]\ntrans=7\n").read_bool("M", "trans", false));
}

TEST(IniFile, CommentsAndDuplicatesFirstWins)
{
    const IniFile f = ini("; comment=1\n[S]\nk=first\nK=second\n;k=third\n[s]\nk=other\nnew=1\n");
    EXPECT_EQ(f.read_string("S", "k", ""), "first");
    EXPECT_EQ(f.read_string("S", "new", "none"), "none");
    EXPECT_EQ(f.read_string("S", "; comment", "none"), "none");
}

TEST(IniFile, MissingFileGivesDefaults)
{
    const IniFile f = IniFile::load("/nonexistent/generell.ini");
    EXPECT_FALSE(f.file_found());
    EXPECT_EQ(f.read_integer("Color", "title", 5), 5);
    QTemporaryDir temp;
    QFile file(temp.path() + "/x.ini");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Color]\ntitle=\xE9t\xE9\n");
    file.close();
    EXPECT_EQ(IniFile::load(temp.path() + "/x.ini").read_string("Color", "title", ""), QString::fromLatin1("\xE9t\xE9"));
}

TEST(IniFile, KeysOfTheFirstSectionOfANameInFileOrderEachOnce)
{
    const IniFile f = ini("[MODs]\r\nname1=a\r\n; file9=x\r\nFILE1=a.mod\r\nname1=b\r\nempty=\r\n"
                          "[other]\r\nkey=1\r\n[mods]\r\nname2=c\r\n");
    EXPECT_EQ(f.keys("mods"), QStringList({"name1", "FILE1", "empty"}));
    EXPECT_TRUE(f.keys("missing").isEmpty());
}
