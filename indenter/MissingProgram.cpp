/*
 * Builds the plain-text report for a program that was not found and splits a PATH value into a
 * folder list of the kind that report takes. Neither function looks at the disk or the
 * environment; the caller passes everything in.
 */
#include "MissingProgram.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// A free function has no class to supply a translation context, so the texts are looked up under
// IndentHandler; one without a translation comes back unchanged.
QString tr(const char *text)
{
    return QCoreApplication::translate("IndentHandler", text);
}

} // namespace

QString MissingProgram::details(const QStringList &fileNames, const QString &indentersDirectory,
    const QStringList &pathFolders, const QString &installHint)
{
    QStringList lines;
    lines << tr("Looked for: %1").arg(fileNames.join(QStringLiteral(", ")));
    lines << tr("In the indenters folder: %1").arg(QDir::toNativeSeparators(indentersDirectory));
    if (pathFolders.isEmpty()) {
        lines << tr("PATH names no folder.");
    } else {
        lines << tr("In the folders of PATH:");
        for (const QString &folder : pathFolders)
            lines << QStringLiteral("    ") + QDir::toNativeSeparators(folder);
    }
    if (!installHint.trimmed().isEmpty())
        lines << tr("The program comes from: %1. Put it into the indenters folder or into a "
                    "folder of PATH.")
                     .arg(installHint.trimmed());
    else
        lines << tr("Put the program into the indenters folder or into a folder of PATH.");
    return lines.join(u'\n');
}

QStringList MissingProgram::pathFolders(const QString &pathValue)
{
    QStringList folders;
    for (const QString &entry : pathValue.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        // Entries are compared and kept as written, so /a and /a/ count as two folders; the
        // trimming only serves to drop entries made of blanks.
        if (!entry.trimmed().isEmpty() && !folders.contains(entry))
            folders << entry;
    }
    return folders;
}
