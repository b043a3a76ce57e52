#include "DocumentExtension.h"

#include <QRegularExpression>

QString DocumentExtension::forIndenter(const QString &hostExtension)
{
    QString extension = hostExtension;
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    // Becomes part of a file name in the temporary directory and of a command
    // line split at blanks and quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_+-]{1,32}$"));
    if (!plain.match(extension).hasMatch())
        return QStringLiteral("cpp");
    return extension;
}
