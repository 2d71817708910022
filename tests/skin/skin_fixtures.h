#pragma once
// Fixture makers for the skin tests: bitmap files in every layout the reader
// takes, JPEG files, skin description files and whole skin folders.
// Errors: the writers throw std::runtime_error when a file cannot be written.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

struct BmpLayout {
    int bits = 24;          // 1, 4, 8, 16, 24 or 32
    bool top_down = false;  // negative height
    bool bitfields = false; // 16: 5-6-5 masks; 32: red low, blue high (R,G,B,X bytes)
    int header_size = 40;   // 12 (core; 1/4/8/24 bits), 40, 108 or 124
};

// Writes `picture` in `layout`. For 1, 4 and 8 bits the colour table holds the
// picture's distinct colours in the order met (at most 2^bits of them).
// 16-bit BI_RGB is 5-5-5; choose components the format can hold exactly
// (0 and 255 always can).
QByteArray write_bmp(const QImage& picture, const BmpLayout& layout = {});

// A run-length encoded bitmap (BI_RLE8 for `bits` 8, BI_RLE4 for 4) with a
// 40-byte header, `palette` as its colour table and `stream` as its pixel data,
// written as given (the stream is not checked).
QByteArray write_rle_bmp(
    int bits, int width, int height, const std::vector<QRgb>& palette, const QByteArray& stream, bool top_down = false);

// Overwrites the little-endian 32-bit field at byte `at` of `bytes`.
void put32_at(QByteArray& bytes, int at, std::uint32_t v);

void write_file(const QString& path, const QByteArray& bytes);
void write_text(const QString& path, const QString& text);

// JPEG through Qt's writer, at `quality` (0..100).
QByteArray write_jpeg(const QImage& picture, int quality = 100);

// A picture of `width` x `height` filled with `fill` (0xAARRGGBB).
QImage solid(int width, int height, QRgb fill);

// Pixels of two pictures equal (sizes too), alpha ignored.
bool same_pixels(const QImage& a, const QImage& b);
