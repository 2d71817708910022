// The NFO window draws the demo disk's dos_font.fon glyphs, pixel for pixel.
//
// The expected pixels come straight from the .fon file through FreeType, by
// glyph number (byte + 1 in a font whose first character is 0), so they do not
// pass through the Unicode twin that the window uses.
#include "nfo_window_fixture.h"

#include <QTextEdit>

using namespace quiltmark;

TEST_F(NfoDosFont, BoxCornersAndLineAreTheFontsGlyphs)
{
    write_nfo("\xC9\xCD\xBB");
    show();
    const QImage expected = glyph_cells({"\xC9\xCD\xBB"}, 3);
    EXPECT_TRUE(find_cells(memo_pixels(), expected).has_value());
}

// Lines lie 16 pixels apart, blank ones included (also a blank first line, and
// while the memo's own font is 1 point), so the boxes close.
TEST_F(NfoDosFont, LinesStackWithoutGapsBlankLinesIncluded)
{
    const std::vector<QByteArray> rows = {"", "\xC9\xCD\xBB", "\xBA\xB1\xBA", "", "\xC8\xCD\xBC"};
    write_nfo("\r\n\xC9\xCD\xBB\r\n\xBA\xB1\xBA\r\n\r\n\xC8\xCD\xBC");
    show();
    EXPECT_EQ(form().nfomemo->font().pixelSize(), 1) << "the DOS font is there: the memo's own font is 1 point";
    const auto at = find_cells(memo_pixels(), glyph_cells(rows, 3));
    ASSERT_TRUE(at.has_value());
    // The blank first line is the first line of the memo.
    EXPECT_LT(at->y(), 8);
}
