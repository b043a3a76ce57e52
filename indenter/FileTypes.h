#pragma once

#include <QString>
#include <QStringList>

// Which indenter serves a document, from the file name patterns of the
// definitions ("fileTypes": "*.cpp|*.h|CMakeLists.txt").
namespace FileTypes {

// Whether fileName (without folder) matches one of the "|"-separated wildcard
// patterns, ignoring letter case as Windows' file names do. Empty patterns
// match nothing.
bool matches(const QString &fileName, const QString &fileTypes);

// What a document's indenter is remembered under: its extension in lower case
// ("py"), or the whole name for a file without one ("makefile"); empty when the
// name gives none that a settings file can hold as a key.
QString typeKey(const QString &fileName);

// The indenter for a document: the remembered definition file when it is
// still listed, else the first definition in list order whose patterns match
// fileName, else fallbackIndex.
int chosenIndenter(const QString &fileName, const QString &rememberedDefinition,
    const QStringList &definitionFileNames, const QStringList &definitionFileTypes,
    int fallbackIndex);

// The usual extension of a Notepad++ language (its LangType number), without
// the dot, for an untitled document; empty for plain text and unknown ones.
QString extensionOfLanguage(int language);

} // namespace FileTypes
