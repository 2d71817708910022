/*
 * Parses INI text into sections of keys and values, then reads strings, integers and booleans back
 * with a fallback. load() hands the file's bytes to from_text(), which decodes them and walks the
 * lines once; the readers only look into the finished tables. Section and key names are
 * case-folded both when stored and when looked up, so letter case does not matter.
 */
#include "platform/ini_file.h"

#include "platform/text.h"

#include <QFile>
#include <QStringView>

namespace quiltmark {

namespace {

// Strips spaces and tabs only; other white space stays part of the name or value.
QStringView trim_blanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

// Removes one pair of matching quotes; a mismatched pair stays. The size check keeps a lone quote
// from serving as both ends.
QStringView unquote(QStringView value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.sliced(1, value.size() - 2);
    }
    return value;
}

// The line that starts at `pos`, without its end; moves `pos` past the line end
// (CR LF, LF or CR).
QStringView next_line(QStringView text, qsizetype& pos)
{
    const qsizetype begin = pos;
    const qsizetype n = text.size();
    while (pos < n && text.at(pos) != QLatin1Char('\n') && text.at(pos) != QLatin1Char('\r'))
        ++pos;
    const QStringView line = text.sliced(begin, pos - begin);
    if (pos < n) {
        // CR LF is one line end. LF CR counts as two, which only adds an empty line that the
        // parser skips.
        const bool carriage_return = text.at(pos++) == QLatin1Char('\r');
        if (carriage_return && pos < n && text.at(pos) == QLatin1Char('\n'))
            ++pos;
    }
    return line;
}

QString folded(QStringView name) { return name.toString().toCaseFolded(); }

} // namespace

IniFile IniFile::load(const QString& path)
{
    QFile file(path);
    // An unreadable file gives a default object, whereas from_text() sets found_ even for empty
    // bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return from_text(file.readAll());
}

IniFile IniFile::from_text(const QByteArray& bytes)
{
    IniFile ini;
    ini.found_ = true;
    const SettingsText decoded = decode_settings_text(bytes);
    ini.encoding_ = decoded.encoding;
    ini.fault_ = decoded.fault;
    // The views below point into decoded.text, so whatever is kept is copied out as a string.
    const QStringView text(decoded.text);
    // Null before the first section and inside a repeated one: the first section
    // of a name wins, and the entries of a repeat are ignored.
    Section* current = nullptr;
    QStringList* current_order = nullptr;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QStringView line = trim_blanks(next_line(text, pos));
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // Without a closing bracket the rest of the line is the name. The subtracted 1 is the
            // opening bracket: in "[Main]" close is 5, so 4 characters are taken.
            const QString name = folded(trim_blanks(line.sliced(1, (close < 0 ? line.size() : close) - 1)));
            const bool repeat = ini.sections_.contains(name);
            // Both pointers need to hold only until the next section is inserted, because that
            // same step replaces them.
            current = repeat ? nullptr : &ini.sections_[name];
            current_order = repeat ? nullptr : &ini.key_order_[name];
            continue;
        }
        if (!current)
            continue;
        // The first equals sign divides the line, so "a=b=c" gives key "a" and value "b=c".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // One lookup: a key seen before keeps its first value.
        const qsizetype keys_before = current->size();
        const QStringView key = trim_blanks(line.first(eq));
        // Indexing inserts an empty value for a new key, so an unchanged size means that the key
        // was already there.
        QString& slot = (*current)[folded(key)];
        if (current->size() == keys_before)
            continue;
        // Keeps the key as the file spells it, unlike the folded name in the table.
        current_order->append(key.toString());
        // Outer blanks go first so that quotes become the end characters; blanks inside the quotes
        // survive. The length limit below applies to what is left.
        QStringView value = unquote(trim_blanks(line.sliced(eq + 1)));
        if (value.size() > kMaxValueLength) {
            // A character beyond U+FFFF is kept whole or not at all.
            const bool splits_pair = value.at(kMaxValueLength - 1).isHighSurrogate();
            value.truncate(kMaxValueLength - (splits_pair ? 1 : 0));
        }
        slot = value.toString();
    }
    return ini;
}

IniFile::SectionView IniFile::section(const QString& name) const
{
    SectionView view;
    const auto found = sections_.constFind(name.toCaseFolded());
    // The view borrows this object's table and must not outlive it.
    if (found != sections_.cend())
        view.values_ = &*found;
    return view;
}

const QString* IniFile::SectionView::find(const QString& key) const
{
    if (!values_)
        return nullptr;
    const auto found = values_->constFind(key.toCaseFolded());
    return found == values_->cend() ? nullptr : &*found;
}

QString IniFile::SectionView::read_string(const QString& key, const QString& fallback) const
{
    const QString* value = find(key);
    return value ? *value : fallback;
}

// Keys come in file order; an unknown section gives an empty list.
QStringList IniFile::keys(const QString& section) const { return key_order_.value(section.toCaseFolded()); }

QString IniFile::read_string(const QString& section, const QString& key, const QString& fallback) const
{
    const QString* value = find(section, key);
    return value ? *value : fallback;
}

std::int32_t IniFile::read_integer(const QString& section, const QString& key, std::int32_t fallback) const
{
    const QString* value = find(section, key);
    if (!value)
        return fallback;
    // Text that does not parse as an integer gives the fallback, just like a missing key.
    return parse_integer(*value).value_or(fallback);
}

bool IniFile::read_bool(const QString& section, const QString& key, bool fallback) const
{
    // The fallback travels as 1 or 0, so a missing or unparsable value returns it unchanged; any
    // other nonzero number is true.
    return read_integer(section, key, fallback ? 1 : 0) != 0;
}

} // namespace quiltmark
