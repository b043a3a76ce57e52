#include "ProjectConfig.h"

#include "ToolPath.h"

#include <QDir>
#include <QFileInfo>

QString ProjectConfig::find(const QString &documentFolder, const QStringList &names, int levelLimit)
{
    if (documentFolder.isEmpty() || names.isEmpty())
        return QString();
    // Folders that do not exist (a document saved in one since removed) are
    // passed on the way up.
    QString folder = QDir::cleanPath(QFileInfo(documentFolder).absoluteFilePath());
    for (int level = 0; level < levelLimit; ++level) {
        for (const QString &name : names) {
            const QFileInfo candidate(folder + QLatin1Char('/') + name);
            if (candidate.isFile())
                return QDir::cleanPath(candidate.absoluteFilePath());
        }
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            break;
        folder = parent;
    }
    return QString();
}

QString ProjectConfig::callPart(const QString &projectConfigCall, const QString &filePath)
{
    // The command line is split at blanks outside double quotes; a quote in the
    // path is written as the literal quote """ so that it cannot end the argument
    // and add options of its own.
    const QString path = ToolPath::forArguments(QDir::toNativeSeparators(filePath))
                             .replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    return QString(projectConfigCall)
        .replace(QLatin1String("%1"), QLatin1Char('"') + path + QLatin1Char('"'));
}
