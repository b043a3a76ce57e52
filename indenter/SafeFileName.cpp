#include "SafeFileName.h"

#include <QDir>

#include <algorithm>

namespace SafeFileName {

bool isBareFileName(const QString &name)
{
    if (name.isEmpty())
        return true;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // Besides "." and "..": Windows drops trailing dots and blanks, so a name
    // made of nothing else would name the directory itself.
    const bool onlyDotsAndBlanks = std::all_of(name.cbegin(), name.cend(),
        [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(' '); });
    if (onlyDotsAndBlanks)
        return false;
    if (QDir::isAbsolutePath(name))
        return false;
    // "C:name" is relative to the current directory of drive C on Windows.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    return true;
}

} // namespace SafeFileName
