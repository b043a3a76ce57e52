#pragma once

#include "CommandLine.h"

#include <QString>

// What a call script needs to know about the selected indenter: the editor's
// command-line values, and where the script's copy of the configuration lies.
struct CallScriptValues : CommandLineValues {
    QString indentersDirPath;
};

namespace CallScript {

inline constexpr QStringView scriptNamePlaceholder = u"__INDENTERCALLSTRINGSCRIPTNAME__";

// The Windows batch template, exactly as it is compiled in.
QString batchTemplate();
QString shellTemplate();

// The batch script with both call lines filled in and the script name left as placeholder.
QString buildBatchScript(const CallScriptValues &values);
// The same behaviour as a POSIX sh script, for platforms without the Windows command interpreter.
QString buildShellScript(const CallScriptValues &values);

QString withScriptName(QString script, const QString &scriptFileName);

// The chooser text without a trailing remark in parentheses.
QString shortenedIndenterName(const QString &chooserText);
QString proposedFileName(const QString &indenterName, const QString &suffix);

} // namespace CallScript
