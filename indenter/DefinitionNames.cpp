#include "DefinitionNames.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>

std::optional<QString> DefinitionNames::scanIndenterName(QIODevice &device)
{
    static const QByteArray key = QByteArrayLiteral("indenterName=");
    while (!device.atEnd()) {
        const QByteArray line = device.readLine();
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

QString DefinitionNames::scanHeaderValueOfFile(const QString &filePath, const QByteArray &key)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QByteArray prefix = key + '=';
    bool inSection = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith('[')) {
            if (inSection)
                break;
            inSection = true;
        } else if (line.startsWith(prefix)) {
            return QString::fromLatin1(line.mid(prefix.size()).trimmed());
        }
    }
    return QString();
}
