#pragma once
// Reader for Windows bitmap (BMP) files, the skins' picture format.
//
// Accepted: the 14-byte file header "BM", then an info header of 12 bytes (OS/2
// core), 40 (BITMAPINFOHEADER), 52, 56, 108 (V4) or 124 (V5) bytes; the 64-byte
// OS/2 2 header is refused. 1, 4 and 8 bits per pixel with a colour table, 16
// and 24 and 32 bits per pixel; compression BI_RGB, or BI_BITFIELDS for 16 and
// 32 bits (masks after a 40-byte header, or inside a longer one); rows bottom-up
// (positive height) or top-down (negative height), each row padded to 4 bytes.
// The pixel data starts at the file header's offset, or right after the colour
// table when that offset is 0. Colour indices beyond the table are black. The
// alpha byte of 32-bit pictures and the alpha mask are ignored.
//
// Refused with QuiltError("Bitmap image is not valid"): another signature, header
// size, bit depth or compression (RLE included), a width or height of 0, a
// picture of more than kMaxPicturePixels pixels, and data that ends before the
// last row.
//
// Result: a QImage of Format_RGB32 with the picture's width and height.
// Thread rules: reentrant, no shared state.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>

// Largest picture the readers decode (width × height), so that a tiny file that
// claims a huge size cannot exhaust memory: 64 Mi pixels (256 MiB as RGB32).
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 26;

QImage decode_bmp(const QByteArray& data);

// Reads the file at `path` and decodes it. Throws QuiltError("Cannot open file
// <path>") when the file cannot be opened or read (a folder included), else as
// decode_bmp.
QImage load_bmp_file(const QString& path);

