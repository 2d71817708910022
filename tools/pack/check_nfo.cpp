// The NFO window's two files: the DOS font in the resource folder and the NFO
// text beside the disk.
#include "kit_checks.h"

#include "platform/file_lookup.h"
#include "platform/font_table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace quiltmark {

namespace {

// UTF-8 rather than code page 437: a byte order mark, or non-ASCII bytes that
// all form valid UTF-8 sequences (text in code page 437 practically never does).
bool looks_like_utf8(const QByteArray& text)
{
    // The mark settles it, even if the rest is plain ASCII.
    if (text.startsWith("\xEF\xBB\xBF"))
        return true;
    // Tests the top bit, because char may be signed and a comparison with 127 would then fail.
    // Pure ASCII is not reported: it reads the same in both encodings.
    const bool non_ascii = std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    if (!non_ascii)
        return false;
    // Stateless makes a sequence cut off at the end of the text an error instead of the start of a
    // next chunk. Two bytes 0xC4 in a row, part of a line drawing, also fail: the first needs a
    // continuation byte after it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString is what runs the decoder, since decode() itself is lazy. Without
    // this variable hasError() would have nothing to report.
    const QString decoded = decoder.decode(text);
    return !decoder.hasError();
}

} // namespace

// Returns the font's family names for the comparison with the settings. After a warning the list
// is empty, and check_nfo_face() then skips its comparison instead of adding a second complaint
// about the same font.
QStringList check_dos_font(const QString& resources, KitReport& report)
{
    const QString file = QStringLiteral("dos_font.fon");
    const QString path = resolve_nocase(resources, file);
    const QString advice = QStringLiteral(
        "quiltmark-pack --init puts the demo's in; quiltmark-make-font makes one "
        "from a DOS console font (.psf).");
    if (!QFileInfo(path).isFile()) {
        report.warning(file, QString(),
            QStringLiteral("missing: the NFO text is drawn in a stand-in font, and its DOS line "
                           "drawings may not show. ")
                + advice);
        return {};
    }
    const QString shown = shown_name(resources, path);
    if (!add_font_file(path)) {
        report.warning(shown, QString(),
            QStringLiteral("cannot be read as a font: the NFO text is drawn in a stand-in font. ") + advice);
        return {};
    }
    return font_file_families(path);
}

// A missing or unreadable text ends the check. A wrong name does not, because the encoding still
// matters once the file is renamed.
void check_nfo(const QString& nfo_file, KitReport& report)
{
    const QString shown = QDir::toNativeSeparators(nfo_file);
    const QString player_name = QStringLiteral("Quiltmark.nfo");
    QFile file(nfo_file);
    if (!QFileInfo(nfo_file).isFile()) {
        report.warning(shown, QString(),
            QStringLiteral("no NFO text: the NFO window shows \"No nfo-file found!\". Write it as %1 "
                           "beside the disk, in code page 437.")
                .arg(player_name));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        report.warning(shown, QString(),
            QStringLiteral("cannot be read: the NFO window shows \"Couldn\u00B4t read %1!\". Make it "
                           "readable for everybody.")
                .arg(player_name));
        return;
    }
    // Letter case is ignored: "QUILTMARK.NFO" passes, "info.nfo" is reported.
    if (QFileInfo(nfo_file).fileName().compare(player_name, Qt::CaseInsensitive) != 0)
        report.warning(shown, QString(),
            QStringLiteral("the player reads only %1 beside the disk: ship this text under that name.")
                .arg(player_name));
    if (looks_like_utf8(file.readAll()))
        report.warning(shown, QString(),
            QStringLiteral("UTF-8 text: the player shows every byte as one code page 437 character, "
                           "so line drawings and accents turn into pairs of wrong signs. Convert it: "
                           "iconv -f UTF-8 -t CP437 <text> > %1")
                .arg(player_name));
}

} // namespace quiltmark
