#include "windows_names.h"

#include <QStringList>

namespace quiltmark {

namespace {

bool is_device_name(const QString& name)
{
    // The device part is the name up to its first dot, spaces at its end ignored.
    QString base = name.section(QLatin1Char('.'), 0, 0);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    base = base.toUpper();
    static const QStringList devices = {
        QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (devices.contains(base))
        return true;
    if (base.size() != 4 || !(base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))))
        return false;
    const QChar port = base.at(3);
    // COM0-9 and LPT0-9, and the superscript digits 1-3 Windows also takes for them.
    return (port >= QLatin1Char('0') && port <= QLatin1Char('9')) || port == QChar(0x00B9) || port == QChar(0x00B2)
        || port == QChar(0x00B3);
}

} // namespace

QString windows_name_problem(const QString& name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20)
            return QStringLiteral("holds a control character (code %1), which Windows does not allow in a file name")
                .arg(c.unicode());
        if (QStringLiteral("<>:\"/\\|?*").contains(c))
            return QStringLiteral("holds '%1', which Windows does not allow in a file name").arg(c);
        if (c == QChar::ReplacementCharacter)
            return QStringLiteral("holds bytes that are no UTF-8 text, so Windows cannot be given its name");
    }
    if (name.endsWith(QLatin1Char('.')))
        return QStringLiteral("ends in a dot, which Windows drops from a file name");
    if (name.endsWith(QLatin1Char(' ')))
        return QStringLiteral("ends in a space, which Windows drops from a file name");
    if (is_device_name(name))
        return QStringLiteral("is a device name of Windows (%1), which no file may have, with or without an extension")
            .arg(name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper());
    return QString();
}

QString windows_name_key(const QString& name)
{
    // Windows' folders compare names by mapping each letter to upper case alone
    // (no letter becomes two, as German ß would with the full mapping).
    QString key = name;
    for (QChar& c : key)
        c = QChar(QChar::toUpper(c.unicode()));
    return key;
}

} // namespace quiltmark
