/*
 * Counts the findings of a check by severity and formats them as lines for the user.
 */
#include "kit_report.h"

#include <algorithm>

namespace quiltmark {

namespace {
// Counts anew on each call, so the totals include findings added since the last one.
int count_of(const std::vector<Finding>& findings, Severity severity)
{
    return static_cast<int>(
        std::count_if(findings.begin(), findings.end(), [&](const Finding& f) { return f.severity == severity; }));
}
} // namespace

int KitReport::errors() const { return count_of(findings_, Severity::Error); }

int KitReport::warnings() const { return count_of(findings_, Severity::Warning); }

QString format_finding(const Finding& finding)
{
    QString line = finding.severity == Severity::Error ? QStringLiteral("error: ") : QStringLiteral("warning: ");
    line += finding.file;
    // A finding about a whole file has no place; its line reads "error: a.ini: text".
    if (!finding.place.isEmpty())
        line += QLatin1Char(' ') + finding.place;
    return line + QStringLiteral(": ") + finding.text;
}

QString ini_place(const QString& section, const QString& key)
{
    return QLatin1Char('[') + section + QStringLiteral("] ") + key;
}

} // namespace quiltmark
