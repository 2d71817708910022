#include "platform/ini_file.h"

#include "platform/text.h"

#include <QFile>

namespace {

QString trim_blanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString unquote(const QString& value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniFile IniFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    IniFile ini = from_text(file.readAll());
    ini.found_ = true;
    return ini;
}

IniFile IniFile::from_text(const QByteArray& bytes)
{
    IniFile ini;
    ini.found_ = true;
    const QString text = QString::fromLatin1(bytes);
    Section* current = nullptr;
    // Entries of a repeated section are ignored: the first section of a name wins.
    bool current_is_duplicate = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = trim_blanks(line);
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            const QString name = trim_blanks(trimmed.mid(1, close < 0 ? -1 : close - 1));
            current_is_duplicate = false;
            for (const Section& s : ini.sections_)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                    current_is_duplicate = true;
            if (!current_is_duplicate) {
                ini.sections_.push_back(Section{name, {}});
                current = &ini.sections_.back();
            }
            continue;
        }
        if (!current || current_is_duplicate)
            continue;
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = trim_blanks(trimmed.left(eq));
        QString value = unquote(trim_blanks(trimmed.mid(eq + 1)));
        if (value.size() > kMaxValueLength)
            value.truncate(kMaxValueLength);
        bool duplicate = false;
        for (const Entry& e : current->entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                duplicate = true;
        if (!duplicate)
            current->entries.push_back(Entry{key, value});
    }
    return ini;
}

const IniFile::Entry* IniFile::find(const QString& section, const QString& key) const
{
    for (const Section& s : sections_) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry& e : s.entries)
            if (e.key.compare(key, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    }
    return nullptr;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    for (const Section& s : sections_) {
        if (s.name.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        for (const Entry& e : s.entries)
            if (!names.contains(e.key, Qt::CaseInsensitive))
                names.append(e.key);
        break;
    }
    return names;
}

QString IniFile::read_string(const QString& section, const QString& key, const QString& fallback) const
{
    const Entry* e = find(section, key);
    return e ? e->value : fallback;
}

std::int32_t IniFile::read_integer(const QString& section, const QString& key, std::int32_t fallback) const
{
    const Entry* e = find(section, key);
    if (!e)
        return fallback;
    return parse_integer(e->value).value_or(fallback);
}

bool IniFile::read_bool(const QString& section, const QString& key, bool fallback) const
{
    return read_integer(section, key, fallback ? 1 : 0) != 0;
}
