/*
 * Converts definition values; the QVariant overloads go through the value's string form, so text
 * and variants follow the same rules.
 */
#include "IniValues.h"

#include <QVariant>

namespace IniValues {

QString toText(const QVariant &value)
{
    return value.toString();
}

int toInteger(const QString &text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

int toInteger(const QVariant &value)
{
    return toInteger(value.toString());
}

bool toBoolean(const QString &text)
{
    // Blanks are not trimmed here, so " 0" is true although toInteger reads it as 0.
    return !(text.isEmpty() || text == QLatin1String("0")
        || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

bool toBoolean(const QVariant &value)
{
    return toBoolean(value.toString());
}

} // namespace IniValues
