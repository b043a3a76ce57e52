#pragma once

#include <QString>

#include <optional>

class QIODevice;

// The display name of an indenter definition, found without parsing the file:
// only the text up to the first line that contains "indenterName=" is read.
namespace DefinitionNames {

// No name when that line does not begin with the key, or no line contains it.
std::optional<QString> scanIndenterName(QIODevice &device);
// No name also when the file cannot be opened.
std::optional<QString> scanIndenterNameOfFile(const QString &filePath);
// A value of the header section (the first section) by its key at the start of
// a line, read no further than that section; empty when it has none.
QString scanHeaderValueOfFile(const QString &filePath, const QByteArray &key);

} // namespace DefinitionNames
