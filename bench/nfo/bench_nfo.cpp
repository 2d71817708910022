// Benchmark: the NFO window's loading of a 10,000-line NFO with a highlight word
// on every line (line reading, code page 437 decoding, the highlights, the final
// font), printed as a ratio to QTextEdit::setPlainText of the same decoded text.
// Both run in this process on fresh memos of the same size and font, each until
// the memo's layout is complete, in alternating rounds; the best round of each
// counts. Times are the CPU time of the (user-interface) thread doing the work,
// so other load on the machine does not blur the ratio.
//
// Usage: bench_nfo [rounds]   (default 9)
#include "nfo/nfo_memo.h"
#include "platform/cp437.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <time.h>

namespace {

constexpr int kLines = 10000;
constexpr double kGoal = 2.0;

// An NFO of box-drawn lines in code page 437, CR LF breaks, "Quilt" on each line.
QByteArray make_nfo()
{
    QByteArray nfo;
    for (int i = 0; i < kLines; ++i) {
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
    memo->resize(437, 222);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QTextEdit::NoWrap);
    memo->setFont(font);
    return memo;
}

void finish_layout(QTextEdit& memo) { (void)memo.document()->documentLayout()->documentSize(); }

double thread_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double seconds(const QFont& font, const std::function<void(QTextEdit&)>& work)
{
    auto memo = fresh_memo(font);
    const double start = thread_seconds();
    work(*memo);
    finish_layout(*memo);
    return thread_seconds() - start;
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
    const QByteArray nfo = make_nfo();
    const QString text = cp437_text(nfo);

    double plain = 1e30;
    double load = 1e30;
    for (int i = 0; i < rounds; ++i) {
        plain = std::min(plain, seconds(font, [&](QTextEdit& memo) { memo.setPlainText(text); }));
        load = std::min(load, seconds(font, [&](QTextEdit& memo) {
                            load_nfo_memo(memo, nfo, QStringLiteral("Quilt;255"), 16777215, font);
                        }));
    }

    std::printf("NFO of %d lines, %lld bytes, \"Quilt\" on every line\n", kLines, static_cast<long long>(nfo.size()));
    std::printf("setPlainText            %9.2f ms CPU\n", plain * 1e3);
    std::printf("NFO loading             %9.2f ms CPU\n", load * 1e3);
    std::printf("ratio NFO loading / setPlainText: %.2f (goal: at most %.0f)\n", load / plain, kGoal);
    return 0;
}
