#pragma once

#include <QString>
#include <QStringList>

// A project's own configuration file for a tool (".clang-format", ".astylerc"),
// found beside a saved document or in a folder above it.
namespace ProjectConfig {

// More folders above a document than anyone nests; a cycle of links or a
// network share's slow root cannot make the search endless.
inline constexpr int searchLevelLimit = 64;

// The first of names (in their order) that is a file in documentFolder, else
// in its parent, and so on up to the file system's root or levelLimit folders;
// its absolute path, or empty when none is found.
QString find(
    const QString &documentFolder, const QStringList &names, int levelLimit = searchLevelLimit);

// The call's arguments for the file at filePath: %1 becomes the path, quoted so
// that blanks and quotes in it stay inside one argument.
QString callPart(const QString &projectConfigCall, const QString &filePath);

} // namespace ProjectConfig
