// The demo disk's NFO text: an 8-bit DOS text with CR LF line breaks, line
// drawing, the word "Quilt", and lines that fit every skin's text panel.
#include "demo_paths.h"

#include "platform/file_lookup.h"
#include "platform/ini_file.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace quiltmark;

namespace {

QByteArray nfo_bytes()
{
    QFile file(demo_folder() + QStringLiteral("/Quiltmark.nfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

TEST(DemoNfo, EveryLineEndsInCrLf)
{
    const QByteArray text = nfo_bytes();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.endsWith("\r\n"));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "lone LF at " << i;
        }
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "lone CR at " << i;
        }
    }
}

TEST(DemoNfo, IsCodePage437WithLineDrawingAndTheWordQuilt)
{
    const QByteArray text = nfo_bytes();
    EXPECT_TRUE(text.contains("Quilt"));
    // Double-line corners and edges, shades and blocks, as code page 437 bytes.
    for (const char byte :
        {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA', '\xB0', '\xB1', '\xB2', '\xDB', '\xDC', '\xDF'})
        EXPECT_TRUE(text.contains(byte)) << "no byte " << (static_cast<int>(byte) & 0xFF);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        EXPECT_TRUE(c >= 0x20 || c == '\r' || c == '\n') << "control byte " << int(c) << " at " << i;
        EXPECT_NE(c, 0x1A) << "Ctrl-Z would end the text early";
    }
    // No UTF-8 left over: the box corner U+2554 would start with E2 95.
    EXPECT_FALSE(text.contains("\xE2\x95"));
}

// With the 8-pixel DOS font every line fits the text panel beside its vertical
// scroll bar, so nobody has to scroll sideways.
TEST(DemoNfo, LinesFitEverySkinsTextPanel)
{
    const QList<QByteArray> lines = nfo_bytes().split('\n');
    qsizetype longest = 0;
    for (QByteArray line : lines)
        longest = std::max(longest, line.replace("\r", "").size());
    for (const QString& skin : skin_folders()) {
        const IniFile ini = IniFile::load(resolve_nocase(skin_path(skin), QStringLiteral("generell.ini")));
        const QRect panel = settings_rect(ini, QStringLiteral("Memo1"));
        EXPECT_LE(longest * 8, panel.width() - 20) << qPrintable(skin);
    }
}
