// Benchmark: the NFO window's loading of big NFOs with a highlight word on every
// line (line reading, code page 437 decoding, the highlights, the final font),
// and the repainting while such a text is scrolled through, each printed as a
// ratio to a plain QTextEdit holding the same decoded text (setPlainText, no
// formats). Two NFOs: 10,000 lines, and 1 MB.
//
// Both sides run in this process on fresh memos of the text panel's size and
// font, in alternating rounds; the best round of each counts. Loading lasts until
// the memo's layout is complete. Scrolling steps the vertical scroll bar through
// the whole text and paints the viewport at each step. Times are the CPU time of
// the (user-interface) thread doing the work, so other load on the machine does
// not blur the ratios.
//
// Usage: bench_nfo [rounds]   (default 9)
#include "nfo/nfo_memo.h"
#include "platform/cp437.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <time.h>

using namespace quiltmark;

namespace {

constexpr double kGoal = 2.0;
constexpr int kScrollSteps = 200;
const QSize kPanel(672, 416); // the demo skins' text panel
const QString kHighlights = QStringLiteral("Quilt;255");
constexpr ColourNumber kNfoColour = 16777215;

// An NFO of box-drawn lines in code page 437, CR LF breaks, "Quilt" on each
// line: `lines` lines, or as many as make `bytes` bytes.
QByteArray make_nfo(int lines, qsizetype bytes)
{
    QByteArray nfo;
    for (int i = 0; i < lines || nfo.size() < bytes; ++i) {
        nfo += "\xBA  ";
        nfo += QByteArray::number(i).rightJustified(5, '0');
        nfo += "  Quilt release notes, greetings and credits \xB0\xB1\xB2\xDB ";
        nfo += QByteArray(i % 13, '.');
        nfo += "  \xBA\r\n";
    }
    return nfo;
}

std::unique_ptr<QTextEdit> fresh_memo(const QFont& font)
{
    auto memo = std::make_unique<QTextEdit>();
    memo->resize(kPanel);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QTextEdit::NoWrap);
    memo->setFont(font);
    return memo;
}

// Lays the text out to its last paragraph (the layout is otherwise done lazily,
// as far as it is looked at).
void finish_layout(QTextEdit& memo)
{
    (void)memo.document()->pageCount(); // finishes the layout
}

double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

using Fill = std::function<void(QTextEdit&)>;

double load_seconds(const QFont& font, const Fill& fill)
{
    auto memo = fresh_memo(font);
    const double start = thread_seconds();
    fill(*memo);
    finish_layout(*memo);
    return thread_seconds() - start;
}

// Paints the memo's viewport at kScrollSteps places from the top to the end.
double scroll_seconds(const QFont& font, const Fill& fill)
{
    auto memo = fresh_memo(font);
    memo->show();
    QApplication::processEvents();
    fill(*memo);
    finish_layout(*memo);
    QApplication::processEvents();
    QScrollBar& bar = *memo->verticalScrollBar();
    QImage canvas(memo->viewport()->size(), QImage::Format_RGB32);
    const double start = thread_seconds();
    for (int step = 0; step <= kScrollSteps; ++step) {
        bar.setValue(static_cast<int>(static_cast<qint64>(bar.maximum()) * step / kScrollSteps));
        memo->viewport()->render(&canvas);
    }
    return thread_seconds() - start;
}

struct Best {
    double plain = 1e30;
    double nfo = 1e30;
    void add(double plain_time, double nfo_time)
    {
        plain = std::min(plain, plain_time);
        nfo = std::min(nfo, nfo_time);
    }
};

void report(const char* what, const char* baseline, const Best& best)
{
    std::printf("%s: ratio %.2f (%.2f ms CPU against %s %.2f ms; goal: at most %.0f)\n", what, best.nfo / best.plain,
        best.nfo * 1e3, baseline, best.plain * 1e3, kGoal);
}

// The text the memo shows: the NFO's lines, decoded, one paragraph each.
QString shown_text(const QByteArray& nfo)
{
    QStringList lines;
    for (const QByteArray& line : read_nfo_lines(nfo))
        lines << cp437_text(line);
    return lines.join(QLatin1Char('\n'));
}

void run_case(const char* name, const QByteArray& nfo, const QFont& font, int rounds)
{
    const QString text = shown_text(nfo);
    const Fill plain = [&](QTextEdit& memo) { memo.setPlainText(text); };
    const Fill load = [&](QTextEdit& memo) { load_nfo_memo(memo, nfo, kHighlights, kNfoColour, font); };
    Best loading;
    Best scrolling;
    for (int i = 0; i < rounds; ++i) {
        const double plain_load = load_seconds(font, plain);
        loading.add(plain_load, load_seconds(font, load));
        const double plain_scroll = scroll_seconds(font, plain);
        scrolling.add(plain_scroll, scroll_seconds(font, load));
    }
    std::printf("NFO of %s: %lld lines, %lld bytes, \"Quilt\" on every line\n", name,
        static_cast<long long>(nfo.count('\n')), static_cast<long long>(nfo.size()));
    report("  loading", "setPlainText", loading);
    char scroll_name[64];
    std::snprintf(scroll_name, sizeof scroll_name, "  scrolling (%d repaints)", kScrollSteps + 1);
    report(scroll_name, "the plain text", scrolling);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(16);
    run_case("10,000 lines", make_nfo(10000, 0), font, rounds);
    run_case("1 MB", make_nfo(0, 1024 * 1024), font, rounds);
    return 0;
}
