#include "OrderedIniReader.h"

// Placeholder until the reader is written.
OrderedIniReader::OrderedIniReader(const QString &filePath)
    : path(filePath)
{
}

QVariant OrderedIniReader::value(const QString &key, const QString &defaultValue) const
{
    return values.value(key, defaultValue);
}

QStringList OrderedIniReader::sectionNames() const
{
    return sections;
}

QString OrderedIniReader::filePath() const
{
    return path;
}
