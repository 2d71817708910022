#pragma once
// What the check of a resource folder found: errors (the disk would fail or play
// nothing: packing stops) and warnings (the disk runs, but not as meant).
#include <QString>
#include <vector>

namespace quiltmark {

enum class Severity { Error, Warning };

struct Finding {
    Severity severity = Severity::Error;
    QString file;  // as the user knows it: relative to the resource folder, or a path given
    QString place; // "[SECTION] key", or empty for the whole file
    QString text;  // what is wrong and what to do about it
};

class KitReport {
public:
    void add(Severity severity, const QString& file, const QString& place, const QString& text)
    {
        findings_.push_back({severity, file, place, text});
    }
    void error(const QString& file, const QString& place, const QString& text)
    {
        findings_.push_back({Severity::Error, file, place, text});
    }
    void warning(const QString& file, const QString& place, const QString& text)
    {
        findings_.push_back({Severity::Warning, file, place, text});
    }

    const std::vector<Finding>& findings() const { return findings_; }
    int errors() const;
    int warnings() const;

private:
    std::vector<Finding> findings_;
};

// "error: Amber/mainskin.ini [BITMAPINFO] MouseOnBitmap: <text>".
QString format_finding(const Finding& finding);

// "[SECTION] key".
QString ini_place(const QString& section, const QString& key);

} // namespace quiltmark
