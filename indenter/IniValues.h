#pragma once

#include <QString>

class QVariant;

// The conversions every reader of a definition value uses, so that "numeric
// text", "true" and "false" mean the same everywhere.
namespace IniValues {

QString toText(const QVariant &value);

// Base-10, blanks around it ignored; anything that is no integer reads as 0.
int toInteger(const QString &text);
int toInteger(const QVariant &value);

// False for empty text, "0" and "false" in any letter case; true otherwise.
bool toBoolean(const QString &text);
bool toBoolean(const QVariant &value);

} // namespace IniValues
