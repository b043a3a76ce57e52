#pragma once

#include <QString>
#include <QStringList>

namespace MissingProgram {

// What a user needs to mend a missing indenter: the file names looked for, the
// folders searched (the indenters folder, then each folder of PATH in its
// order) and, when the definition names it, where the program comes from.
// Plain text, one fact per line, for the report after the search failed.
QString details(const QStringList &fileNames, const QString &indentersDirectory,
    const QStringList &pathFolders, const QString &installHint);

// The folders of a PATH value: empty entries dropped, each folder once.
QStringList pathFolders(const QString &pathValue);

} // namespace MissingProgram
