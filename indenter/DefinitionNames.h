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
// The name as above, and in the same one reading the header's (the first
// section's) fileTypes, from a line that starts with the key; empty when none.
struct ScannedHeader {
    std::optional<QString> name;
    QString fileTypes;
};
ScannedHeader scanNameAndFileTypesOfFile(const QString &filePath);

} // namespace DefinitionNames
