/*
 * Walks the resource table of an NE executable and decodes each font resource into a RasterFont
 * with row-ordered glyph bitmaps. read_raster_fonts finds the resources and hands each to read_fnt
 * as a view of its own, so offsets inside a font count from the start of that resource. Both read
 * through Reader, whose bounds check turns a truncated file into a QuiltError. One bad font makes
 * the whole call fail.
 */
#include "platform/raster_font.h"

#include "platform/error.h"

#include <algorithm>

namespace quiltmark {

namespace {

constexpr std::uint16_t kTypeFont = 0x8008; // RT_FONT, numbered

// Little-endian reads that refuse to leave `data`.
class Reader {
public:
    Reader(QByteArrayView data, const char* what) : data_(data), what_(what) { }

    std::size_t size() const { return static_cast<std::size_t>(data_.size()); }
    std::uint8_t u8(std::size_t at) const
    {
        need(at, 1);
        return static_cast<std::uint8_t>(data_[static_cast<qsizetype>(at)]);
    }
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(u8(at) | u8(at + 1) << 8); }
    std::uint32_t u32(std::size_t at) const { return u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16; }
    void need(std::size_t at, std::size_t length) const
    {
        // Subtracting after the first test, instead of adding at and length, keeps a huge length
        // from wrapping round and passing.
        if (at > size() || length > size() - at)
            throw QuiltError(QStringLiteral("%1 is cut short").arg(QLatin1String(what_)));
    }
    QByteArrayView view(std::size_t at, std::size_t length) const
    {
        need(at, length);
        return data_.sliced(static_cast<qsizetype>(at), static_cast<qsizetype>(length));
    }

private:
    QByteArrayView data_;
    const char* what_;
};

struct FntLayout {
    std::size_t header_size;
    std::size_t entry_size; // of the character table
};

RasterFont read_fnt(QByteArrayView resource)
{
    const Reader fnt(resource, "a font resource");
    const std::uint16_t version = fnt.u16(0);
    FntLayout layout{};
    if (version == 0x0200)
        layout = {118, 4};
    else if (version == 0x0300)
        layout = {148, 6};
    else
        throw QuiltError(
            QStringLiteral("font resource of unsupported version %1").arg(version, 4, 16, QLatin1Char('0')));
    // The version has to be read before this, because it decides how long the header is.
    fnt.need(0, layout.header_size);
    if (fnt.u16(66) & 1)
        throw QuiltError(QStringLiteral("vector fonts are not supported"));

    RasterFont font;
    font.points = fnt.u16(68);
    font.resolution = fnt.u16(70);
    font.ascent = fnt.u16(74);
    font.italic = fnt.u8(80) != 0;
    // Fields are packed and may sit at odd offsets such as this one; Reader puts them together
    // byte by byte, so alignment does not matter.
    font.weight = fnt.u16(83);
    font.charset = fnt.u8(85);
    font.fixed_pitch = fnt.u16(86) != 0;
    font.height = fnt.u16(88);
    font.first_char = fnt.u8(95);
    const std::uint8_t last_char = fnt.u8(96);
    if (font.height < 1 || font.height > kMaxGlyphSize)
        throw QuiltError(QStringLiteral("font height %1 is not supported").arg(font.height));
    if (last_char < font.first_char)
        throw QuiltError(QStringLiteral("font resource without characters"));
    // Keeps the baseline inside the cell for callers that subtract ascent from height.
    if (font.ascent > font.height)
        font.ascent = font.height;

    const std::size_t face = fnt.u32(105);
    fnt.need(face, 1);
    const QByteArrayView rest = resource.sliced(static_cast<qsizetype>(face));
    const qsizetype end = rest.indexOf('\0');
    if (end < 0)
        throw QuiltError(QStringLiteral("face name is cut short"));
    font.face_name = QString::fromLatin1(rest.first(end));
    if (font.face_name.isEmpty())
        throw QuiltError(QStringLiteral("font resource without a face name"));

    // Both ends are inclusive: codes 32 to 255 give 224 glyphs. The check above guarantees at
    // least one.
    const int count = last_char - font.first_char + 1;
    font.glyphs.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::size_t entry = layout.header_size + static_cast<std::size_t>(i) * layout.entry_size;
        RasterGlyph glyph;
        glyph.width = fnt.u16(entry);
        // An entry is a 16-bit width followed by the offset of the bits from the start of the
        // resource: 16 bits wide in version 2.0, 32 bits in 3.0.
        const std::size_t offset = layout.entry_size == 4 ? fnt.u16(entry + 2) : fnt.u32(entry + 2);
        if (glyph.width > kMaxGlyphSize)
            throw QuiltError(QStringLiteral("glyph width %1 is not supported").arg(glyph.width));
        // The file keeps each glyph column by column: every row of the leftmost
        // 8 pixels, then every row of the next 8, ...
        const std::size_t columns = (static_cast<std::size_t>(glyph.width) + 7) / 8;
        const std::size_t rows = static_cast<std::size_t>(font.height);
        const QByteArrayView bits = fnt.view(offset, columns * rows);
        glyph.rows.resize(columns * rows);
        // Turns columns into rows. With width 12 and height 16 there are 2 byte columns, and the
        // byte of column 1, row 3 moves from index 1 * 16 + 3 = 19 to index 3 * 2 + 1 = 7.
        for (std::size_t c = 0; c < columns; ++c)
            for (std::size_t r = 0; r < rows; ++r)
                glyph.rows[r * columns + c] = static_cast<std::uint8_t>(bits[static_cast<qsizetype>(c * rows + r)]);
        font.glyphs.push_back(std::move(glyph));
    }
    return font;
}

} // namespace

std::vector<RasterFont> read_raster_fonts(QByteArrayView file)
{
    const Reader exe(file, "the font file");
    if (file.size() < 0x40 || exe.u16(0) != 0x5A4D) // "MZ"
        throw QuiltError(QStringLiteral("not a Windows font file"));
    const std::size_t ne = exe.u32(0x3C);
    if (exe.u16(ne) != 0x454E) // "NE"
        throw QuiltError(QStringLiteral("not a Windows font file (no NE header)"));

    // Resource table: the alignment shift, then per type its id, its count, 4
    // reserved bytes and 12 bytes per resource (offset and length in alignment
    // units first); a type id of 0 ends it.
    std::size_t at = ne + exe.u16(ne + 0x24);
    const unsigned shift = exe.u16(at);
    // With at most 16, a 16-bit offset or length still fits 32 bits after the shift.
    if (shift > 16)
        throw QuiltError(QStringLiteral("font file with an alignment shift of %1").arg(shift));
    at += 2;
    std::vector<RasterFont> fonts;
    for (std::uint16_t type = exe.u16(at); type != 0; type = exe.u16(at)) {
        const std::size_t count = exe.u16(at + 2);
        at += 8;
        exe.need(at, count * 12);
        // The loop header moves at, so a resource of another type is stepped over as well and at
        // ends on the next type id.
        for (std::size_t i = 0; i < count; ++i, at += 12) {
            if (type != kTypeFont)
                continue;
            // Offsets count from the start of the file: a stored 0x20 with a shift of 4 means byte
            // 512.
            const std::size_t offset = static_cast<std::size_t>(exe.u16(at)) << shift;
            // Proves that offset lies inside the file, without which the subtraction below could
            // wrap to a huge length.
            exe.need(offset, 1);
            // The last resource's padding to the alignment may be missing.
            const std::size_t length =
                std::min(static_cast<std::size_t>(exe.u16(at + 2)) << shift, exe.size() - offset);
            fonts.push_back(read_fnt(exe.view(offset, length)));
        }
    }
    if (fonts.empty())
        throw QuiltError(QStringLiteral("font file without a raster font"));
    return fonts;
}

} // namespace quiltmark
