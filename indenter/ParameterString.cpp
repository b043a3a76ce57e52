#include "ParameterString.h"

#include "IniValues.h"

namespace ParameterString {

QString compose(const Values &values, const QString &ending)
{
    QString result;
    for (const BooleanValue &boolean : values.booleans) {
        const QString &text = boolean.checked ? boolean.trueText : boolean.falseText;
        if (!text.isEmpty())
            result += text + ending;
    }
    for (const NumericValue &numeric : values.numerics) {
        if (numeric.enabled)
            result += numeric.callName + QString::number(numeric.value) + ending;
    }
    for (const StringValue &string : values.strings) {
        if (!string.enabled || string.text.isEmpty())
            continue;
        // One line edit may give the same option several times.
        const QStringList parts = string.text.split(QLatin1Char('|'), Qt::KeepEmptyParts);
        for (const QString &part : parts)
            result += string.callName + part + ending;
    }
    for (const MultipleValue &multiple : values.multiples) {
        // No current item, or more readable texts than choices: there is no
        // option text to write.
        if (multiple.enabled && multiple.currentIndex >= 0
            && multiple.currentIndex < multiple.choices.size())
            result += multiple.choices.at(multiple.currentIndex) + ending;
    }
    return result;
}

std::optional<bool> findBoolean(
    const QString &text, const QString &trueText, const QString &falseText)
{
    // The longer text is looked for first, since it may contain the shorter
    // one ("indent" inside "no-indent").
    const bool trueFound = text.contains(trueText, Qt::CaseInsensitive);
    const bool falseFound = text.contains(falseText, Qt::CaseInsensitive);
    if (trueText.size() > falseText.size()) {
        if (trueFound)
            return true;
        if (falseFound)
            return false;
    } else {
        if (falseFound)
            return false;
        if (trueFound)
            return true;
    }
    return std::nullopt;
}

std::optional<int> findNumeric(const QString &text, const QString &callName, const QString &ending)
{
    const qsizetype found = text.indexOf(callName, 0, Qt::CaseInsensitive);
    if (found < 0)
        return std::nullopt;
    const qsizetype start = found + callName.size();
    const qsizetype end = text.indexOf(ending, start + 1, Qt::CaseSensitive);
    const QString valueText = end < 0 ? text.mid(start) : text.mid(start, end - start);
    return IniValues::toInteger(valueText);
}

std::optional<QString> findString(
    const QString &text, const QString &callName, const QString &ending)
{
    qsizetype found = text.indexOf(callName, 0, Qt::CaseInsensitive);
    if (found < 0)
        return std::nullopt;

    QStringList values;
    while (found >= 0) {
        const qsizetype start = found + callName.size();
        // An empty value (the call name written alone) ends right where it
        // starts; looking one behind would swallow the next entry.
        qsizetype end;
        if (!ending.isEmpty() && QStringView(text).mid(start).startsWith(ending))
            end = start;
        else
            end = text.indexOf(ending, start + 1, Qt::CaseSensitive);
        if (end < 0) {
            values.append(text.mid(start));
            break;
        }
        values.append(text.mid(start, end - start));
        found = text.indexOf(callName, end + 1, Qt::CaseInsensitive);
    }
    return values.join(QLatin1Char('|'));
}

std::optional<int> findChoice(const QString &text, const QStringList &choices)
{
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (text.contains(choices.at(i), Qt::CaseInsensitive))
            return int(i);
    }
    return std::nullopt;
}

FoundValues readConfigText(const QString &text, const QString &ending, const Values &keys)
{
    FoundValues found;
    for (const BooleanValue &boolean : keys.booleans)
        found.booleans.append(findBoolean(text, boolean.trueText, boolean.falseText));
    for (const NumericValue &numeric : keys.numerics)
        found.numerics.append(findNumeric(text, numeric.callName, ending));
    for (const StringValue &string : keys.strings)
        found.strings.append(findString(text, string.callName, ending));
    for (const MultipleValue &multiple : keys.multiples)
        found.multiples.append(findChoice(text, multiple.choices));
    return found;
}

QByteArray toLatin1(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() <= 0xFF) {
            bytes.append(char(c.unicode()));
            continue;
        }
        bytes.append('?');
        // A character beyond the basic plane is still one character.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return bytes;
}

} // namespace ParameterString
