#pragma once

#include "CommandLine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a call script needs to know about the selected indenter: the editor's
// command-line values, the script's own copy of the configuration, and the
// file name patterns of the definition, which a tree is filtered by.
struct CallScriptValues : CommandLineValues {
    QString configFilePath;
    QStringList fileTypes;
};

// A call script runs the indenter as the editor does: on a copy of each file,
// named as in the editor's runs, in a private temporary folder. A file is
// replaced only by a successful run's non-empty result; binary files and
// version-control folders are left alone.
namespace CallScript {

inline constexpr QStringView scriptNamePlaceholder = u"__INDENTERCALLSTRINGSCRIPTNAME__";

QString batchTemplate();
QString shellTemplate();

// The scripts with everything filled in but the script name. The indenter
// reads a copy of configFilePath named configFilename in its working folder;
// the batch script finds the file in its own folder, whatever that is called.
QString buildBatchScript(const CallScriptValues &values);
QString buildShellScript(const CallScriptValues &values);

QString withScriptName(QString script, const QString &scriptFileName);

// The file as written: CRLF; ASCII as it is, else UTF-8 with the console
// switched to UTF-8 while it runs, since cmd reads a batch file in the
// console's code page.
QByteArray batchFileBytes(QString script);

// The chooser text without a trailing remark in parentheses.
QString shortenedIndenterName(const QString &chooserText);
QString proposedFileName(const QString &indenterName, const QString &suffix);

} // namespace CallScript
