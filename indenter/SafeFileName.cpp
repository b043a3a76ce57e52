#include "SafeFileName.h"

#include <QDir>

namespace SafeFileName {

bool isBareFileName(const QString &name)
{
    if (name.isEmpty())
        return true;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (QDir::isAbsolutePath(name))
        return false;
    // "C:name" is relative to the current directory of drive C on Windows.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())
        return false;
    return true;
}

} // namespace SafeFileName
