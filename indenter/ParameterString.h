#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The parameter string and the reading of indenter configuration files, over
// plain values so that neither needs a widget.
namespace ParameterString {

struct BooleanValue {
    QString trueText;
    QString falseText;
    bool checked = false;
};

struct NumericValue {
    QString callName;
    bool enabled = false;
    int value = 0;
};

struct StringValue {
    QString callName;
    bool enabled = false;
    QString text;
};

struct MultipleValue {
    QStringList choices;
    bool enabled = false;
    int currentIndex = -1;
};

struct Values {
    QList<BooleanValue> booleans;
    QList<NumericValue> numerics;
    QList<StringValue> strings;
    QList<MultipleValue> multiples;
};

// Booleans first, then numerics, strings and multiples, each entry followed by
// the ending.
QString compose(const Values &values, const QString &ending);

// What a configuration text says about each parameter, in the order of the
// given values; nullopt where the text does not mention the parameter. Only
// the search keys of the values are used (texts, call names, choices). A flag
// or choice that stands only inside a longer flag or choice of the same values
// ("--standard=PSR1" inside "--standard=PSR12") is not mentioned there.
struct FoundValues {
    QList<std::optional<bool>> booleans;
    QList<std::optional<int>> numerics;
    QList<std::optional<QString>> strings;
    QList<std::optional<int>> multiples; // position in choices
};

FoundValues readConfigText(const QString &text, const QString &ending, const Values &keys);

std::optional<bool> findBoolean(
    const QString &text, const QString &trueText, const QString &falseText);
std::optional<int> findNumeric(const QString &text, const QString &callName, const QString &ending);
std::optional<QString> findString(
    const QString &text, const QString &callName, const QString &ending);
std::optional<int> findChoice(const QString &text, const QStringList &choices);

// Latin-1 bytes, one "?" for every character outside Latin-1.
QByteArray toLatin1(const QString &text);

} // namespace ParameterString
