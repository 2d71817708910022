#pragma once
// Reader for the program's INI files (settings and skin descriptions), with the
// rules of the Windows private-profile reader:
// - section and key names match without regard to case;
// - a line "key=value" splits at the first '='; key and value are trimmed of
//   blanks and tabs, then one pair of enclosing quotes ("..." or '...') is removed;
// - at most 2047 characters of a value are seen;
// - lines starting with ';' are comments; lines without '=' are ignored;
// - of duplicate sections, and of duplicate keys in a section, the first wins;
// - a missing file, section or key gives the default.
// The bytes are read as UTF-8 or Windows-1252 (settings_text.h); CR LF, a lone
// LF and a lone CR each end a line. The file is indexed once when it is read, so
// each lookup takes the same short time however long the file is. Reading never
// throws.
#include "platform/settings_text.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace quiltmark {

class IniFile {
public:
    static constexpr int kMaxValueLength = 2047;

    IniFile() = default;
    // Reads the whole file at once. A file that cannot be read gives an empty IniFile.
    static IniFile load(const QString& path);
    static IniFile from_text(const QByteArray& text);

    bool file_found() const { return found_; }
    // How the file's bytes were read, and what was wrong with them as text.
    TextEncoding encoding() const { return encoding_; }
    TextFault text_fault() const { return fault_; }

    // The keys of one section, for reading many of them without looking the
    // section up each time. A missing section gives a view without keys. Valid
    // while the IniFile lives.
    class SectionView {
    public:
        bool has_key(const QString& key) const { return find(key) != nullptr; }
        QString read_string(const QString& key, const QString& fallback) const;

    private:
        friend class IniFile;
        const QString* find(const QString& key) const;
        const QHash<QString, QString>* values_ = nullptr;
    };
    SectionView section(const QString& name) const;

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
    // Values by key, and sections by name; names are stored case-folded.
    using Section = QHash<QString, QString>;
    const QString* find(const QString& section, const QString& key) const { return this->section(section).find(key); }

    QHash<QString, Section> sections_;
    // Of each section, its keys as written, in the order of the file (first occurrences).
    QHash<QString, QStringList> key_order_;
    bool found_ = false;
    TextEncoding encoding_ = TextEncoding::Windows1252;
    TextFault fault_ = TextFault::None;
};

} // namespace quiltmark
