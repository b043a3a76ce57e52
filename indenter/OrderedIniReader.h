#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reader of indenter definition files: keeps the order of the sections, which
// is the order in which the parameters are shown.
class OrderedIniReader {
public:
    explicit OrderedIniReader(const QString &filePath);

    // The full key is "section/key", or the bare key for lines before the
    // first section. The variant always holds text (see IniValues).
    QVariant value(const QString &key, const QString &defaultValue = QString()) const;
    QStringList sectionNames() const;
    QString filePath() const;

    // The reading rules over the bytes of a file, for readers without a file.
    void parse(const QByteArray &content);

private:
    QString path;
    QStringList sections;
    QHash<QString, QString> values;
};
