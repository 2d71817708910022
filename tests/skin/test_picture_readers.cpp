/*
 * Checks the bitmap and JPEG decoders and the file name rules that choose between them. Pictures
 * are drawn in memory, encoded by write_bmp or write_jpeg, decoded again and compared, exactly for
 * bitmaps and mostly within a tolerance for JPEG. Damaged input is made from a good file by
 * cutting it short or overwriting header fields, and the resulting error text is compared as a
 * string. The loader tests write real files to a temporary folder, because there the name decides
 * which decoder sees the bytes.
 */
#include "platform/error.h"
#include "skin/bmp_reader.h"
#include "skin/jpeg_reader.h"
#include "skin/picture_loader.h"

#include "error_text.h"
#include "skin_fixtures.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>
#include <string>

using namespace quiltmark;

namespace {

// Takes libjpeg's own constants, so the expected number follows the jerror.h that the test is
// built with.
std::string jpeg_error(int code) { return "JPEG error #" + std::to_string(code); }

// A picture with `colours` colours whose components are 0 or 255 (exact in
// every bit depth), in a pattern that tells rows and columns apart.
QImage test_picture(int colours, int width = 13, int height = 7)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Bits 0, 1 and 2 of c switch red, green and blue on. Two colours therefore give black
            // and red, and eight give each on and off combination. At (1, 2) the sum is 3 + 10 + 2
            // = 15, and 15 % 8 = 7 is white.
            const int c = (x * 3 + y * 5 + (x * y) % 7) % colours;
            picture.setPixel(x, y, qRgb((c & 1) ? 255 : 0, (c & 2) ? 255 : 0, (c & 4) ? 255 : 0));
        }
    return picture;
}

// A 24-bit picture with colours no shorter format could hold.
QImage rich_picture(int width = 13, int height = 7)
{
    // At the default size red runs from 0 to 204 in steps of 17 and green from 0 to 186 in steps
    // of 31. Neither wraps, so each pixel has its own colour and one read from the wrong place is
    // noticed.
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x * 17 % 256, y * 31 % 256, (x * y * 7 + 3) % 256));
    return picture;
}


} // namespace

TEST(BmpReader, EveryLayoutDecodesToTheSamePixels)
{
    struct Case {
        BmpLayout layout;
        int colours;
    };
    std::vector<Case> cases;
    for (const bool top_down : {false, true}) {
        // The braces give bits, top_down, bitfields and header size, in that order. Bitfields are
        // tried only at 16 and 32 bits; a bitmap of 8 bits that claims them is refused, as a later
        // test shows. One bit per pixel can tell only two colours apart, hence the smaller picture
        // palette there.
        for (const int header : {40, 108, 124}) {
            cases.push_back({{1, top_down, false, header}, 2});
            cases.push_back({{4, top_down, false, header}, 8});
            cases.push_back({{8, top_down, false, header}, 8});
            cases.push_back({{16, top_down, false, header}, 8});
            cases.push_back({{16, top_down, true, header}, 8});
            cases.push_back({{24, top_down, false, header}, 8});
            cases.push_back({{32, top_down, false, header}, 8});
            cases.push_back({{32, top_down, true, header}, 8});
        }
    }
    // The 12-byte header stands apart because its height is unsigned and cannot mark a top-down
    // picture.
    for (const int bits : {1, 4, 8, 24})
        cases.push_back({{bits, false, false, 12}, bits == 1 ? 2 : 8});

    for (const Case& c : cases) {
        const QImage picture = test_picture(c.colours);
        const QImage decoded = decode_bmp(write_bmp(picture, c.layout));
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
        EXPECT_TRUE(same_pixels(decoded, picture))
            << "bits " << c.layout.bits << " top_down " << c.layout.top_down << " bitfields " << c.layout.bitfields
            << " header " << c.layout.header_size;
    }
}

TEST(BmpReader, TrueColourKeepsEveryValue)
{
    for (const int bits : {24, 32}) {
        for (const bool bitfields : {false, true}) {
            // Bitfields do not go with 24 bits, so three layouts remain: 24 plain, 32 plain and 32
            // with masks.
            if (bits == 24 && bitfields)
                continue;
            // Components between 0 and 255 show a decoder that drops low bits, which the pictures
            // made only of 0 and 255 could not.
            const QImage picture = rich_picture();
            EXPECT_TRUE(same_pixels(decode_bmp(write_bmp(picture, {bits, false, bitfields, 40})), picture))
                << bits << " " << bitfields;
        }
    }
}

TEST(BmpReader, SixteenBitComponentsScaleToFullRange)
{
    // 5-bit 31 is 255, 0 is 0, 16 is 132 (16 * 255 / 31 rounded); 6-bit 32 is 130.
    QByteArray bytes = write_bmp(solid(1, 1, qRgb(0, 0, 0)), {16, false, true, 40});
    const int pixel = static_cast<int>(bytes.size()) - 4; // one pixel, one row of 4 bytes
    // Red 16, green 32 and blue 31 packed as 5-6-5 bits make 0x841F, stored low byte first as 1F
    // 84. Green becomes 32 * 255 / 63 = 129.5, rounded to 130.
    const unsigned v = (16u << 11) | (32u << 5) | 31u;
    bytes[pixel] = static_cast<char>(v & 0xFF);
    bytes[pixel + 1] = static_cast<char>(v >> 8);
    EXPECT_EQ(decode_bmp(bytes).pixel(0, 0) & 0xFFFFFF, static_cast<QRgb>(qRgb(132, 130, 255) & 0xFFFFFF));
}

TEST(BmpReader, QtsOwnBitmapsAreRead)
{
    QTemporaryDir dir;
    const QImage picture = rich_picture(21, 9);
    const QString path = dir.filePath(QStringLiteral("qt.bmp"));
    // Qt's writer is independent of write_bmp, so a mistake shared by write_bmp and the decoder
    // would show here.
    ASSERT_TRUE(picture.save(path, "BMP"));
    EXPECT_TRUE(same_pixels(load_bmp_file(path), picture));
}

TEST(BmpReader, EveryCutFileIsRefused)
{
    // Width 13 at 24 bits: rows of 39 bytes padded to 40.
    const QByteArray whole = write_bmp(rich_picture(), {24, false, false, 40});
    // The longest cut tried drops two bytes: the final padding byte and one byte of the last
    // pixel. Dropping the padding alone is left out of the loop because it must succeed.
    for (qsizetype n = 0; n < whole.size() - 1; ++n)
        EXPECT_EQ(error_of([&] { decode_bmp(whole.left(n)); }), kInvalid) << "cut to " << n;
    // Only the last row's padding missing: the picture is whole.
    EXPECT_TRUE(same_pixels(decode_bmp(whole.left(whole.size() - 1)), rich_picture()));

    // Thirteen pixels at 4 bits take 7 bytes, padded to 8, so again a cut of two bytes reaches
    // picture data. The colour table adds further places to cut.
    const QByteArray indexed = write_bmp(test_picture(8), {4, true, false, 124});
    for (qsizetype n = 0; n < indexed.size() - 1; ++n)
        EXPECT_EQ(error_of([&] { decode_bmp(indexed.left(n)); }), kInvalid) << "cut to " << n;
}

TEST(BmpReader, ForeignOrMalformedHeadersAreRefused)
{
    const QByteArray good = write_bmp(test_picture(8), {8, false, false, 40});
    struct Case {
        const char* what;
        int at; // offset of a 32-bit field to change, or -1
        std::uint32_t value;
        int at16 = -1; // offset of a 16-bit field to change
        unsigned value16 = 0;
    };
    // Each row changes one field of a good 8-bit file, so a refusal can come only from that field.
    // Offsets count from the start of the file: 10 is the pixel offset, 14 the header size, 18 the
    // width, 22 the height, 28 the bit depth, 30 the compression and 46 the colour count. The
    // 16-bit value 0x4142 is written low byte first, which gives "BA".
    const std::vector<Case> cases = {
        {"signature", -1, 0, 0, 0x4142}, // "BA"
        {"RLE4 compression at 8 bits", 30, 2},
        {"JPEG compression", 30, 4},
        {"bitfields at 8 bits", 30, 3},
        {"header size 20", 14, 20},
        {"header size 64", 14, 64},
        {"width 0", 18, 0},
        {"negative width", 18, static_cast<std::uint32_t>(-13)},
        {"height 0", 22, 0},
        {"pixel offset inside the header", 10, 20},
        {"bit depth 2", -1, 0, 28, 2},
        {"bit depth 0", -1, 0, 28, 0},
        {"huge picture", 18, 1u << 24},
        {"huge colour count", 46, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        if (c.at >= 0)
            put32_at(bytes, c.at, c.value);
        if (c.at16 >= 0) {
            bytes[c.at16] = static_cast<char>(c.value16 & 0xFF);
            bytes[c.at16 + 1] = static_cast<char>(c.value16 >> 8);
        }
        EXPECT_EQ(error_of([&] { decode_bmp(bytes); }), kInvalid) << c.what;
    }
    // Masks that are not one block of bits.
    QByteArray fields = write_bmp(rich_picture(), {32, false, true, 40});
    // The masks follow the 14-byte file header and the 40-byte info header, so offset 54 holds the
    // red one. 0x00FF00FF has a gap between its two blocks of ones.
    put32_at(fields, 54, 0x00FF00FFu);
    EXPECT_EQ(error_of([&] { decode_bmp(fields); }), kInvalid);
    // Data too short to hold a header gets the same error text as a malformed one.
    EXPECT_EQ(error_of([] { decode_bmp(QByteArray()); }), kInvalid);
    EXPECT_EQ(error_of([] { decode_bmp(QByteArray("BM")); }), kInvalid);
}

TEST(BmpReader, ColourIndexBeyondTheTableIsBlack)
{
    // A two-colour 8-bit picture whose colour table is declared with 2 entries.
    QByteArray bytes = write_bmp(test_picture(2, 4, 1), {8, false, false, 40});
    // Four pixels of one byte fill the row without padding, so the fourth byte from the end is
    // pixel 0. An index past the table gives black instead of an error.
    bytes[bytes.size() - 4] = static_cast<char>(200);
    const QImage decoded = decode_bmp(bytes);
    EXPECT_EQ(decoded.pixel(0, 0) & 0xFFFFFF, 0u);
}

TEST(BmpReader, MissingFileOrFolderCannotBeOpened)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("nothing.bmp"));
    EXPECT_EQ(error_of([&] { load_bmp_file(missing); }), "Cannot open file " + missing.toStdString());
    // A folder exists but cannot be read as a file, and it gets the same message as a missing one,
    // with the path as it was passed.
    EXPECT_EQ(error_of([&] { load_bmp_file(dir.path()); }), "Cannot open file " + dir.path().toStdString());
    EXPECT_EQ(error_of([&] { load_jpeg_file(missing); }), "Cannot open file " + missing.toStdString());
}

TEST(JpegReader, DecodesColourAndGreyPictures)
{
    // JPEG is lossy, so even a single flat colour comes back only approximately; hence the
    // tolerance of 4 per component.
    const QImage picture = solid(40, 24, qRgb(200, 40, 90));
    const QImage decoded = decode_jpeg(write_jpeg(picture));
    ASSERT_EQ(decoded.size(), picture.size());
    EXPECT_EQ(decoded.format(), QImage::Format_RGB32);
    const QRgb c = decoded.pixel(20, 12);
    EXPECT_NEAR(qRed(c), 200, 4);
    EXPECT_NEAR(qGreen(c), 40, 4);
    EXPECT_NEAR(qBlue(c), 90, 4);
    EXPECT_EQ(qAlpha(c), 255); // Format_RGB32 needs the fourth byte at 0xFF

    const QImage grey = solid(16, 8, qRgb(77, 77, 77)).convertToFormat(QImage::Format_Grayscale8);
    const QImage decoded_grey = decode_jpeg(write_jpeg(grey));
    ASSERT_EQ(decoded_grey.size(), grey.size());
    const QRgb g = decoded_grey.pixel(3, 3);
    EXPECT_NEAR(qRed(g), 77, 2);
    // Red and blue are compared exactly: whatever level the grey decodes to, it has to reach the
    // channels unchanged.
    EXPECT_EQ(qRed(g), qBlue(g));
}

TEST(JpegReader, ErrorsCarryLibjpegsCode)
{
    // Empty data gets the same code as text or a bitmap: no start-of-image marker.
    EXPECT_EQ(error_of([] { decode_jpeg(QByteArray()); }), jpeg_error(JERR_NO_SOI));
    EXPECT_EQ(error_of([] { decode_jpeg(QByteArray("hello, world")); }), jpeg_error(JERR_NO_SOI));
    const QByteArray bmp = write_bmp(test_picture(8));
    EXPECT_EQ(error_of([&] { decode_jpeg(bmp); }), jpeg_error(JERR_NO_SOI));
}

TEST(JpegReader, EveryCutFileFailsButAMissingEndMarkerDoesNot)
{
    QImage picture = rich_picture(48, 32);
    const QByteArray whole = write_jpeg(picture, 90);
    ASSERT_TRUE(whole.endsWith("\xFF\xD9"));
    // The last length tried is three bytes short, so the cut takes the end marker and at least one
    // byte before it.
    for (qsizetype n = 0; n < whole.size() - 2; ++n) {
        const std::string message = error_of([&] { decode_jpeg(whole.left(n)); });
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix. The number after it is left open, as it depends on where the cut falls.
        EXPECT_EQ(message.rfind("JPEG error #", 0), 0u) << "cut to " << n << ": " << message;
    }
    // Picture data cut in the middle: libjpeg's warning codes.
    const std::string middle = error_of([&] { decode_jpeg(whole.left(whole.size() / 2 + 40)); });
    // For cut picture data libjpeg itself only warns and carries on; the decoder has to turn that
    // warning into an error, or a partly filled picture would pass as good.
    EXPECT_TRUE(middle == jpeg_error(JWRN_HIT_MARKER) || middle == jpeg_error(JWRN_JPEG_EOF)) << middle;
    // All of the picture but the end marker: decoded like the whole file.
    EXPECT_TRUE(same_pixels(decode_jpeg(whole.left(whole.size() - 2)), decode_jpeg(whole)));
}

TEST(PictureLoader, TypeRuleLooksAtTheLastFourCharactersInUpperCase)
{
    struct Case {
        const char* name;
        bool jpeg;
    };
    // The tail is compared with ".JPG" or "JPEG". "ajpeg" therefore counts even without a dot,
    // while "jpg" is too short to contain one, and "a.jpe" ends in neither.
    const std::vector<Case> cases = {
        {"a.jpg", true},
        {"a.JPG", true},
        {"a.Jpg", true},
        {"a.jpeg", true},
        {"a.JPEG", true},
        {"ajpeg", true},
        {"a.jpe", false},
        {"a.bmp", false},
        {"a.png", false},
        {"a.jpg.bmp", false},
        {"jpg", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_jpeg_name(QString::fromLatin1(c.name)), c.jpeg) << c.name;
}

TEST(PictureLoader, JpeNameIsReadAsABitmap)
{
    QTemporaryDir dir;
    const QString jpe = dir.filePath(QStringLiteral("up.jpe"));
    write_file(jpe, write_jpeg(solid(8, 8, qRgb(1, 2, 3))));
    // The name alone sends this JPEG data to the bitmap reader, so the failure is the bitmap error
    // and not a libjpeg number.
    EXPECT_EQ(error_of([&] { load_skin_picture(jpe); }), kInvalid);
    const QString bmp_named_jpe = dir.filePath(QStringLiteral("ok.jpe"));
    write_file(bmp_named_jpe, write_bmp(test_picture(8)));
    EXPECT_TRUE(same_pixels(load_skin_picture(bmp_named_jpe), test_picture(8)));
    const QString jpeg = dir.filePath(QStringLiteral("up.JPEG"));
    write_file(jpeg, write_jpeg(solid(8, 8, qRgb(1, 2, 3))));
    EXPECT_EQ(load_skin_picture(jpeg).size(), QSize(8, 8));
}

TEST(PictureLoader, GeneralReaderChoosesByExtension)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("mask.BMP"));
    write_file(bmp, write_bmp(test_picture(8)));
    EXPECT_TRUE(same_pixels(load_picture_by_extension(bmp, bmp), test_picture(8)));
    const QString jpg = dir.filePath(QStringLiteral("mask.jpg"));
    write_file(jpg, write_jpeg(solid(8, 8, qRgb(255, 255, 255))));
    EXPECT_EQ(load_picture_by_extension(jpg, jpg).size(), QSize(8, 8));

    // The content is a valid bitmap, so only the name can cause the refusal. Unlike
    // load_skin_picture, this reader does not fall back to the bitmap format. The message keeps
    // the spelling ".Png", although matching ignores case, as "mask.BMP" shows.
    const QString png = dir.filePath(QStringLiteral("mask.Png"));
    write_file(png, write_bmp(test_picture(8)));
    EXPECT_EQ(error_of([&] { load_picture_by_extension(png, png); }), "Unknown picture file extension (.Png)");
    const QString bare = dir.filePath(QStringLiteral("mask"));
    write_file(bare, write_bmp(test_picture(8)));
    EXPECT_EQ(error_of([&] { load_picture_by_extension(bare, bare); }), "Unknown picture file extension (.)");
    // The extension of the last component only.
    const QString dotted_folder = dir.filePath(QStringLiteral("a.bmp/mask"));
    // Neither the folder nor the file exists, so the extension must be judged before anything is
    // opened. Taking the last dot of the whole path would wrongly find ".bmp/mask".
    EXPECT_EQ(error_of([&] { load_picture_by_extension(dotted_folder, dotted_folder); }),
        "Unknown picture file extension (.)");
}
