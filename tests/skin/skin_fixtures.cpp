/*
 * Assembles BMP files byte by byte in the order the format lays them out: file header, info
 * header, masks, colour table, pixel rows. One writer encodes a picture's pixels itself, the other
 * puts a ready stream behind the headers. Both return the bytes in memory, so a test can alter
 * single fields with put32_at before decoding them or storing them with write_file. No state is
 * kept between calls.
 */
#include "skin_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <stdexcept>

namespace {

// BMP fields are little-endian: 0x1234 is stored as 34 12. Bits above the sixteenth are dropped.
void put16(QByteArray& out, unsigned v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void put32(QByteArray& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Keeps the top `bits` bits of an 8-bit component: at 5 bits, 255 becomes 31 and 7 becomes 0.
unsigned scale_down(int component, int bits) { return static_cast<unsigned>(component) >> (8 - bits); }

} // namespace

// All sizes are worked out before the first byte is written, because the file header states the
// total size and the pixel offset ahead of the data they describe. The order of the put calls is
// the file layout, so moving one shifts every later field.
QByteArray write_bmp(const QImage& source, const BmpLayout& layout)
{
    const QImage picture = source.convertToFormat(QImage::Format_RGB32);
    const int w = picture.width();
    const int h = picture.height();
    const int bits = layout.bits;
    const bool core = layout.header_size == 12;

    std::vector<QRgb> table;
    if (bits <= 8) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The lookup in the pixel loop sets the same opaque alpha, so each pixel finds its
                // entry there.
                const QRgb c = picture.pixel(x, y) | 0xFF000000u;
                if (std::find(table.begin(), table.end(), c) == table.end())
                    table.push_back(c);
            }
        if (table.size() > (std::size_t(1) << bits))
            throw std::runtime_error("too many colours for the bit depth");
        // A 12-byte header has no field for the number of colours, so its table must have the full
        // 2^bits entries. Two colours at 4 bits are filled up to 16 with black; the longer headers
        // record the real count instead.
        if (core)
            table.resize(std::size_t(1) << bits, 0xFF000000u);
    }
    const int entry = core ? 3 : 4;
    // Only behind a 40-byte header do the masks take extra room. The 108 and 124 byte headers hold
    // them inside, so counting them again would put the offset 12 bytes too far.
    const int masks = (layout.bitfields && layout.header_size == 40) ? 12 : 0;
    // Rows are rounded up to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // 16 bytes.
    const int stride = (w * bits + 31) / 32 * 4;
    const int offset = 14 + layout.header_size + masks + static_cast<int>(table.size()) * entry;

    QByteArray out;
    out.append("BM");
    put32(out, static_cast<std::uint32_t>(offset + stride * h));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(offset));
    put32(out, static_cast<std::uint32_t>(layout.header_size));
    std::uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
    if (layout.bitfields) {
        if (bits == 16) {
            red_mask = 0xF800;
            green_mask = 0x07E0;
            blue_mask = 0x001F;
        } else {
            red_mask = 0x000000FF;
            green_mask = 0x0000FF00;
            blue_mask = 0x00FF0000;
        }
    }
    if (core) {
        put16(out, static_cast<unsigned>(w));
        put16(out, static_cast<unsigned>(h));
        put16(out, 1);
        put16(out, static_cast<unsigned>(bits));
    } else {
        put32(out, static_cast<std::uint32_t>(w));
        // A top-down height is stored as its two's complement, so -2 becomes 0xFFFFFFFE.
        put32(out, static_cast<std::uint32_t>(layout.top_down ? -h : h));
        put16(out, 1);
        put16(out, static_cast<unsigned>(bits));
        // Compression 3 is BI_BITFIELDS, 0 is BI_RGB.
        put32(out, layout.bitfields ? 3 : 0);
        put32(out, static_cast<std::uint32_t>(stride * h));
        put32(out, 2835);
        put32(out, 2835);
        put32(out, static_cast<std::uint32_t>(table.size()));
        put32(out, 0);
        if (layout.bitfields) {
            put32(out, red_mask);
            put32(out, green_mask);
            put32(out, blue_mask);
        }
        // The rest of a longer header (alpha mask, colour space, ...) stays zero.
        const int written = 40 + (layout.bitfields ? 12 : 0);
        // With masks, 52 bytes are already written. A 108-byte header then gets 56 zeros, while a
        // 40-byte one gets none, since its masks lie behind it.
        for (int i = written; i < layout.header_size; ++i)
            out.append('\0');
    }
    // Entries are stored blue, green, red; the fourth, reserved byte is left out after a 12-byte
    // header.
    for (QRgb c : table) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        if (!core)
            out.append('\0');
    }
    for (int row = 0; row < h; ++row) {
        // Without top_down the file starts with the bottom row: a picture of 3 rows is written as
        // y = 2, 1, 0.
        const int y = layout.top_down ? row : h - 1 - row;
        // The line must start zeroed: the packed indexes are ORed into it, and the padding at its
        // end is never written otherwise.
        QByteArray line(stride, '\0');
        auto* d = reinterpret_cast<unsigned char*>(line.data());
        for (int x = 0; x < w; ++x) {
            const QRgb c = picture.pixel(x, y);
            switch (bits) {
            case 1:
            case 4:
            case 8: {
                const auto index =
                    static_cast<unsigned>(std::find(table.begin(), table.end(), c | 0xFF000000u) - table.begin());
                const int per_byte = 8 / bits;
                // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x =
                // 1 by 0; at 1 bit, x = 0 shifts by 7.
                const int shift = 8 - bits * (x % per_byte + 1);
                d[x / per_byte] = static_cast<unsigned char>(d[x / per_byte] | (index << shift));
                break;
            }
            case 16: {
                unsigned v;
                // With masks green has 6 bits and red starts at bit 11; without them each
                // component has 5 bits and red starts at bit 10.
                if (layout.bitfields)
                    v = (scale_down(qRed(c), 5) << 11) | (scale_down(qGreen(c), 6) << 5) | scale_down(qBlue(c), 5);
                else
                    v = (scale_down(qRed(c), 5) << 10) | (scale_down(qGreen(c), 5) << 5) | scale_down(qBlue(c), 5);
                d[2 * x] = static_cast<unsigned char>(v & 0xFF);
                d[2 * x + 1] = static_cast<unsigned char>(v >> 8);
                break;
            }
            case 24:
                d[3 * x] = static_cast<unsigned char>(qBlue(c));
                d[3 * x + 1] = static_cast<unsigned char>(qGreen(c));
                d[3 * x + 2] = static_cast<unsigned char>(qRed(c));
                break;
            case 32:
                if (layout.bitfields) {
                    d[4 * x] = static_cast<unsigned char>(qRed(c));
                    d[4 * x + 1] = static_cast<unsigned char>(qGreen(c));
                    d[4 * x + 2] = static_cast<unsigned char>(qBlue(c));
                } else {
                    d[4 * x] = static_cast<unsigned char>(qBlue(c));
                    d[4 * x + 1] = static_cast<unsigned char>(qGreen(c));
                    d[4 * x + 2] = static_cast<unsigned char>(qRed(c));
                }
                d[4 * x + 3] = 0x5A; // not alpha: must be ignored
                break;
            default:
                throw std::runtime_error("unsupported bit depth");
            }
        }
        out.append(line);
    }
    return out;
}

// The size field and the compression follow from the arguments alone, so a stream that breaks the
// rules still gets consistent headers. The palette may be shorter than 2^bits, as its length is
// recorded: 16 entries put the stream at byte 14 + 40 + 64 = 118.
QByteArray write_rle_bmp(
    int bits, int width, int height, const std::vector<QRgb>& palette, const QByteArray& stream, bool top_down)
{
    const int offset = 14 + 40 + static_cast<int>(palette.size()) * 4;
    QByteArray out;
    out.append("BM");
    put32(out, static_cast<std::uint32_t>(offset + stream.size()));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(offset));
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(top_down ? -height : height));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bits));
    put32(out, bits == 8 ? 1 : 2);
    put32(out, static_cast<std::uint32_t>(stream.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, static_cast<std::uint32_t>(palette.size()));
    put32(out, 0);
    for (QRgb c : palette) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    out.append(stream);
    return out;
}

// The four bytes must already be there; the array's length is meant to stay as it is.
void put32_at(QByteArray& bytes, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too, so no test goes on with half a file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void write_text(const QString& path, const QString& text) { write_file(path, text.toLatin1()); }

QByteArray write_jpeg(const QImage& picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG", quality))
        throw std::runtime_error("cannot encode JPEG");
    return bytes;
}

QImage solid(int width, int height, QRgb fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Sizes are compared first, so every pixel read of `b` lies inside it.
bool same_pixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}
