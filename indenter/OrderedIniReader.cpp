/*
 * Parses a definition file once, in the constructor, into a list of section names and a hash of
 * values, so later lookups need no file. A repeated section name appears in the list each time,
 * but its keys share the same hash entries and the later line wins. A file that cannot be opened
 * leaves both empty, and lookups then return their defaults.
 */
#include "OrderedIniReader.h"

#include <QFile>
#include <QLoggingCategory>

// A skipped line is no error to the user, but a definition's author wants to see it.
Q_LOGGING_CATEGORY(lcDefinitionFile, "quenfold.definition", QtWarningMsg)

namespace {

QString decodedDefinitionText(const QByteArray &content)
{
    // Editors on Windows like to start UTF-8 files with a byte-order mark;
    // such a file says its own encoding, and the mark is no part of the text.
    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    if (content.startsWith(utf8Mark))
        return QString::fromUtf8(content.mid(utf8Mark.size()));
    // Without the mark, the bytes are read in the system's local encoding.
    return QString::fromLocal8Bit(content);
}

QString unquoted(const QString &value)
{
    // Quotes let a value keep blanks at its ends. One pair at most is removed, and a lone quote,
    // which both starts and ends the value, becomes empty.
    if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.size() < 2 ? QString() : value.mid(1, value.size() - 2);
    return value;
}

} // namespace

OrderedIniReader::OrderedIniReader(const QString &filePath) : path(filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    parse(file.readAll());
}

void OrderedIniReader::parse(const QByteArray &content)
{
    // Clearing first makes a further call replace the earlier content instead of adding to it.
    sections.clear();
    values.clear();

    const QString text = decodedDefinitionText(content);
    QString currentSection;
    int lineNumber = 0;
    for (QStringView rawLine : QStringView(text).split(QLatin1Char('\n'))) {
        ++lineNumber;
        const QStringView line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        // Tested before the equals sign, so [a=b] is a section. An empty [] makes the keys after
        // it bare ones again.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            currentSection = line.mid(1, line.size() - 2).toString();
            sections.append(currentSection);
            continue;
        }
        // The first equals sign divides the line, so CallName="--indent=" gives the key CallName
        // and the value --indent= with its own sign kept.
        const qsizetype equalsAt = line.indexOf(QLatin1Char('='));
        if (equalsAt <= 0) {
            qCWarning(lcDefinitionFile).noquote()
                << QStringLiteral("In file %1, line %2: %3, line skipped")
                       .arg(path)
                       .arg(lineNumber)
                       .arg(equalsAt < 0 ? QStringLiteral("neither a section nor a key line")
                                         : QStringLiteral("empty key"));
            continue;
        }
        const QString key = line.left(equalsAt).toString();
        const QString value = unquoted(line.mid(equalsAt + 1).toString());
        if (currentSection.isEmpty())
            values.insert(key, value);
        else
            values.insert(currentSection + QLatin1Char('/') + key, value);
    }
}

QVariant OrderedIniReader::value(const QString &key, const QString &defaultValue) const
{
    const auto found = values.constFind(key);
    // A key written with an empty value counts as found and returns the empty text, not the
    // default.
    return found == values.constEnd() ? QVariant(defaultValue) : QVariant(found.value());
}

QStringList OrderedIniReader::sectionNames() const
{
    return sections;
}

QString OrderedIniReader::filePath() const
{
    return path;
}
