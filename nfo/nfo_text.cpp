#include "nfo/nfo_text.h"

#include "platform/text.h"

#include <optional>

namespace quiltmark {

namespace {

constexpr char kCtrlZ = 26;
constexpr int kMaxHighlightEntries = 255;

bool is_blank(char c) { return static_cast<unsigned char>(c) <= 32; }

// A colour of the highlight list: parse_integer's forms, and "x" as a hexadecimal
// prefix as well.
std::optional<ColourNumber> highlight_colour(QString text)
{
    const qsizetype after_sign = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (after_sign < text.size()
        && (text.at(after_sign) == QLatin1Char('x') || text.at(after_sign) == QLatin1Char('X')))
        text[after_sign] = QLatin1Char('$');
    return parse_integer(text);
}

} // namespace

std::vector<QByteArray> read_nfo_lines(QByteArrayView file)
{
    if (const qsizetype end = file.indexOf(kCtrlZ); end >= 0)
        file = file.first(end);
    std::vector<QByteArray> lines;
    qsizetype at = 0;
    while (true) {
        qsizetype end = at;
        while (end < file.size() && file[end] != '\r' && file[end] != '\n')
            ++end;
        qsizetype kept = end;
        while (kept > at && is_blank(file[kept - 1]))
            --kept;
        lines.emplace_back(file.sliced(at, kept - at).toByteArray());
        if (end == file.size())
            break;
        at = end + (file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

std::vector<HighlightEntry> parse_highlight_list(const QString& list, ColourNumber nfo_colour)
{
    std::vector<HighlightEntry> entries;
    // Walking the list once: nth_field from the start for each entry would be
    // quadratic in a long list.
    QString rest = list;
    for (int n = 0; n < kMaxHighlightEntries; ++n) {
        const QString entry = nth_field(rest, 1, QLatin1Char(','));
        if (entry.isEmpty())
            break;
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        rest = comma >= 0 ? rest.mid(comma + 1) : QString();
        HighlightEntry parsed;
        parsed.word = nth_field(entry, 1, QLatin1Char(';')).toLatin1();
        parsed.colour = highlight_colour(nth_field(entry, 2, QLatin1Char(';'))).value_or(nfo_colour);
        entries.push_back(std::move(parsed));
    }
    return entries;
}

std::vector<HighlightRun> find_highlights(
    const std::vector<QByteArray>& lines, const std::vector<HighlightEntry>& entries)
{
    std::vector<HighlightRun> runs;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        QByteArray copy = lines[line];
        for (const HighlightEntry& entry : entries) {
            const qsizetype length = entry.word.size();
            if (length == 0 || length > copy.size())
                continue;
            // Searching on after the blanked occurrence finds what searching from
            // the start would, and ends also for a word that holds code 255.
            for (qsizetype p = copy.indexOf(entry.word); p >= 0; p = copy.indexOf(entry.word, p + length)) {
                runs.push_back({static_cast<int>(line), static_cast<int>(p), static_cast<int>(length), entry.colour});
                copy.replace(p, length, QByteArray(length, '\xFF'));
            }
        }
    }
    return runs;
}

} // namespace quiltmark
