// The bytes of the INI files: text the player's reader takes (UTF-8 or
// Windows-1252), or something an editor saved in another way.
#include "kit_checks.h"

#include "platform/ini_file.h"

namespace quiltmark {

// Turns the fault the INI reader found in a file's bytes into a report entry and tells whether its
// settings can be used. Only UTF-16 gives false, as no section or key is found in it; zero bytes
// and a wrong UTF-8 mark draw a warning but still give true, since the file is read all the same.
bool check_ini_text(const IniFile& ini, const QString& shown, KitReport& report)
{
    switch (ini.text_fault()) {
    case TextFault::None:
        return true;
    case TextFault::Utf16:
        report.error(shown, QString(),
            QStringLiteral("saved as UTF-16 (\"Unicode\"): the player finds none of its sections and "
                           "keys. Save it as UTF-8 or as Windows-1252 (\"ANSI\")."));
        return false;
    case TextFault::ZeroBytes:
        report.warning(shown, QString(),
            QStringLiteral("holds zero bytes, which no text file has: the lines that hold them may "
                           "not read as meant. Save it again as UTF-8 or Windows-1252 (\"ANSI\")."));
        return true;
    case TextFault::MarkedButNotUtf8:
        report.warning(shown, QString(),
            QStringLiteral("begins with the UTF-8 mark but is not UTF-8, so it is read as "
                           "Windows-1252: letters beyond A-Z may show wrongly. Save it again as "
                           "UTF-8, or as Windows-1252 (\"ANSI\") without the mark."));
        return true;
    }
    // Each case above returns, so this serves only a value that has no case.
    return true;
}

} // namespace quiltmark
