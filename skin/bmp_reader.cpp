/*
 * Turns bitmap bytes into an RGB32 image in two stages. read_layout checks the headers and reduces
 * the accepted variants to one Layout; the later steps take sizes, offsets and masks from that
 * Layout and do not read the headers again. decode_bmp then builds the colour table and either
 * plays a run-length stream through RleCursor or converts stored rows with decode_row. Offsets are
 * range-checked by Bytes, which throws, while decode_row and decode_rle take raw pointers and
 * depend on decode_bmp having checked the start and length first.
 */
#include "skin/bmp_reader.h"

#include "platform/error.h"
#include "platform/heap_policy.h"
#include "skin/picture_file.h"

#include <QRgb>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace quiltmark {

namespace {

// Being noreturn, it can end a switch branch or a failed check with no break or return value after
// it.
[[noreturn]] void invalid() { throw QuiltError(QStringLiteral("Bitmap image is not valid")); }

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::int64_t kFileHeaderSize = 14;

// Little-endian reads that refuse to leave the data.
class Bytes {
public:
    // Keeps a pointer into `data` and no copy, so the array must outlive this object and stay
    // unchanged.
    explicit Bytes(const QByteArray& data)
        : p_(reinterpret_cast<const unsigned char*>(data.constData())), n_(data.size())
    {
    }
    std::int64_t size() const { return n_; }
    const unsigned char* at(std::int64_t offset, std::int64_t length) const
    {
        // The test order matters: once offset <= n_ is known, n_ - offset cannot be negative, and
        // no sum is formed that could overflow. With n_ 100, offset 98 and length 4, 4 > 2 throws.
        // Length 0 at offset n_ passes and gives the end pointer, which decode_bmp uses for a
        // stream start.
        if (offset < 0 || length < 0 || offset > n_ || length > n_ - offset)
            invalid();
        return p_ + offset;
    }
    std::uint16_t u16(std::int64_t offset) const
    {
        const unsigned char* b = at(offset, 2);
        return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
    }
    std::uint32_t u32(std::int64_t offset) const
    {
        const unsigned char* b = at(offset, 4);
        // Each byte is widened before its shift; as a plain int, a high byte shifted by 24 would
        // run into the sign bit.
        return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8)
            | (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    }
    std::int32_t i32(std::int64_t offset) const { return static_cast<std::int32_t>(u32(offset)); }

private:
    const unsigned char* p_;
    std::int64_t n_;
};

// One colour component of a 16- or 32-bit pixel, scaled to 8 bits.
class BitField {
public:
    // A default field, like one with mask 0, has bits_ 0 and yields 0 for any pixel.
    BitField() = default;
    explicit BitField(std::uint32_t mask) : mask_(mask)
    {
        if (mask == 0)
            return;
        // Mask 0x07E0 gives shift 5 and bits 0x3F; 0x3F & 0x40 is 0, so it is accepted as 6 bits
        // wide. Mask 0x5 gives 5 & 6 = 4 and is refused.
        shift_ = std::countr_zero(mask);
        const std::uint32_t bits = mask >> shift_;
        if ((bits & (bits + 1)) != 0) // not one contiguous block of ones
            invalid();
        bits_ = std::popcount(bits);
        max_ = bits;
    }
    unsigned value(std::uint32_t pixel) const
    {
        if (bits_ == 0)
            return 0;
        const std::uint32_t v = (pixel & mask_) >> shift_;
        // Wide fields keep their top 8 bits. Taking this branch first also keeps the
        // multiplication below small, since v is then at most 127.
        if (bits_ >= 8)
            return v >> (bits_ - 8);
        // Half of max_ is added so that the division rounds to nearest: for a 5-bit field, 16
        // becomes (4080 + 15) / 31 = 132, and 31 becomes exactly 255.
        return static_cast<unsigned>((v * 255u + max_ / 2) / max_);
    }

private:
    std::uint32_t mask_ = 0;
    int shift_ = 0;
    int bits_ = 0;
    std::uint32_t max_ = 1;
};

// What decoding needs from the headers. Height is positive here, with the row order moved to
// top_down; pixel_start is not yet checked against the end of the data.
struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool top_down = false;
    int bits = 0;
    bool core = false; // OS/2 core header: 3-byte colour table entries
    std::uint32_t compression = kBiRgb;
    std::int64_t header_end = 0;
    std::int64_t table_start = 0;
    std::int64_t table_entries = 0; // entries stored in the file
    std::int64_t pixel_start = 0;
    BitField red, green, blue;
};

Layout read_layout(const Bytes& in)
{
    const unsigned char* sig = in.at(0, 2);
    if (sig[0] != 'B' || sig[1] != 'M')
        invalid();
    const std::uint32_t off_bits = in.u32(10);
    const std::uint32_t header_size = in.u32(14);
    Layout l;
    std::int64_t colours_used = 0;
    switch (header_size) {
    // This header has unsigned 16-bit sizes and no compression or colour count, so compression
    // stays kBiRgb and the rows are bottom-up.
    case 12:
        l.core = true;
        l.width = in.u16(18);
        l.height = in.u16(20);
        l.bits = in.u16(24);
        break;
    case 40:
    case 52:
    case 56:
    case 108:
    case 124: {
        l.width = in.i32(18);
        // Widened before the sign change, because -2147483648 has no positive 32-bit counterpart.
        const std::int64_t h = in.i32(22);
        l.top_down = h < 0;
        l.height = h < 0 ? -h : h;
        l.bits = in.u16(28);
        l.compression = in.u32(30);
        colours_used = in.u32(46);
        break;
    }
    default:
        invalid();
    }
    l.header_end = kFileHeaderSize + header_size;
    // Neither factor exceeds 2^31, so the 64-bit product cannot overflow. Passing this test also
    // bounds each side by the pixel limit, which makes the later casts to int lossless.
    if (l.width <= 0 || l.height <= 0 || l.width * l.height > kMaxPicturePixels)
        invalid();

    switch (l.bits) {
    case 1:
    case 24:
        if (l.compression != kBiRgb)
            invalid();
        break;
    case 4:
    case 8:
        if (l.compression != kBiRgb && l.compression != (l.bits == 8 ? kBiRle8 : kBiRle4))
            invalid();
        // Run-length encoded rows run bottom-up only.
        if (l.compression != kBiRgb && l.top_down)
            invalid();
        break;
    case 16:
    case 32:
        if (l.core || (l.compression != kBiRgb && l.compression != kBiBitfields))
            invalid();
        break;
    default:
        invalid();
    }

    l.table_start = l.header_end;
    if (l.compression == kBiBitfields) {
        // A 40-byte header is followed by the three masks; longer headers hold them.
        const std::int64_t masks = kFileHeaderSize + 40;
        // Offset 54 serves both cases: it is the first byte after a 40-byte header and the mask
        // position inside a longer one.
        l.red = BitField(in.u32(masks));
        l.green = BitField(in.u32(masks + 4));
        l.blue = BitField(in.u32(masks + 8));
        // The table, and pixel data placed by default, then start at 66 instead of 54.
        if (header_size == 40)
            l.table_start += 12;
    } else if (l.bits == 16) {
        // Without masks, 16-bit pixels hold five bits per colour and the top bit is unused.
        l.red = BitField(0x7C00);
        l.green = BitField(0x03E0);
        l.blue = BitField(0x001F);
    } else if (l.bits == 32) {
        l.red = BitField(0x00FF0000);
        l.green = BitField(0x0000FF00);
        l.blue = BitField(0x000000FF);
    }

    const std::int64_t entry_size = l.core ? 3 : 4;
    // Above 8 bits nothing is loaded from a table, but a declared one still counts when
    // pixel_start is derived from it.
    std::int64_t declared = colours_used;
    if (l.bits <= 8) {
        const std::int64_t most = std::int64_t(1) << l.bits;
        if (declared == 0 || l.core)
            declared = most;
        // Loading stops at what an index can reach, while `declared` keeps the full count for
        // finding the pixels. At 4 bits with a 40-byte header and 20 declared colours, 16 are
        // loaded and default pixel data starts at 54 + 80 = 134.
        l.table_entries = std::min(declared, most);
        in.at(l.table_start, l.table_entries * entry_size); // the table must be there
    }
    if (off_bits != 0) {
        // The offset is compared with the header's end only, not with the end of the masks or
        // table.
        if (off_bits < static_cast<std::uint32_t>(l.header_end))
            invalid();
        l.pixel_start = off_bits;
    } else {
        l.pixel_start = l.table_start + declared * entry_size;
    }
    return l;
}

std::vector<QRgb> read_colour_table(const Bytes& in, const Layout& l)
{
    // One slot for every value an index of this depth can take, so lookups need no bounds check;
    // slots the file does not fill stay black. Deeper pictures get a single unused entry.
    std::vector<QRgb> table(std::size_t(1) << (l.bits <= 8 ? l.bits : 0), qRgb(0, 0, 0));
    const std::int64_t entry_size = l.core ? 3 : 4;
    for (std::int64_t i = 0; i < l.table_entries; ++i) {
        // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is skipped.
        const unsigned char* e = in.at(l.table_start + i * entry_size, 3);
        table[static_cast<std::size_t>(i)] = qRgb(e[2], e[1], e[0]);
    }
    return table;
}

// Converts one stored row. `src` must hold the row's bytes without padding and `out` must have
// room for l.width pixels; neither is checked here.
void decode_row(const unsigned char* src, const Layout& l, const std::vector<QRgb>& table, QRgb* out)
{
    const auto width = static_cast<int>(l.width);
    switch (l.bits) {
    case 1:
    case 4:
    case 8: {
        const int per_byte = 8 / l.bits;
        const unsigned mask = (1u << l.bits) - 1;
        for (int x = 0; x < width; ++x) {
            const unsigned byte = src[x / per_byte];
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 0 shifts by 7.
            const int shift = 8 - l.bits * (x % per_byte + 1);
            out[x] = table[(byte >> shift) & mask];
        }
        break;
    }
    case 16:
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = src[2 * x] | (src[2 * x + 1] << 8);
            out[x] = qRgb(static_cast<int>(l.red.value(p)), static_cast<int>(l.green.value(p)),
                static_cast<int>(l.blue.value(p)));
        }
        break;
    case 24:
        for (int x = 0; x < width; ++x)
            out[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
    case 32:
        for (int x = 0; x < width; ++x) {
            const unsigned char* b = src + 4 * x;
            const std::uint32_t p = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8)
                | (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
            out[x] = qRgb(static_cast<int>(l.red.value(p)), static_cast<int>(l.green.value(p)),
                static_cast<int>(l.blue.value(p)));
        }
        break;
    default:
        invalid();
    }
}

// Writes pixels of one row from left to right. A row is as long as it is stored
// uncompressed, padded to 4 bytes: runs may fill that padding (ImageMagick's
// writer does), and pixels beyond the picture's width are dropped.
class RleCursor {
public:
    // Table and image are held by reference and must outlive the cursor. For row_length_, 5 pixels
    // at 4 bits are 20 bits, rounded up to 32, so 8 pixels. Its initialiser reads width_, which
    // therefore has to be declared before it.
    RleCursor(int bits, const std::vector<QRgb>& table, QImage& image)
        : bits_(bits), table_(table), image_(image), width_(image.width()), height_(image.height()),
          row_length_(static_cast<int>((std::int64_t(width_) * bits + 31) / 32 * 32 / bits))
    {
    }

    // Room for `count` more pixels in the current row.
    bool fits(int count) const { return y_ < height_ && count <= row_length_ - x_; }

    // `count` pixels of the index (RLE8) or the two alternating indices (RLE4) in `value`.
    void run(int count, unsigned value)
    {
        // An RLE4 value 0x3A with count 3 paints indices 3, 10, 3; for RLE8 both entries are the
        // same colour.
        const QRgb colours[2] = {
            bits_ == 8 ? table_[value] : table_[value >> 4], bits_ == 8 ? table_[value] : table_[value & 0x0F]};
        // Valid only after fits() has returned true, since row() does not check y_.
        QRgb* out = row();
        for (int i = 0; i < count && x_ + i < width_; ++i)
            out[x_ + i] = colours[i & 1];
        // Advances by the whole count, dropped pixels included, so that the next fits() sees how
        // much padding is used up.
        x_ += count;
    }

    // `count` pixels whose indices are stored one per byte (RLE8) or two per byte (RLE4).
    void literal(int count, const unsigned char* indices)
    {
        QRgb* out = row();
        for (int i = 0; i < count && x_ + i < width_; ++i)
            out[x_ + i] = bits_ == 8 ? table_[indices[i]] : table_[(indices[i / 2] >> ((i & 1) ? 0 : 4)) & 0x0F];
        x_ += count;
    }

    // y_ may reach height_, one past the top row. From there fits() and delta() refuse, but the
    // end-of-picture escape is still accepted.
    bool end_of_line()
    {
        if (y_ >= height_)
            return false;
        x_ = 0;
        ++y_;
        return true;
    }

    bool delta(int right, int up)
    {
        // Both limits are tested before anything moves. With height 10 and y_ 7, up 2 reaches the
        // last row and up 3 is refused.
        if (right > row_length_ - x_ || up >= height_ - y_)
            return false;
        x_ += right;
        y_ += up;
        return true;
    }

private:
    // Turns the bottom-based y_ into Qt's top-based line number, so y_ 0 is line height_ - 1.
    QRgb* row() { return reinterpret_cast<QRgb*>(image_.scanLine(height_ - 1 - y_)); }

    int bits_;
    const std::vector<QRgb>& table_;
    QImage& image_;
    int width_;
    int height_;
    int row_length_; // in pixels, with the padding
    int x_ = 0;
    int y_ = 0; // counted from the bottom row
};

// Decodes a BI_RLE8 (`bits` 8) or BI_RLE4 (`bits` 4) stream of `size` bytes into
// `image`; false when the stream is malformed.
bool decode_rle(const unsigned char* data, std::int64_t size, int bits, const std::vector<QRgb>& table, QImage& image)
{
    // Done first, so pixels skipped by a delta, an early line end or an early picture end already
    // have their colour.
    image.fill(table[0]);
    RleCursor cursor(bits, table, image);
    std::int64_t at = 0;
    for (;;) {
        // Also catches `at` standing one past `size`, which happens when the padding byte of a
        // final absolute run is absent.
        if (size - at < 2)
            return false; // ended before the end-of-picture escape
        const unsigned first = data[at];
        const unsigned second = data[at + 1];
        at += 2;
        if (first > 0) {
            if (!cursor.fits(static_cast<int>(first)))
                return false;
            cursor.run(static_cast<int>(first), second);
            continue;
        }
        switch (second) {
        case 0:
            if (!cursor.end_of_line())
                return false;
            break;
        case 1:
            return true;
        case 2:
            if (size - at < 2 || !cursor.delta(data[at], data[at + 1]))
                return false;
            at += 2;
            break;
        default: {
            const int count = static_cast<int>(second);
            // Five RLE4 pixels take 3 bytes, and the padding below moves on by 4.
            const std::int64_t bytes = bits == 8 ? count : (count + 1) / 2;
            if (!cursor.fits(count) || size - at < bytes)
                return false;
            cursor.literal(count, data + at);
            at += bytes + (bytes & 1); // absolute runs are padded to 16 bits
            break;
        }
        }
    }
}

QImage new_picture(const Layout& l)
{
    QImage image(static_cast<int>(l.width), static_cast<int>(l.height), QImage::Format_RGB32);
    // The sizes were validated by read_layout, so a null image is reported as failed allocation.
    if (image.isNull())
        throw QuiltError(QStringLiteral("Out of memory"));
    prefault_for_writing(image.bits(), static_cast<std::size_t>(image.sizeInBytes()));
    return image;
}

bool is_run_length_encoded(const Layout& l) { return l.compression == kBiRle8 || l.compression == kBiRle4; }

} // namespace

QImage decode_bmp(const QByteArray& data)
{
    const Bytes in(data);
    const Layout l = read_layout(in);
    const std::vector<QRgb> table = read_colour_table(in, l);

    if (is_run_length_encoded(l)) {
        // The stream runs from the pixel data to the end of the file.
        const unsigned char* stream = in.at(l.pixel_start, 0);
        QImage image = new_picture(l);
        // The zero-length at() call above guarantees that pixel_start is within the data, so the
        // size passed here is not negative.
        if (!decode_rle(stream, in.size() - l.pixel_start, l.bits, table, image))
            invalid();
        return image;
    }

    // A row of 5 pixels at 24 bits has 15 bytes of data and a stride of 16; two such rows need at
    // least 31 bytes.
    const std::int64_t stride = (l.width * l.bits + 31) / 32 * 4;
    const std::int64_t last_row_bytes = (l.width * l.bits + 7) / 8;
    // Every row must be there; the last one may lack its padding.
    in.at(l.pixel_start, stride * (l.height - 1) + last_row_bytes);

    // Allocated only after the length check, so a short file claiming a large picture fails
    // without using that memory.
    QImage image = new_picture(l);
    for (std::int64_t row = 0; row < l.height; ++row) {
        const std::int64_t y = l.top_down ? row : l.height - 1 - row;
        // Asks for the data bytes only; a full stride would refuse a last row without padding.
        const unsigned char* src = in.at(l.pixel_start + row * stride, last_row_bytes);
        decode_row(src, l, table, reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y))));
    }
    return image;
}

QImage load_bmp_file(const QString& path)
{
    const QByteArray data = read_picture_file(path);
    // Another format saved under a bitmap's name: say what it is.
    if (path.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        // Tested before decoding, which would reject such data with the general message only.
        const QString format = foreign_picture_format(data);
        if (!format.isEmpty())
            throw QuiltError(QStringLiteral("%1 is a %2 picture; save it as BMP or JPEG").arg(path, format));
    }
    return decode_bmp(data);
}

} // namespace quiltmark
