#pragma once
// Reader for the program's INI files (settings and skin descriptions), with the
// rules of the Windows private-profile reader:
// - section and key names match without regard to case (ASCII);
// - a line "key=value" splits at the first '='; key and value are trimmed of
//   blanks and tabs, then one pair of enclosing quotes ("..." or '...') is removed;
// - at most 2047 characters of a value are seen;
// - lines starting with ';' are comments; lines without '=' are ignored;
// - of duplicate sections, and of duplicate keys in a section, the first wins;
// - a missing file, section or key gives the default.
// Files are read as 8-bit (Latin-1) text. Reading never throws.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class IniFile {
public:
    static constexpr int kMaxValueLength = 2047;

    IniFile() = default;
    // Reads the whole file at once. A file that cannot be read gives an empty IniFile.
    static IniFile load(const QString& path);
    static IniFile from_text(const QByteArray& text);

    bool file_found() const { return found_; }

    // Whether the section holds the key (also with an empty value).
    bool has_key(const QString& section, const QString& key) const { return find(section, key) != nullptr; }

    // The value, or `fallback` when the section or key is missing. A present key
    // with an empty value gives the empty text, not the fallback.
    QString read_string(const QString& section, const QString& key, const QString& fallback) const;
    // The keys of the section in the order of the file (of duplicates, each once);
    // empty when the section is missing.
    QStringList keys(const QString& section) const;
    // Decimal, "0x" or "$" hexadecimal; missing key or text that is not a number gives `fallback`.
    std::int32_t read_integer(const QString& section, const QString& key, std::int32_t fallback) const;
    // An integer: 0 is false, anything else true; missing or not a number gives `fallback`.
    bool read_bool(const QString& section, const QString& key, bool fallback) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    const Entry* find(const QString& section, const QString& key) const;

    std::vector<Section> sections_;
    bool found_ = false;
};
