#include "ParameterString.h"

#include "IniValues.h"

#include <algorithm>
#include <functional>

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

namespace {

// Searches in the way the reading rules ask for: whole texts, ignoring case.
struct Search {
    std::function<qsizetype(const QString &needle, qsizetype from)> find;
    std::function<bool(const QString &needle, qsizetype at)> startsAt;
};

Search caseInsensitiveSearch(const QString &text)
{
    return { [&text](const QString &needle, qsizetype from) {
                return text.indexOf(needle, from, Qt::CaseInsensitive);
            },
        [&text](const QString &needle, qsizetype at) {
            return QStringView(text).mid(at).startsWith(needle, Qt::CaseInsensitive);
        } };
}

QString foldedCopy(QString text)
{
    for (QChar &c : text)
        c = c.toCaseFolded();
    return text;
}

// A whole configuration file is searched once per parameter. Folding it once
// and searching with exact case finds the same places, because a search that
// ignores case compares the folded characters, and folding keeps every
// position; only surrogate pairs fold as a whole, so such a text is searched
// as it is.
class FoldedText {
public:
    explicit FoldedText(const QString &text) : usable(!hasSurrogates(text))
    {
        if (usable)
            folded = foldedCopy(text);
    }

    Search search(const QString &text) const
    {
        if (!usable)
            return caseInsensitiveSearch(text);
        return { [this](const QString &needle, qsizetype from) {
                    return folded.indexOf(foldedCopy(needle), from, Qt::CaseSensitive);
                },
            [this](const QString &needle, qsizetype at) {
                return QStringView(folded).mid(at).startsWith(foldedCopy(needle));
            } };
    }

private:
    static bool hasSurrogates(const QString &text)
    {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSurrogate(); });
    }

    bool usable;
    QString folded;
};

// The option texts of the definition that hold a shorter one: "--standard=PSR12"
// holds "--standard=PSR1", so the shorter one written inside it is no mention.
class WiderTexts {
public:
    explicit WiderTexts(QStringList texts) : texts(std::move(texts))
    {
        for (QString &text : this->texts)
            text = foldedCopy(text);
        this->texts.removeDuplicates();
    }

    // Whether needle stands at position at only as the inner part of a wider text.
    bool covers(const Search &search, const QString &needle, qsizetype at) const
    {
        const QString foldedNeedle = foldedCopy(needle);
        for (const QString &wider : texts) {
            if (wider.size() <= foldedNeedle.size())
                continue;
            for (qsizetype inner = wider.indexOf(foldedNeedle); inner >= 0;
                 inner = wider.indexOf(foldedNeedle, inner + 1)) {
                if (inner <= at && search.startsAt(wider, at - inner))
                    return true;
            }
        }
        return false;
    }

private:
    QStringList texts;
};

// A whole text is found where it stands for itself; an empty text always counts as found.
bool foundAlone(const Search &search, const WiderTexts &wider, const QString &needle)
{
    for (qsizetype at = search.find(needle, 0); at >= 0; at = search.find(needle, at + 1)) {
        if (needle.isEmpty() || !wider.covers(search, needle, at))
            return true;
    }
    return false;
}

std::optional<bool> findBooleanWith(const Search &search, const WiderTexts &wider,
    const QString &trueText, const QString &falseText)
{
    // The longer text is looked for first, since it may contain the shorter
    // one ("indent" inside "no-indent").
    const auto found = [&](const QString &needle) { return foundAlone(search, wider, needle); };
    if (trueText.size() > falseText.size()) {
        if (found(trueText))
            return true;
        if (found(falseText))
            return false;
    } else {
        if (found(falseText))
            return false;
        if (found(trueText))
            return true;
    }
    return std::nullopt;
}

std::optional<int> findNumericWith(
    const Search &search, const QString &text, const QString &callName, const QString &ending)
{
    const qsizetype found = search.find(callName, 0);
    if (found < 0)
        return std::nullopt;
    const qsizetype start = found + callName.size();
    const qsizetype end = text.indexOf(ending, start + 1, Qt::CaseSensitive);
    const QString valueText = end < 0 ? text.mid(start) : text.mid(start, end - start);
    return IniValues::toInteger(valueText);
}

// An empty value (the call name written alone) ends right where it starts;
// looking one behind would swallow the next entry. A value may itself begin
// with a blank ending, though, and must read as it always did: there the ending
// counts as the empty value's only when the call name or the end follows it. A
// line edit holds no line break, so a line break ending always ends the value.
bool endsEmptyValue(const Search &search, const QString &text, const QString &callName,
    const QString &ending, qsizetype start)
{
    if (ending.isEmpty() || !QStringView(text).mid(start).startsWith(ending))
        return false;
    if (ending.contains(u'\n') || ending.contains(u'\r'))
        return true;
    const qsizetype next = start + ending.size();
    return next == text.size() || search.startsAt(callName, next);
}

std::optional<QString> findStringWith(
    const Search &search, const QString &text, const QString &callName, const QString &ending)
{
    qsizetype found = search.find(callName, 0);
    if (found < 0)
        return std::nullopt;

    // Joined as found: a call name that occurs on every line of a large file
    // would otherwise cost a list entry per line.
    QString values;
    bool first = true;
    while (found >= 0) {
        const qsizetype start = found + callName.size();
        qsizetype end;
        if (endsEmptyValue(search, text, callName, ending, start))
            end = start;
        else
            end = text.indexOf(ending, start + 1, Qt::CaseSensitive);
        if (!first)
            values += QLatin1Char('|');
        first = false;
        if (end < 0) {
            values += QStringView(text).mid(start);
            break;
        }
        values += QStringView(text).mid(start, end - start);
        found = search.find(callName, end + 1);
    }
    return values;
}

std::optional<int> findChoiceWith(
    const Search &search, const WiderTexts &wider, const QStringList &choices)
{
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (foundAlone(search, wider, choices.at(i)))
            return int(i);
    }
    return std::nullopt;
}

} // namespace

std::optional<bool> findBoolean(
    const QString &text, const QString &trueText, const QString &falseText)
{
    return findBooleanWith(
        caseInsensitiveSearch(text), WiderTexts({ trueText, falseText }), trueText, falseText);
}

std::optional<int> findNumeric(const QString &text, const QString &callName, const QString &ending)
{
    return findNumericWith(caseInsensitiveSearch(text), text, callName, ending);
}

std::optional<QString> findString(
    const QString &text, const QString &callName, const QString &ending)
{
    return findStringWith(caseInsensitiveSearch(text), text, callName, ending);
}

std::optional<int> findChoice(const QString &text, const QStringList &choices)
{
    return findChoiceWith(caseInsensitiveSearch(text), WiderTexts(choices), choices);
}

FoundValues readConfigText(const QString &text, const QString &ending, const Values &keys)
{
    const FoldedText foldedText(text);
    const Search search = foldedText.search(text);
    // Any flag or choice of the definition may hold another one.
    QStringList optionTexts;
    for (const BooleanValue &boolean : keys.booleans)
        optionTexts << boolean.trueText << boolean.falseText;
    for (const MultipleValue &multiple : keys.multiples)
        optionTexts << multiple.choices;
    const WiderTexts wider(optionTexts);
    FoundValues found;
    for (const BooleanValue &boolean : keys.booleans)
        found.booleans.append(findBooleanWith(search, wider, boolean.trueText, boolean.falseText));
    for (const NumericValue &numeric : keys.numerics)
        found.numerics.append(findNumericWith(search, text, numeric.callName, ending));
    for (const StringValue &string : keys.strings)
        found.strings.append(findStringWith(search, text, string.callName, ending));
    for (const MultipleValue &multiple : keys.multiples)
        found.multiples.append(findChoiceWith(search, wider, multiple.choices));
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
