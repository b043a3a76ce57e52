#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reader of indenter definition files: keeps the order of the sections, which
// is the order in which the parameters are shown.
class OrderedIniReader
{
public:
    explicit OrderedIniReader(const QString &filePath);

    QVariant value(const QString &key, const QString &defaultValue = QString()) const;
    QStringList sectionNames() const;
    QString filePath() const;

private:
    QString path;
    QStringList sections;
    QHash<QString, QString> values;
};
