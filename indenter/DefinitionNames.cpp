/*
 * Reads a definition's name, and on request its file types, line by line, and stops once the
 * answer is settled. The first line holding the name key decides, even when it yields no name. The
 * file variant opens the file and hands it to the device scan, while the combined scan has a loop
 * of its own, so a change to the name rule has to be made in both.
 */
#include "DefinitionNames.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>

std::optional<QString> DefinitionNames::scanIndenterName(QIODevice &device)
{
    static const QByteArray key = QByteArrayLiteral("indenterName=");
    while (!device.atEnd()) {
        const QByteArray line = device.readLine();
        // A blank line still carries its line feed, so an empty read before the end means that
        // reading failed.
        if (line.isEmpty() && !device.atEnd())
            return std::nullopt; // a read error; better no name than a wrong one
        if (!line.contains(key))
            continue;
        if (!line.startsWith(key))
            return std::nullopt;
        return QString::fromLatin1(line.mid(key.size()).trimmed());
    }
    return std::nullopt;
}

std::optional<QString> DefinitionNames::scanIndenterNameOfFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    return scanIndenterName(file);
}

DefinitionNames::ScannedHeader DefinitionNames::scanNameAndFileTypesOfFile(const QString &filePath)
{
    static const QByteArray nameKey = QByteArrayLiteral("indenterName=");
    static const QByteArray typesKey = QByteArrayLiteral("fileTypes=");
    ScannedHeader header;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return header;
    bool nameDecided = false;
    int sections = 0;
    bool typesFound = false;
    // Read only as far as both need: the name's line, and the header's end.
    while (!file.atEnd() && !(nameDecided && (typesFound || sections > 1))) {
        const QByteArray line = file.readLine();
        if (line.isEmpty() && !file.atEnd())
            return ScannedHeader {}; // a read error; better no name than a wrong one
        const QByteArray trimmed = line.trimmed();
        // The first "[" line makes the count 1 and the second makes it 2, which ends the search
        // for file types; reading then goes on only while the name is undecided.
        if (trimmed.startsWith('['))
            ++sections;
        else if (sections <= 1 && !typesFound && trimmed.startsWith(typesKey)) {
            header.fileTypes = QString::fromLatin1(trimmed.mid(typesKey.size()).trimmed());
            typesFound = true;
        }
        if (!nameDecided && line.contains(nameKey)) {
            nameDecided = true;
            if (line.startsWith(nameKey))
                header.name = QString::fromLatin1(line.mid(nameKey.size()).trimmed());
        }
    }
    return header;
}
