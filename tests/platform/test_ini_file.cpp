/*
 * Checks how IniFile turns bytes into sections, keys and values: names without regard to case,
 * trimming, numbers, duplicates, encodings and the cut of long values. Most tests build a file in
 * memory with ini() or from_text() and ask for keys with a default that differs from the expected
 * value, so a fallback can't pass for a value read. Two tests write real files: one loads an ini
 * file from disk, the other follows a name read from an ini text through resolve_nocase to the
 * file it means.
 */
#include "platform/file_lookup.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {
// The text ends at its first NUL, so bytes that hold NULs go to from_text() with their length
// instead.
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
    // Blanks go before the quotes do, so those inside quotes survive. One pair of quotes is taken
    // off: ""x"" becomes "x", and a lone opening quote stays as text.
    const IniFile f =
        ini("[A]\n"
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
    // A UTF-8 character beyond U+FFFF at the cut is left out whole.
    const QByteArray notes = "[A]\nnotes=" + QByteArray(2046, 'x') + "\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5\n";
    // The first 2046 units are x, and each four-byte character takes two UTF-16 units, so the
    // first would fill units 2047 and 2048. Cutting between them would leave half a character, so
    // the value ends at 2046.
    const QString cut = IniFile::from_text(notes).read_string("A", "notes", "");
    EXPECT_EQ(cut, QString(2046, QLatin1Char('x')));
}

TEST(IniFile, IntegersDecimalHexAndDefaults)
{
    // A value must be a number as a whole: 12abc gives the default 99, not 12, and so does an
    // empty value. Hex digits fill 32 bits, so 0XFFFFFFFF comes out as -1.
    const IniFile f =
        ini("[N]\ndec=-42\nhex=0xFF\nHEX=$ff\nbig=0XFFFFFFFF\nsys=-2147483640\n"
            "word=yes\ntrail=12abc\nblank=\nplus=+7\n");
    struct {
        const char* key;
        int expected;
    } cases[] = {{"dec", -42}, {"hex", 255}, {"big", -1}, {"sys", -2147483640}, {"word", 99}, {"trail", 99},
        {"blank", 99}, {"plus", 7}, {"nokey", 99}};
    for (const auto& c : cases)
        EXPECT_EQ(f.read_integer("N", c.key, 99), c.expected) << c.key;
    // The word yes is no number, so the default decides; below, 0 is false and 7 true, each
    // against the opposite default.
    EXPECT_TRUE(f.read_bool("N", "word", true));
    EXPECT_FALSE(ini("[M]\ntrans=0\n").read_bool("M", "trans", true));
    EXPECT_TRUE(ini("[M]\ntrans=7\n").read_bool("M", "trans", false));
}

TEST(IniFile, CommentsAndDuplicatesFirstWins)
{
    // [s] repeats [S], so the whole second section is passed over: new stays unknown although the
    // first section lacks it.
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
    // Closing writes out the buffered bytes before load() reads them. A lone E9 is not valid
    // UTF-8, so the file is decoded as Windows-1252.
    file.close();
    EXPECT_EQ(
        IniFile::load(temp.path() + "/x.ini").read_string("Color", "title", ""), QString::fromLatin1("\xE9t\xE9"));
}

TEST(IniFile, KeysOfTheFirstSectionOfANameInFileOrderEachOnce)
{
    const IniFile f =
        ini("[MODs]\r\nname1=a\r\n; file9=x\r\nFILE1=a.mod\r\nname1=b\r\nempty=\r\n"
            "[other]\r\nkey=1\r\n[mods]\r\nname2=c\r\n");
    EXPECT_EQ(f.keys("mods"), QStringList({"name1", "FILE1", "empty"}));
    EXPECT_TRUE(f.keys("missing").isEmpty());
}

TEST(IniFile, ReadsWindows1252AndUtf8WithAnyLineEnds)
{
    const QString title = QStringLiteral("Caf\u00e9 \u20ac");
    const QString file = QStringLiteral("Zweikraft-\u00dc.xm");
    // The reader is not told the encoding; the bytes decide. E9 before a blank can't be UTF-8, and
    // 80 is the euro sign in Windows-1252 but a control code in Latin-1, so the title tells those
    // two apart. Some texts stop without a line end, and their last value must still count.
    const struct {
        const char* name;
        QByteArray bytes;
        TextEncoding encoding;
    } cases[] = {
        {"Windows-1252, CR LF", "[NFO]\r\ntitle=Caf\xE9 \x80\r\n[MODs]\r\nfile1=Zweikraft-\xDC.xm\r\n",
            TextEncoding::Windows1252},
        {"UTF-8, LF", "[NFO]\ntitle=Caf\xC3\xA9 \xE2\x82\xAC\n[MODs]\nfile1=Zweikraft-\xC3\x9C.xm\n",
            TextEncoding::Utf8},
        {"UTF-8 with mark",
            "\xEF\xBB\xBF[NFO]\r\ntitle=Caf\xC3\xA9 \xE2\x82\xAC\r\n[MODs]\r\nfile1=Zweikraft-\xC3\x9C.xm",
            TextEncoding::Utf8},
        {"Windows-1252, CR", "[NFO]\rtitle=Caf\xE9 \x80\r\r[MODs]\rfile1=Zweikraft-\xDC.xm\r",
            TextEncoding::Windows1252},
        {"UTF-8, CR", "[NFO]\rtitle=Caf\xC3\xA9 \xE2\x82\xAC\r[MODs]\rfile1=Zweikraft-\xC3\x9C.xm", TextEncoding::Utf8},
        {"mixed ends", "[NFO]\r\ntitle=Caf\xE9 \x80\r[MODs]\nfile1=Zweikraft-\xDC.xm\n\r", TextEncoding::Windows1252},
    };
    for (const auto& c : cases) {
        const IniFile f = IniFile::from_text(c.bytes);
        EXPECT_EQ(f.encoding(), c.encoding) << c.name;
        EXPECT_EQ(f.text_fault(), TextFault::None) << c.name;
        EXPECT_EQ(f.read_string("NFO", "title", "-"), title) << c.name;
        EXPECT_EQ(f.read_string("MODs", "file1", "-"), file) << c.name;
        EXPECT_EQ(f.read_string("mods", "FILE1", "-"), file) << c.name;
    }
}

TEST(IniFile, NamesOutsideAsciiMatchWithoutRegardToCase)
{
    // The literal is split because b and e are hex digits and would join the escape before them.
    // Matching Ü with ü needs Unicode case rules; folding ASCII alone would miss the key.
    const IniFile f =
        ini("[\xC3\x9C"
            "bersicht]\n\xC3\x84nderung=1\n");
    EXPECT_EQ(f.read_integer(QStringLiteral("\u00fcbersicht"), QStringLiteral("\u00e4nderung"), 0), 1);
}

TEST(IniFile, ABadFileIsReadAsFarAsItGoesAndNamed)
{
    // The length is given because the text is full of NULs: two bytes of mark and eight characters
    // of two bytes make 18.
    const QByteArray utf16(
        "\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0"
        "1\0",
        18);
    const IniFile f = IniFile::from_text(utf16);
    EXPECT_EQ(f.text_fault(), TextFault::Utf16);
    EXPECT_EQ(f.read_integer("A", "k", 7), 7);
    // The mark promises UTF-8, but E9 before a line end breaks it; the fault is reported and the
    // byte still reads as é.
    const IniFile marked = IniFile::from_text("\xEF\xBB\xBF[A]\nk=\xE9\n");
    EXPECT_EQ(marked.text_fault(), TextFault::MarkedButNotUtf8);
    EXPECT_EQ(marked.read_string("A", "k", ""), QStringLiteral("\u00e9"));
}

TEST(IniFile, FirstOccurrenceWinsAcrossALargeFile)
{
    // Each section name comes twice, and each key twice within a section. S33 holds Key7 as 33007
    // and again as 33057, and the later S33 starts it at 133007; 33007 must win.
    QByteArray text;
    for (int s = 0; s < 200; ++s) {
        text += "[S" + QByteArray::number(s % 100) + "]\n";
        for (int k = 0; k < 100; ++k)
            text += "Key" + QByteArray::number(k % 50) + "=" + QByteArray::number(s * 1000 + k) + "\n";
    }
    const IniFile f = IniFile::from_text(text);
    for (int s = 0; s < 100; s += 33)
        for (int k = 0; k < 50; k += 7)
            EXPECT_EQ(f.read_integer("s" + QString::number(s), "KEY" + QString::number(k), -1), s * 1000 + k)
                << s << " " << k;
    EXPECT_EQ(f.read_integer("S100", "Key0", -1), -1);
    EXPECT_EQ(f.read_integer("S0", "Key50", -1), -1);
}

TEST(IniFile, ANameReadInEitherEncodingFindsItsFile)
{
    QTemporaryDir temp;
    ASSERT_TRUE(QDir(temp.path()).mkpath("Files"));
    // The file system holds the name as UTF-8 bytes.
    QFile module(temp.path() + "/Files/Zweikraft-\xC3\x9C.xm");
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.close();
    ASSERT_TRUE(QFileInfo::exists(QString::fromUtf8(temp.path().toUtf8() + "/Files/Zweikraft-\xC3\x9C.xm")));
    const QString expected = temp.path() + QStringLiteral("/Files/Zweikraft-\u00dc.xm");
    // file2 differs from the name on disk in the case of its letters, ü among them, yet both keys
    // must lead to the same file, with the backslash turned into a slash.
    for (const char* text : {"[MODs]\r\nfile1=Zweikraft-\xDC.xm\r\nfile2=zweikraft-\xFC.XM\r\n",
             "[MODs]\r\nfile1=Zweikraft-\xC3\x9C.xm\r\nfile2=zweikraft-\xC3\xBC.XM\r\n"}) {
        const IniFile f = ini(text);
        for (const char* key : {"file1", "file2"})
            EXPECT_EQ(resolve_nocase(temp.path(), "Files\\" + f.read_string("MODs", key, "")), expected) << text << key;
    }
}

TEST(IniFile, OnlyValuesAreCutLongNamesAndLinesAreRead)
{
    // Section and key names have no limit; a value is cut at 2047 characters
    // however long its line, and the lines after it are read as usual.
    const QByteArray section(5000, 's');
    const QByteArray key(100000, 'k');
    const QByteArray text =
        "[" + section + "]\r\n" + key + "=short\r\nlong=" + QByteArray(3 * 1024 * 1024, 'v') + "\r\nafter=1\r\n";
    const IniFile f = IniFile::from_text(text);
    EXPECT_EQ(f.read_string(QString::fromLatin1(section), QString::fromLatin1(key).toUpper(), "-"), "short");
    EXPECT_EQ(f.read_string(QString::fromLatin1(section), "long", "").size(), IniFile::kMaxValueLength);
    EXPECT_EQ(f.read_integer(QString::fromLatin1(section), "after", 0), 1);
}

TEST(IniFile, ASectionViewReadsAsTheFileDoes)
{
    const IniFile f = ini("[MODs]\nName1=One\nname1=Two\nempty=\n[Other]\nname2=x\n");
    const IniFile::SectionView mods = f.section("mods");
    EXPECT_EQ(mods.read_string("NAME1", "-"), "One");
    EXPECT_EQ(mods.read_string("empty", "-"), "");
    EXPECT_TRUE(mods.has_key("Empty"));
    EXPECT_EQ(mods.read_string("name2", "-"), "-");
    // A missing section gives an empty view rather than an error, and so does an IniFile that
    // never read anything.
    const IniFile::SectionView missing = f.section("Nothing");
    EXPECT_FALSE(missing.has_key("name1"));
    EXPECT_EQ(missing.read_string("name1", "-"), "-");
    EXPECT_EQ(IniFile().section("MODs").read_string("name1", "-"), "-");
}
