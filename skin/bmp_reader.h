#pragma once
// Reader for Windows bitmap (BMP) files, the skins' picture format.
//
// Accepted: the 14-byte file header "BM", then an info header of 12 bytes (OS/2
// core), 40 (BITMAPINFOHEADER), 52, 56, 108 (V4) or 124 (V5) bytes; the 64-byte
// OS/2 2 header is refused. 1, 4 and 8 bits per pixel with a colour table, 16
// and 24 and 32 bits per pixel; compression BI_RGB, BI_BITFIELDS for 16 and
// 32 bits (masks after a 40-byte header, or inside a longer one), BI_RLE8 for 8
// bits and BI_RLE4 for 4 bits (below). Rows bottom-up (positive
// height) or, uncompressed only, top-down (negative height); uncompressed rows
// are padded to 4 bytes. The pixel data starts at the file header's offset, or
// right after the colour table when that offset is 0; a run-length stream runs
// from there to the end of the data. Colour indices beyond the table are black.
// The alpha byte of 32-bit pictures and the alpha mask are ignored.
//
// Refused with QuiltError("Bitmap image is not valid"): another signature, header
// size, bit depth or compression (RLE at another depth included), a top-down
// run-length picture, a width or height of 0, a picture of more than
// kMaxPicturePixels pixels, data that ends before the last row, and a malformed
// run-length stream.
//
// Run-length encoded pixels are a sequence of byte pairs. A first byte n > 0 is
// an encoded run: n pixels of the colour index in the second byte (RLE4: its two
// nibbles taken in turn, high first). A first byte 0 is an escape: 0 ends the
// line (on to the start of the next row), 1 ends the picture, 2 is a delta (the
// next two bytes move right and up by that many pixels), and 3 to 255 starts an
// absolute run of that many pixels whose indices follow (RLE4: two per byte,
// high nibble first), padded to an even number of bytes. Pixels that no run
// covers take colour index 0. A row is as long as it would be stored
// uncompressed, padded to 4 bytes: runs may cover the padding, whose pixels are
// dropped. The stream is refused when a run passes the end of that row or starts
// past the last row, an end of line passes the last row, a delta leaves the rows,
// or the data ends before the end-of-picture escape.
//
// Result: a QImage of Format_RGB32 with the picture's width and height.
// Thread rules: reentrant, no shared state.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

namespace quiltmark {

// Largest picture the readers decode (width × height), so that a tiny file that
// claims a huge size cannot exhaust memory: 64 Mi pixels (256 MiB as RGB32).
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 26;

QImage decode_bmp(const QByteArray& data);

// Reads the file at `path` and decodes it. Throws QuiltError("Cannot open file
// <path>") when the file cannot be opened or read (a folder included);
// QuiltError("<path> is a PNG picture; save it as BMP or JPEG") when `path` ends
// in ".bmp" (any letter case) but holds a PNG, GIF, TIFF or WebP picture (the
// format named as foreign_picture_format, skin/picture_file.h, names it); else
// as decode_bmp.
QImage load_bmp_file(const QString& path);

} // namespace quiltmark
