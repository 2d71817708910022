/*
 * Turns a raster font held in memory into the text of a BDF font, with glyphs keyed by Unicode
 * code point instead of by character byte. A charset picks a 256-entry table, which the writer
 * takes along with the font; a zero entry leaves that glyph out. The writer goes over the glyphs
 * twice, first for the totals the header states, then for the glyph records, so both passes must
 * skip the same ones.
 */
#include "platform/bdf_font.h"

#include "platform/cp437.h"

#include <algorithm>

namespace quiltmark {

namespace {

constexpr std::uint8_t kOemCharset = 255;

// A BDF string property: enclosed in quotes, quotes inside doubled.
QByteArray quoted(const QString& text)
{
    QByteArray latin = text.toLatin1();
    latin.replace('"', "\"\"");
    return '"' + latin + '"';
}

QByteArray number(long long n) { return QByteArray::number(n); }

} // namespace

std::array<char32_t, 256> code_points_for_charset(std::uint8_t charset)
{
    if (charset == kOemCharset)
        return cp437_to_unicode();
    // Any other charset is read as Latin-1, where byte and code point are equal; entry 0 stays 0,
    // so the writer drops that glyph.
    std::array<char32_t, 256> latin1{};
    for (std::size_t b = 0; b < latin1.size(); ++b)
        latin1[b] = static_cast<char32_t>(b);
    return latin1;
}

QByteArray bdf_from_raster_font(const RasterFont& font, const std::array<char32_t, 256>& code_points)
{
    const int descent = font.height - font.ascent;
    const int points = std::max(font.points, 1);
    const int resolution = std::max(font.resolution, 1);
    int max_width = 1;
    long long width_sum = 0;
    int mapped = 0;
    // The table is indexed by first_char plus the glyph's index, so that sum must stay below 256.
    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        if (code_points[font.first_char + i] == 0)
            continue;
        max_width = std::max(max_width, font.glyphs[i].width);
        width_sum += font.glyphs[i].width;
        ++mapped;
    }
    // Widths 7, 8 and 8 give 230 / 3 = 76, the fraction cut off; with nothing mapped the division
    // is avoided.
    const long long average_width = mapped ? width_sum * 10 / mapped : 0; // tenths of pixels
    const QByteArray box = number(max_width) + ' ' + number(font.height) + " 0 " + number(-descent);

    QByteArray out;
    out += "STARTFONT 2.1\n";
    // Hyphens separate the fields of the FONT name, so one inside the face name would shift the
    // later fields.
    QString xlfd_face = font.face_name;
    xlfd_face.replace(QLatin1Char('-'), QLatin1Char(' '));
    out += "FONT -Quiltmark-" + xlfd_face.toLatin1() + "-" + (font.weight >= 600 ? "Bold" : "Medium") + "-"
        + (font.italic ? "I" : "R") + "-Normal--" + number(font.height) + "-" + number(points * 10) + "-"
        + number(resolution) + "-" + number(resolution) + "-" + (font.fixed_pitch ? "C" : "P") + "-"
        + number(average_width) + "-ISO10646-1\n";
    out += "SIZE " + number(points) + ' ' + number(resolution) + ' ' + number(resolution) + '\n';
    out += "FONTBOUNDINGBOX " + box + '\n';
    // The number must equal the count of property lines up to ENDPROPERTIES; adding or removing
    // one changes it.
    out += "STARTPROPERTIES 13\n";
    out += "FAMILY_NAME " + quoted(font.face_name) + '\n';
    out += QByteArray("WEIGHT_NAME ") + (font.weight >= 600 ? "\"Bold\"" : "\"Medium\"") + '\n';
    out += QByteArray("SLANT ") + (font.italic ? "\"I\"" : "\"R\"") + '\n';
    out += "PIXEL_SIZE " + number(font.height) + '\n';
    out += "POINT_SIZE " + number(points * 10) + '\n';
    out += "RESOLUTION_X " + number(resolution) + '\n';
    out += "RESOLUTION_Y " + number(resolution) + '\n';
    out += "FONT_ASCENT " + number(font.ascent) + '\n';
    out += "FONT_DESCENT " + number(descent) + '\n';
    out += QByteArray("SPACING ") + (font.fixed_pitch ? "\"C\"" : "\"P\"") + '\n';
    out += "AVERAGE_WIDTH " + number(average_width) + '\n';
    out += "CHARSET_REGISTRY \"ISO10646\"\n";
    out += "CHARSET_ENCODING \"1\"\n";
    out += "ENDPROPERTIES\n";
    out += "CHARS " + number(mapped) + '\n';

    for (std::size_t i = 0; i < font.glyphs.size(); ++i) {
        const char32_t code_point = code_points[font.first_char + i];
        if (code_point == 0)
            continue;
        const RasterGlyph& glyph = font.glyphs[i];
        // Rows are padded to whole bytes: a width of 9 takes 2.
        const std::size_t columns = (static_cast<std::size_t>(glyph.width) + 7) / 8;
        out += "STARTCHAR U+" + QByteArray::number(static_cast<uint>(code_point), 16).toUpper() + '\n';
        out += "ENCODING " + number(code_point) + '\n';
        // The scalable width in thousandths of the point size.
        out += "SWIDTH " + number(glyph.width * 72000LL / (points * resolution)) + " 0\n";
        out += "DWIDTH " + number(glyph.width) + " 0\n";
        // A glyph without width (an empty advance) has no bitmap rows either.
        const int rows = glyph.width > 0 ? font.height : 0;
        // The box's lower edge lies descent pixels below the baseline: height 16 and ascent 13
        // give -3.
        out += "BBX " + number(glyph.width) + ' ' + number(rows) + " 0 " + number(rows ? -descent : 0) + '\n';
        out += "BITMAP\n";
        for (int row = 0; row < rows; ++row) {
            const auto* bytes = glyph.rows.data() + static_cast<std::size_t>(row) * columns;
            out += QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(columns)).toHex().toUpper();
            out += '\n';
        }
        out += "ENDCHAR\n";
    }
    out += "ENDFONT\n";
    return out;
}

} // namespace quiltmark
