#include "nfo/nfo_memo.h"

#include "platform/cp437.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace quiltmark {

namespace {

QTextCharFormat font_format(const QFont& font)
{
    QTextCharFormat format;
    format.setFontFamilies({font.family()});
    if (font.pixelSize() > 0)
        format.setProperty(QTextFormat::FontPixelSize, font.pixelSize());
    else
        format.setFontPointSize(font.pointSizeF());
    return format;
}

bool in_font(const QTextCharFormat& format, const QTextCharFormat& font)
{
    return format.fontFamilies() == font.fontFamilies()
        && format.property(QTextFormat::FontPixelSize) == font.property(QTextFormat::FontPixelSize)
        && format.property(QTextFormat::FontPointSize) == font.property(QTextFormat::FontPointSize);
}

bool all_in_font(const QTextDocument& document, const QTextCharFormat& wanted)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!in_font(block.charFormat(), wanted))
            return false;
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (!in_font(fragment.fragment().charFormat(), wanted))
                return false;
    }
    return true;
}

// DOS tab stops: every 8 columns.
void set_dos_tab_stops(QTextEdit& memo, const QFont& font)
{
    memo.setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
}

// The lines, decoded, one paragraph each.
QString memo_text(const std::vector<QByteArray>& lines)
{
    qsizetype size = 0;
    for (const QByteArray& line : lines)
        size += line.size() + 1;
    QString text;
    text.reserve(size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += cp437_text(lines[i]);
    }
    return text;
}

QTextCharFormat insertion_format(const QFont& font, ColourNumber colour)
{
    QTextCharFormat insertion = font_format(font);
    insertion.setForeground(colour_from_number(colour));
    return insertion;
}

// Gives each run its colour with `font`'s family and size, through `cursor`.
void colour_runs(
    QTextCursor& cursor, const std::vector<QByteArray>& lines, const std::vector<HighlightRun>& runs, const QFont& font)
{
    if (runs.empty())
        return;
    // Where each line starts in the document: one position per line break.
    std::vector<int> starts(lines.size());
    int position = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        starts[i] = position;
        position += static_cast<int>(lines[i].size()) + 1;
    }
    const QTextCharFormat base = font_format(font);
    QHash<ColourNumber, QTextCharFormat> formats;
    for (const HighlightRun& run : runs) {
        auto format = formats.find(run.colour);
        if (format == formats.end()) {
            QTextCharFormat coloured = base;
            coloured.setForeground(colour_from_number(run.colour));
            format = formats.insert(run.colour, coloured);
        }
        const int from = starts[static_cast<std::size_t>(run.line)] + run.column;
        cursor.setPosition(from);
        cursor.setPosition(from + run.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(*format);
    }
}

} // namespace

void fill_nfo_memo(QTextEdit& memo, const std::vector<QByteArray>& lines)
{
    memo.document()->setUndoRedoEnabled(false);
    memo.setPlainText(memo_text(lines));
}

void highlight_nfo_memo(
    QTextEdit& memo, const std::vector<QByteArray>& lines, const std::vector<HighlightRun>& runs, const QFont& font)
{
    if (runs.empty())
        return;
    QTextCursor cursor(memo.document());
    cursor.beginEditBlock();
    colour_runs(cursor, lines, runs, font);
    cursor.endEditBlock();
}

void apply_nfo_font(QTextEdit& memo, const QFont& font)
{
    const QTextCharFormat wanted = font_format(font);
    QTextCursor cursor(memo.document());
    // The first paragraph's own format (its height when it is empty) lies
    // outside every selection; a change of it alone is not laid out anew.
    if (const QTextBlock first = memo.document()->begin(); !in_font(first.charFormat(), wanted)) {
        cursor.mergeBlockCharFormat(wanted);
        memo.document()->markContentsDirty(first.position(), first.length());
    }
    // Reformatting the whole text lays it all out again: only when some part of
    // it (a paragraph end included) is not in the NFO font yet.
    if (!all_in_font(*memo.document(), wanted)) {
        cursor.select(QTextCursor::Document);
        cursor.mergeCharFormat(wanted);
    }
    set_dos_tab_stops(memo, font);
    memo.setTextCursor(QTextCursor(memo.document()));
    memo.ensureCursorVisible();
}

void set_nfo_insertion_format(QTextEdit& memo, const QFont& font, ColourNumber colour)
{
    memo.setCurrentCharFormat(insertion_format(font, colour));
}

void load_nfo_memo(
    QTextEdit& memo, QByteArrayView file, const QString& highlight_list, ColourNumber nfo_colour, const QFont& font)
{
    const std::vector<QByteArray> lines = read_nfo_lines(file);
    const std::vector<HighlightRun> runs = find_highlights(lines, parse_highlight_list(highlight_list, nfo_colour));
    set_nfo_insertion_format(memo, font, nfo_colour);
    set_dos_tab_stops(memo, font); // before the text: a change of tab stops lays it out again
    // The text, its format and the highlights in one edit, as the memo's own
    // setPlainText puts text and format: the memo lays the text out once, not
    // again for the highlights.
    QTextDocument& document = *memo.document();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    document.setPlainText(memo_text(lines));
    cursor.select(QTextCursor::Document);
    cursor.setCharFormat(insertion_format(font, nfo_colour));
    colour_runs(cursor, lines, runs, font);
    cursor.endEditBlock();
    // The memo lays a long text out lazily; a format changed while that is under
    // way can leave the paragraphs past the first few hundred lines without a
    // layout for good (not drawn, not scrollable to). Finishing it first avoids that.
    (void)document.documentLayout()->documentSize();
    apply_nfo_font(memo, font);
}

} // namespace quiltmark
