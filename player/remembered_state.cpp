/*
 * Keeps a disk's volume and skin between runs in a small text file. state_file_path builds the
 * path from the environment and the disk title; when it is empty, the reader gives no values and
 * the writer gives false. Reading hands the bytes to parse_remembered_state and writing takes them
 * from format_remembered_state, so those two must agree on keys and encoding. A parsed skin is
 * only a name until remembered_skin_folder finds it in the list of folders.
 */
#include "player/remembered_state.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

namespace quiltmark {

namespace {

// A state file is a few short lines; anything much larger is not one.
constexpr qint64 kLargestStateFile = 64 * 1024;
// Room for the name within the usual 255-byte limit, with the hash and ".ini".
constexpr int kLongestPlainName = 180;

std::optional<int> parse_volume(const QByteArray& value)
{
    const QByteArray digits = value.trimmed();
    // Three digits are enough for 100 and cannot overflow toInt. Leading zeros pass, so 007 gives
    // 7, while a sign fails the digit check below.
    if (digits.isEmpty() || digits.size() > 3)
        return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    const int volume = digits.toInt();
    if (volume > 100)
        return std::nullopt;
    return volume;
}

std::optional<QString> parse_skin(const QByteArray& value)
{
    // Decoded before the checks, so that a separator written as %2F is caught too. An empty value
    // passes and gives an empty name.
    const QByteArray bytes = QByteArray::fromPercentEncoding(value.trimmed());
    const QString name = QString::fromUtf8(bytes);
    // Not UTF-8, or not a single folder name.
    if (name.toUtf8() != bytes || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)) || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}

} // namespace

RememberedState parse_remembered_state(const QByteArray& text)
{
    RememberedState state;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        const qsizetype equals = line.indexOf('=');
        // Skips lines without "=" and lines with nothing before it. Only the first "=" splits, so
        // later ones stay in the value.
        if (equals <= 0)
            continue;
        const QByteArray key = line.left(equals).trimmed();
        // A rejected value leaves its optional empty, so volume=300 followed by volume=40 gives
        // 40.
        const QByteArray value = line.mid(equals + 1);
        // The first well-formed line of a key counts.
        if (key == "volume" && !state.volume)
            state.volume = parse_volume(value);
        else if (key == "skin" && !state.skin)
            state.skin = parse_skin(value);
    }
    return state;
}

QByteArray format_remembered_state(const RememberedState& state, const QString& disk_title)
{
    // Encoding turns a line break in the title into %0A, so a title cannot add lines of its own.
    // The parser ignores this key.
    QByteArray text = "disk=" + QUrl::toPercentEncoding(disk_title) + '\n';
    if (state.volume)
        text += "volume=" + QByteArray::number(*state.volume) + '\n';
    // An empty skin still writes its line, which keeps the choice of "Default" distinct from no
    // remembered skin.
    if (state.skin)
        text += "skin=" + QUrl::toPercentEncoding(*state.skin) + '\n';
    return text;
}

std::optional<QString> remembered_skin_folder(const RememberedState& state, const QStringList& skin_folders)
{
    if (!state.skin || state.skin->isEmpty() || !skin_folders.contains(*state.skin))
        return std::nullopt;
    return state.skin;
}

QString state_file_name(const QString& disk_title)
{
    if (disk_title.isEmpty())
        return QStringLiteral("(untitled).ini"); // "(" is encoded in every other name
    const QByteArray utf8 = disk_title.toUtf8();
    // The blank is exempt from encoding, while "." and "~" are added to it: "Mix~1.0" becomes
    // "Mix%7E1%2E0".
    QByteArray name = QUrl::toPercentEncoding(disk_title, " ", ".~");
    if (name.size() > kLongestPlainName) {
        // If "%4" fills positions 178 and 179, the cut moves from 180 back to 178. With "~", 16
        // hash digits and ".ini" the name has at most 201 characters.
        int cut = kLongestPlainName;
        // Not inside a %XX.
        while (cut > 0 && (name.at(cut - 1) == '%' || (cut > 1 && name.at(cut - 2) == '%')))
            --cut;
        // "~" is encoded in every other name, so a cut name is told apart.
        name = name.left(cut) + '~' + QCryptographicHash::hash(utf8, QCryptographicHash::Sha256).toHex().left(16);
    }
    return QString::fromLatin1(name) + QStringLiteral(".ini");
}

QString state_folder(const QString& xdg_config_home, const QString& home)
{
    // A relative path counts as unset and falls through to the home folder.
    if (!xdg_config_home.isEmpty() && QDir::isAbsolutePath(xdg_config_home))
        return QDir::cleanPath(xdg_config_home) + QStringLiteral("/quiltmark");
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return QDir::cleanPath(home) + QStringLiteral("/.config/quiltmark");
    return QString();
}

bool state_switched_off(const QByteArray& no_state_value) { return !no_state_value.isEmpty() && no_state_value != "0"; }

QString state_file_path(const QString& disk_title)
{
    if (state_switched_off(qgetenv("QUILTMARK_NO_STATE")))
        return QString();
    const QString folder = state_folder(qEnvironmentVariable("XDG_CONFIG_HOME"), qEnvironmentVariable("HOME"));
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + state_file_name(disk_title);
}

RememberedState read_remembered_state(const QString& path)
{
    // Only a plain file: a pipe or a device could block or never end.
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > kLargestStateFile)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The read is limited as well, since the file can grow after its size was checked.
    return parse_remembered_state(file.read(kLargestStateFile));
}

bool write_remembered_state(const QString& path, const RememberedState& state, const QString& disk_title)
{
    // mkpath creates missing parent folders and also succeeds when the folder already exists.
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = format_remembered_state(state, disk_title);
    // After a short write, cancelWriting makes commit discard the temporary file, so the previous
    // state file stays as it was.
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    // The real file is replaced only here, and this step can still fail, so its result is the
    // answer.
    return file.commit();
}

} // namespace quiltmark
