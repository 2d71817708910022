// Any bytes as a disk's state file, and as the disk's title that names the file.
// What is read is within the scale or left out: a volume of 0..100, a skin that
// is one folder name; writing it and reading it back gives the same. The file
// name made from any title is one safe name: no separator, no leading dot, at
// most 255 bytes.
#include "player/remembered_state.h"
#include "tests/fuzz_inputs/fuzz_check.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace quiltmark;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const RememberedState state = parse_remembered_state(bytes);
    if (state.volume)
        check(*state.volume >= 0 && *state.volume <= 100);
    if (state.skin) {
        const QString& skin = *state.skin;
        check(!skin.contains(QLatin1Char('/')) && !skin.contains(QLatin1Char('\\')) && !skin.contains(QChar(0)));
        check(skin != QLatin1String(".") && skin != QLatin1String(".."));
    }

    const QString title = QString::fromUtf8(bytes);
    const RememberedState back = parse_remembered_state(format_remembered_state(state, title));
    check(back.volume == state.volume);
    check(back.skin == state.skin);

    const QString name = state_file_name(title);
    check(!name.contains(QLatin1Char('/')) && !name.contains(QChar(0)));
    check(!name.startsWith(QLatin1Char('.')));
    check(name.toUtf8().size() <= 255);
    return 0;
}
