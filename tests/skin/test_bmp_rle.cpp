// Run-length encoded bitmaps (BI_RLE8, BI_RLE4): every escape of the stream, the
// streams the reader refuses, and pictures as ImageMagick writes them. Also the
// error for another picture format saved under a bitmap's name.
#include "skin/bmp_reader.h"
#include "skin/picture_loader.h"

#include "error_text.h"
#include "skin_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace quiltmark;

namespace {


// 16 colours told apart by their red; entry 0 is not black, so that pixels left
// at entry 0 do not pass for pixels left untouched.
const std::vector<QRgb> kPalette = [] {
    // Red runs from 10 in steps of 15 up to 235, so it stays in range and no two entries match.
    // Entry 15 is (235, 65, 27).
    std::vector<QRgb> p;
    for (int i = 0; i < 16; ++i)
        p.push_back(qRgb(10 + i * 15, 200 - i * 9, (i * 53) % 256));
    return p;
}();

// Takes ints so that the streams can be listed as plain numbers; a value such as 200 keeps its low
// eight bits, which is the byte meant.
QByteArray bytes_of(const std::vector<int>& values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}

// The picture the rows describe, top row first: a hex digit is that entry of
// kPalette, 'k' is black.
QImage picture_of(const std::vector<const char*>& rows)
{
    // The first row sets the width, so there must be at least one row and none may be shorter.
    const int width = static_cast<int>(std::string(rows.front()).size());
    QImage picture(width, static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < width; ++x) {
            const char c = rows[static_cast<std::size_t>(y)][x];
            picture.setPixel(x, y, c == 'k' ? qRgb(0, 0, 0) : kPalette[std::stoi(std::string(1, c), nullptr, 16)]);
        }
    return picture;
}

// The reverse of picture_of, used so that a failed comparison prints both pictures as grids of
// digits. A colour that is neither in kPalette nor black shows as '?'. Each row begins with a line
// break, which puts the grid on lines of its own.
std::string rows_of(const QImage& picture)
{
    std::string text;
    for (int y = 0; y < picture.height(); ++y) {
        text += '\n';
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb c = picture.pixel(x, y) | 0xFF000000u;
            const auto at = std::find(kPalette.begin(), kPalette.end(), c);
            text += at == kPalette.end() ? (c == qRgb(0, 0, 0) ? 'k' : '?') : "0123456789abcdef"[at - kPalette.begin()];
        }
    }
    return text;
}

// Runs ImageMagick's convert with `args`; false when it fails.
bool convert(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("convert"), args);
    // A program that does not start or runs for more than 60 seconds also ends in false.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A picture of `colours` (at most 256) colours: flat runs in its upper half, a
// pattern that changes at almost every pixel in its lower half.
QImage palette_picture(int width, int height, int colours)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // In the upper half the index changes only every 9 pixels, which gives runs to encode;
            // in the lower half x and y are mixed to break them up. Different indexes below 256
            // get different reds, as 37 is odd, so no two colours fall together.
            const int i = y < height / 2 ? (x / 9 + y / 3) % colours : (x * 7 + y * 13 + x * y) % colours;
            picture.setPixel(x, y, qRgb((i * 37) % 256, (i * 91) % 256, (i * 53) % 256));
        }
    return picture;
}

// Reads from the highest byte down. The cast to unsigned char keeps a byte of 0x80 or more from
// being sign-extended over the others. The caller must make sure that at + 3 lies inside.
std::uint32_t u32_at(const QByteArray& bytes, int at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

QByteArray read_all(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so callers check the size before they index
    // into it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(BmpRle, EveryEscapeAndRunDecodes)
{
    struct Case {
        const char* what;
        int bits;
        std::vector<int> stream;
        std::vector<const char*> rows; // top row first
    };
    // A stream is made of byte pairs: a count and a value, or 0 and an escape. 0 0 ends the line,
    // 0 1 ends the picture, 0 2 is followed by steps right and up, and 0 n with n of 3 or more by
    // n literal pixels, padded to an even number of bytes. Rows are stored bottom first: in the
    // delta case one pixel of 1 leaves x at 1, the step of 2 and 1 leads to x = 3 one row up, and
    // the 2 lands there.
    const std::vector<Case> cases = {
        {"encoded runs, a row each", 8, {4, 1, 0, 0, 2, 2, 2, 3, 0, 0, 4, 5, 0, 1}, {"5555", "2233", "1111"}},
        {"absolute run of odd length, padded", 8, {0, 3, 1, 2, 3, 0, 1, 4, 0, 1}, {"1234"}},
        {"absolute run of even length", 8, {0, 4, 4, 3, 2, 1, 0, 1}, {"4321"}},
        {"end of line leaves the rest of the row at entry 0", 8, {2, 1, 0, 0, 1, 2, 0, 1}, {"2000", "1100"}},
        {"end of picture leaves the rest at entry 0", 8, {4, 1, 0, 1}, {"0000", "0000", "1111"}},
        {"delta moves right and up", 8, {1, 1, 0, 2, 2, 1, 1, 2, 0, 1}, {"0000", "0002", "1000"}},
        {"delta to the end of a row, then end of line", 8, {4, 1, 0, 2, 0, 1, 0, 0, 1, 3, 0, 1},
            {"3000", "0000", "1111"}},
        {"end of line after the last row, then end of picture", 8, {4, 1, 0, 0, 0, 1}, {"1111"}},
        {"index beyond the colour table is black", 8, {2, 200, 0, 3, 7, 220, 1, 0, 0, 1}, {"kk7k1"}},
        {"runs into the row's padding are dropped", 8, {8, 1, 0, 0, 0, 3, 2, 3, 4, 0, 5, 6, 0, 1}, {"23466", "11111"}},
        {"delta into the row's padding", 8, {0, 2, 7, 0, 1, 5, 0, 0, 5, 6, 0, 1}, {"66666", "00000"}},
        {"RLE4 encoded run takes the two nibbles in turn", 4, {5, 0x12, 0, 1}, {"12121"}},
        {"RLE4 runs into the row's padding are dropped", 4, {8, 0x12, 0, 0, 0, 6, 0x34, 0x56, 0x70, 0, 0, 1},
            {"34567", "12121"}},
        {"RLE4 absolute run of 5 pixels, padded", 4, {0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 2, 0x66, 0, 1},
            {"66000", "12345"}},
        {"RLE4 absolute run of 3 pixels in 2 bytes", 4, {0, 3, 0xab, 0xc0, 2, 0xde, 0, 1}, {"abcde"}},
        {"RLE4 delta", 4, {1, 0x70, 0, 2, 3, 1, 1, 0xf0, 0, 1}, {"0000f", "70000"}},
    };
    for (const Case& c : cases) {
        const QImage expected = picture_of(c.rows);
        // kPalette has 16 entries even at 8 bits, which is why 200 and 220 count as beyond the
        // colour table. A row 5 wide takes 8 bytes at 8 bits, so a run of 8 fits the stored row
        // while only 5 of its pixels show.
        const QByteArray file =
            write_rle_bmp(c.bits, expected.width(), expected.height(), kPalette, bytes_of(c.stream));
        QImage decoded;
        // A refusal ends the test here, since `decoded` would hold no picture to compare.
        ASSERT_EQ(error_of([&] { decoded = decode_bmp(file); }), "(no error)") << c.what;
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32) << c.what;
        EXPECT_EQ(rows_of(decoded), rows_of(expected)) << c.what;
    }
}

TEST(BmpRle, MalformedStreamsAreRefused)
{
    struct Case {
        const char* what;
        int bits;
        int width;
        int height;
        std::vector<int> stream;
    };
    // The limit is the padded row, not the visible width. At 8 bits a row of 4 has no padding, so
    // a fifth pixel is refused; a row of 5 is stored in 8 bytes, so it takes a ninth. At 4 bits a
    // row of 4 is padded to 4 bytes, which is 8 pixels, so again the ninth fails. One end of line
    // after the last row is accepted in the test above; here a second one is not.
    const std::vector<Case> cases = {
        {"encoded run past the end of the row", 8, 4, 2, {5, 1, 0, 1}},
        {"encoded run in a full row", 8, 4, 2, {4, 1, 1, 1, 0, 1}},
        {"absolute run past the end of the row", 8, 4, 2, {0, 5, 1, 2, 3, 4, 5, 0, 0, 1}},
        {"run past the last row", 8, 4, 1, {4, 1, 0, 0, 1, 1, 0, 1}},
        {"end of line past the last row", 8, 4, 1, {0, 0, 0, 0, 0, 1}},
        {"delta past the right edge", 8, 4, 2, {1, 1, 0, 2, 4, 0, 0, 1}},
        {"delta past the top", 8, 4, 2, {0, 2, 0, 2, 0, 1}},
        {"delta after the last row", 8, 4, 2, {0, 0, 0, 0, 0, 2, 0, 0, 0, 1}},
        {"delta cut short", 8, 4, 2, {0, 2, 1}},
        {"absolute run cut short", 8, 4, 2, {0, 3, 1, 2}},
        {"no end of picture", 8, 4, 2, {4, 1, 0, 0}},
        {"no end of picture after an absolute run's padding", 8, 4, 2, {0, 3, 1, 2, 3}},
        {"empty stream", 8, 4, 2, {}},
        {"a lone byte", 8, 4, 2, {4}},
        {"cut inside a pair", 8, 4, 2, {4, 1, 0}},
        {"encoded run past the row's padding", 8, 5, 2, {9, 1, 0, 1}},
        {"absolute run past the row's padding", 8, 5, 2, {0, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 1}},
        {"delta past the row's padding", 8, 5, 2, {0, 2, 9, 0, 0, 1}},
        {"RLE4 encoded run past the row's padding", 4, 4, 2, {9, 0x12, 0, 1}},
        {"RLE4 absolute run past the row's padding", 4, 4, 2, {0, 9, 0x12, 0x34, 0x56, 0x78, 0x90, 0, 0, 1}},
        {"RLE4 absolute run cut short", 4, 4, 2, {0, 4, 0x12}},
    };
    for (const Case& c : cases) {
        const QByteArray file = write_rle_bmp(c.bits, c.width, c.height, kPalette, bytes_of(c.stream));
        // One message covers all the cases, so `what` is the only sign of which stream was let
        // through.
        EXPECT_EQ(error_of([&] { decode_bmp(file); }), kInvalid) << c.what;
    }
}

TEST(BmpRle, LayoutsRunLengthCannotHaveAreRefused)
{
    // This file must decode first: each case below differs from a readable one in a single
    // respect, so the refusal can be put down to that.
    const QByteArray good = write_rle_bmp(8, 4, 2, kPalette, bytes_of({4, 1, 0, 0, 4, 2, 0, 1}));
    ASSERT_EQ(error_of([&] { decode_bmp(good); }), "(no error)");
    struct Case {
        const char* what;
        QByteArray file;
    };
    // Byte 28 holds the bits per pixel and byte 30 the compression, 1 for RLE8 and 2 for RLE4. The
    // writer derives the compression from the bits, so a mismatched pair can only be made by
    // patching the finished file.
    QByteArray rle8_at_4_bits = write_rle_bmp(4, 4, 2, kPalette, bytes_of({4, 0x11, 0, 1}));
    put32_at(rle8_at_4_bits, 30, 1);
    QByteArray rle8_at_24_bits = good;
    // The depth is a 16-bit field whose high byte is already 0, so setting the low byte is enough.
    rle8_at_24_bits[28] = 24;
    QByteArray rle4_at_1_bit = good;
    rle4_at_1_bit[28] = 1;
    put32_at(rle4_at_1_bit, 30, 2);
    QByteArray data_past_the_end = good;
    // Bytes 10 to 13 hold the pixel data's offset, moved here to 2 bytes behind the end of the
    // file.
    put32_at(data_past_the_end, 10, static_cast<std::uint32_t>(good.size() + 2));
    const std::vector<Case> cases = {
        {"top-down", write_rle_bmp(8, 4, 2, kPalette, bytes_of({4, 1, 0, 0, 4, 2, 0, 1}), true)},
        {"RLE8 at 4 bits", rle8_at_4_bits},
        {"RLE8 at 24 bits", rle8_at_24_bits},
        {"RLE4 at 1 bit", rle4_at_1_bit},
        {"pixel data past the end", data_past_the_end},
    };
    for (const Case& c : cases)
        EXPECT_EQ(error_of([&] { decode_bmp(c.file); }), kInvalid) << c.what;
}

TEST(BmpRle, EveryCutFileIsRefused)
{
    for (const int bits : {8, 4}) {
        // Both streams use an absolute run with padding, a delta, encoded runs and an end of line,
        // so the cuts fall inside each of these. The row of 5 is filled in parts: three literal
        // pixels, then one row up, two more from x = 3, a line end and a full row of 5. The end of
        // picture comes last, so even a cut of one byte leaves the stream unfinished.
        const std::vector<int> stream = bits == 8
            ? std::vector<int>{0, 3, 1, 2, 3, 0, 0, 2, 0, 1, 2, 9, 0, 0, 5, 4, 0, 1}
            : std::vector<int>{0, 3, 0x12, 0x30, 0, 2, 0, 1, 2, 0x9a, 0, 0, 5, 0x44, 0, 1};
        const QByteArray whole = write_rle_bmp(bits, 5, 3, kPalette, bytes_of(stream));
        ASSERT_EQ(error_of([&] { decode_bmp(whole); }), "(no error)") << bits;
        // Starts at the empty file and goes up through the headers and the colour table into the
        // stream. At 8 bits the whole file has 14 + 40 + 64 + 18 = 136 bytes, so 136 cuts are
        // tried.
        for (qsizetype n = 0; n < whole.size(); ++n)
            EXPECT_EQ(error_of([&] { decode_bmp(whole.left(n)); }), kInvalid) << bits << " bits, cut to " << n;
    }
}

// What ImageMagick writes for a palette picture without being asked (RLE8), and
// what it writes when asked for 16 colours, decode like its uncompressed output.
TEST(BmpRle, ImageMagicksRunLengthPicturesDecodeLikeItsUncompressedOnes)
{
    if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty())
        GTEST_SKIP() << "needs ImageMagick's convert";
    QTemporaryDir dir;
    struct Case {
        int colours;
        QStringList options;
    };
    const Case cases[] = {
        {200, {"-type", "Palette"}},
        {16, {"-colors", "16"}},
    };
    for (const Case& c : cases) {
        const QImage picture = palette_picture(37, 23, c.colours);
        const QString source = dir.filePath(QStringLiteral("source.bmp"));
        // Both conversions start from this 24-bit file, so they differ only in the compression
        // asked for.
        write_file(source, write_bmp(picture, {24, false, false, 40}));
        const QString rle = dir.filePath(QStringLiteral("rle.bmp"));
        const QString plain = dir.filePath(QStringLiteral("plain.bmp"));
        ASSERT_TRUE(convert(QStringList{source} + c.options + QStringList{"-compress", "RLE", "BMP3:" + rle}));
        ASSERT_TRUE(convert(QStringList{source} + c.options + QStringList{"-compress", "None", "BMP3:" + plain}));

        const QByteArray rle_bytes = read_all(rle);
        // 54 is the file header's 14 bytes plus the info header's 40, so the reads at 28 and 30
        // stay inside.
        ASSERT_GT(rle_bytes.size(), 54);
        const std::uint32_t compression = u32_at(rle_bytes, 30);
        const int bits = static_cast<unsigned char>(rle_bytes[28]);
        // Either pairing of depth and compression is accepted. The check is needed because without
        // run-length data in the file the comparisons below would pass without testing the
        // decoder's RLE path.
        EXPECT_TRUE((compression == 1 && bits == 8) || (compression == 2 && bits == 4))
            << c.colours << " colours: compression " << compression << " at " << bits << " bits";
        EXPECT_EQ(u32_at(read_all(plain), 30), 0u) << c.colours << " colours";

        const QImage decoded = load_bmp_file(rle);
        EXPECT_TRUE(same_pixels(decoded, load_bmp_file(plain))) << c.colours << " colours";
        // An exact match is possible because the picture has no more colours than the palette
        // asked for.
        EXPECT_TRUE(same_pixels(decoded, picture)) << c.colours << " colours";
        // Qt's own reader agrees.
        EXPECT_TRUE(same_pixels(decoded, QImage(rle).convertToFormat(QImage::Format_RGB32))) << c.colours;
    }
}

TEST(PictureLoader, AnotherFormatUnderABitmapsNameIsNamed)
{
    QTemporaryDir dir;
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(solid(8, 8, qRgb(1, 2, 3)).save(&buffer, "PNG"));
    }
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* format; // nullptr: refused as a bitmap
    };
    // The lengths are given because the signatures contain zero bytes, at which a plain C string
    // would end. The AVI literal is split since \x00 would otherwise take the A as another hex
    // digit. It begins with RIFF like the WebP one, so the name after the size has to decide. The
    // last three show that a JPEG under .bmp, and a PNG under another extension, get the general
    // refusal.
    const std::vector<Case> cases = {
        {"up.bmp", png, "PNG"},
        {"UP.BMP", png, "PNG"},
        {"anim.bmp", QByteArray("GIF89a\x08\x00\x08\x00", 10), "GIF"},
        {"old.bmp", QByteArray("GIF87a\x08\x00\x08\x00", 10), "GIF"},
        {"scan.bmp", QByteArray("II*\x00\x08\x00\x00\x00", 8), "TIFF"},
        {"mac.bmp", QByteArray("MM\x00*\x00\x00\x00\x08", 8), "TIFF"},
        {"web.bmp", QByteArray("RIFF\x1a\x00\x00\x00WEBPVP8 ", 16), "WebP"},
        {"movie.bmp",
            QByteArray("RIFF\x1a\x00\x00\x00"
                       "AVI LIST",
                16),
            nullptr},
        {"photo.bmp", write_jpeg(solid(8, 8, qRgb(1, 2, 3))), nullptr},
        {"up.png", png, nullptr},
        {"up.jpe", png, nullptr},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        write_file(path, c.bytes);
        const std::string expected =
            c.format ? path.toStdString() + " is a " + c.format + " picture; save it as BMP or JPEG" : kInvalid;
        // Both entry points must give the same text for the same file.
        EXPECT_EQ(error_of([&] { load_skin_picture(path); }), expected) << c.name;
        EXPECT_EQ(error_of([&] { load_bmp_file(path); }), expected) << c.name;
    }
    // The mask's reader, choosing by the extension, says the same.
    const QString mask = dir.filePath(QStringLiteral("mask.Bmp"));
    // The extension is in mixed case here, so choosing the reader by it must not depend on case.
    write_file(mask, png);
    EXPECT_EQ(error_of([&] { load_picture_by_extension(mask, mask); }),
        mask.toStdString() + " is a PNG picture; save it as BMP or JPEG");
}
