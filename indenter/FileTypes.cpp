/*
 * Picks the list index of the indenter for a document and supplies the names that such a choice
 * rests on. A remembered definition goes before the file name patterns, and those go before the
 * caller's fallback. The names and the patterns come as parallel lists, so one index has to mean
 * the same definition in both.
 */
#include "FileTypes.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

bool FileTypes::matches(const QString &fileName, const QString &fileTypes)
{
    // Without this, a pattern such as "*" would match a document that has no name.
    if (fileName.isEmpty())
        return false;
    const QStringList patterns = fileTypes.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString &pattern : patterns) {
        // The converted expression is anchored at both ends, so "*.c" does not match "main.cpp".
        const QRegularExpression wildcard(
            QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
            QRegularExpression::CaseInsensitiveOption);
        if (wildcard.match(fileName).hasMatch())
            return true;
    }
    return false;
}

QString FileTypes::typeKey(const QString &fileName)
{
    const QFileInfo info(fileName);
    // Only the part after the last dot counts: "a.tar.gz" gives "gz", while "Makefile" has no
    // suffix and gives "makefile".
    const QString suffix = info.suffix();
    const QString key = (suffix.isEmpty() ? info.fileName() : suffix).toLower();
    // A key of the plugin INI file: no "=", ";", "[" or blanks that would change
    // what the line says.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_+.-]{1,64}$"));
    return plain.match(key).hasMatch() ? key : QString();
}

int FileTypes::chosenIndenter(const QString &fileName, const QString &rememberedDefinition,
    const QStringList &definitionFileNames, const QStringList &definitionFileTypes,
    int fallbackIndex)
{
    // A remembered name that is no longer listed is no error; the patterns decide then.
    if (!rememberedDefinition.isEmpty()) {
        for (qsizetype i = 0; i < definitionFileNames.size(); ++i) {
            if (definitionFileNames.at(i).compare(rememberedDefinition, Qt::CaseInsensitive) == 0)
                return int(i);
        }
    }
    // The shorter list sets the bound, so at() stays in range: with three names and two pattern
    // entries, the third definition can be chosen only as the remembered one or the fallback.
    const qsizetype count = qMin(definitionFileNames.size(), definitionFileTypes.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (matches(fileName, definitionFileTypes.at(i)))
            return int(i);
    }
    return fallbackIndex;
}

QString FileTypes::extensionOfLanguage(int language)
{
    // Notepad++'s LangType numbers of the languages that some indenter serves.
    static const std::pair<int, const char16_t *> languages[] = {
        { 1, u"php" },
        { 2, u"c" },
        { 3, u"cpp" },
        { 4, u"cs" },
        { 5, u"m" },
        { 6, u"java" },
        { 8, u"html" },
        { 9, u"xml" },
        { 17, u"sql" },
        { 19, u"js" },
        { 20, u"css" },
        { 21, u"pl" },
        { 22, u"py" },
        { 23, u"lua" },
        { 25, u"f90" },
        { 26, u"sh" },
        { 36, u"rb" },
        { 45, u"hs" },
        { 48, u"cmake" },
        { 49, u"yaml" },
        { 52, u"d" },
        { 57, u"json" },
        { 58, u"js" },
        { 59, u"f" },
        { 81, u"rs" },
        { 85, u"ts" },
        { 86, u"json5" },
        { 90, u"go" },
        { 92, u"toml" },
    };
    // Several numbers may share an extension, as 19 and 58 do with "js", so an extension does not
    // lead back to one language.
    for (const auto &[number, extension] : languages) {
        if (number == language)
            return QString::fromUtf16(extension);
    }
    return QString();
}
