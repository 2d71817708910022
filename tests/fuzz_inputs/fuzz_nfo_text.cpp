// Any bytes as a highlight list (the first line) and an NFO file (the rest):
// the lines are read and the highlight words found. Lines hold no line break and
// no trailing blank, together they are no longer than the file, and every
// occurrence lies inside its line and spells its entry's word there. Found bytes
// are blanked with code 255, so only a word that holds that code can match (in
// part) what an earlier occurrence took; all other occurrences of a line are
// apart.
#include "nfo/nfo_text.h"
#include "tests/fuzz_inputs/fuzz_check.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace quiltmark;

namespace {

constexpr ColourNumber kNfoColour = 0x00C0C0C0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = bytes.indexOf('\n');
    const QByteArray list = split < 0 ? bytes : bytes.left(split);
    const QByteArray file = split < 0 ? QByteArray() : bytes.mid(split + 1);

    const std::vector<QByteArray> lines = read_nfo_lines(file);
    check(!lines.empty());
    qsizetype total = 0;
    for (const QByteArray& line : lines) {
        check(!line.contains('\r') && !line.contains('\n') && !line.contains('\x1a'));
        check(line.isEmpty() || static_cast<unsigned char>(line.back()) > 32);
        total += line.size();
    }
    check(total <= file.size());

    const std::vector<HighlightEntry> entries = parse_highlight_list(QString::fromLatin1(list), kNfoColour);
    check(entries.size() <= 255);

    const std::vector<HighlightRun> runs = find_highlights(lines, entries);
    std::vector<std::vector<std::pair<int, int>>> taken(lines.size());
    for (const HighlightRun& run : runs) {
        check(run.line >= 0 && static_cast<std::size_t>(run.line) < lines.size());
        const QByteArray& line = lines[static_cast<std::size_t>(run.line)];
        check(run.length > 0 && run.column >= 0 && run.column + run.length <= line.size());
        const QByteArray spelled = line.mid(run.column, run.length);
        const auto spells = [&](const HighlightEntry& entry) {
            if (entry.colour != run.colour || entry.word.size() != spelled.size())
                return false;
            for (qsizetype i = 0; i < spelled.size(); ++i)
                if (entry.word[i] != spelled[i] && entry.word[i] != '\xFF')
                    return false;
            return true;
        };
        check(std::any_of(entries.begin(), entries.end(), spells));
        const bool may_overlap = std::any_of(entries.begin(), entries.end(),
            [&](const HighlightEntry& entry) { return spells(entry) && entry.word.contains('\xFF'); });
        if (!may_overlap)
            taken[static_cast<std::size_t>(run.line)].emplace_back(run.column, run.column + run.length);
    }
    for (auto& spans : taken) {
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i)
            check(spans[i - 1].second <= spans[i].first);
    }
    return 0;
}
