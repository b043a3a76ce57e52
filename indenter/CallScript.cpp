#include "CallScript.h"

#include "CommandLine.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace {

const QString fileArgument = QStringLiteral("%1");

QString readTemplate(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

QString quotedFileArgument()
{
    return QLatin1Char('"') + fileArgument + QLatin1Char('"');
}

// The parts of the call line; the input part is passed in because the sh form
// treats standard input redirection on its own.
QString callLine(const CallScriptValues &v, const QString &inputPart)
{
    QString outputPart;
    if (v.outputFileParameter != u"none" && v.outputFileParameter != u"stdout") {
        if (v.outputFileName == v.inputFileName)
            outputPart = QLatin1Char(' ') + v.outputFileParameter + quotedFileArgument();
        else
            outputPart = QLatin1Char(' ') + v.outputFileParameter + v.outputFileName
                + QStringLiteral(".tmp");
    }

    // The parameters are built as for a run in the editor, with the copy of the
    // configuration file that lies beside the definitions.
    const QString parameterPart = CommandLine::parameterPart(v, v.indentersDirPath);

    return v.indenterCallString
        + CommandLine::orderedParts(v.parameterOrder, inputPart, outputPart, parameterPart);
}

bool outputGoesThroughTemporaryFile(const CallScriptValues &v)
{
    return v.outputFileName != v.inputFileName;
}

// One argument for sh, with the file argument spliced in as "$1".
QString shellQuoted(const QString &argument)
{
    QString quoted = QLatin1Char('\'')
        + QString(argument).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    quoted.replace(fileArgument, QStringLiteral("'\"$1\"'"));
    // Drop the empty quote pairs the splice leaves at the ends.
    if (quoted.startsWith(QStringLiteral("''")))
        quoted.remove(0, 2);
    if (quoted.endsWith(QStringLiteral("''")) && quoted.size() > 2)
        quoted.chop(2);
    return quoted;
}

} // namespace

QString CallScript::batchTemplate()
{
    return readTemplate(QStringLiteral(":/callScripts/callScript.bat.in"));
}

QString CallScript::shellTemplate()
{
    return readTemplate(QStringLiteral(":/callScripts/callScript.sh.in"));
}

QString CallScript::buildBatchScript(const CallScriptValues &values)
{
    const QString inputPart = QLatin1Char(' ') + values.inputFileParameter + quotedFileArgument();
    QString call = callLine(values, inputPart);
    if (values.outputFileParameter == u"stdout")
        call += QStringLiteral(" >") + values.outputFileName + QStringLiteral(".tmp");
    QString move;
    if (outputGoesThroughTemporaryFile(values)) {
        // Only a successful run may replace the user's file, and never with a
        // leftover of an earlier one. "errorlevel" is read when the line runs,
        // also inside the loop's block; a crash ends with a negative code.
        const QString temporary = values.outputFileName + QStringLiteral(".tmp");
        call = QStringLiteral("if exist ") + temporary + QStringLiteral(" del ") + temporary
            + QLatin1Char('\n') + call;
        move = QStringLiteral("if errorlevel 0 if not errorlevel 1 move /Y ") + temporary
            + QLatin1Char(' ') + quotedFileArgument() + QLatin1Char('\n');
    }

    // The user quotes a file name with blanks, and %1 keeps those quotes; %~1
    // drops them, so that the quotes around it are the only ones.
    const QString unquotedArgument = QStringLiteral("\"%~1\"");
    const QString fileCall = QString(call).replace(quotedFileArgument(), unquotedArgument);
    const QString fileMove = QString(move).replace(quotedFileArgument(), unquotedArgument);
    QString script = batchTemplate();
    script.replace(
        QStringLiteral("__INDENTERCALLSTRING2__"), fileCall + QLatin1Char('\n') + fileMove);
    // In the directory loop the file is the loop variable, not the first argument.
    call.replace(fileArgument, QStringLiteral("%%G"));
    move.replace(fileArgument, QStringLiteral("%%G"));
    script.replace(QStringLiteral("__INDENTERCALLSTRING1__"), call + QLatin1Char('\n') + move);
    return script;
}

QString CallScript::buildShellScript(const CallScriptValues &values)
{
    // The Windows script leaves "<" and "stdin" to the command interpreter; sh
    // redirects both itself, as the editor's own runs do.
    const bool redirectsInput = CommandLine::redirectsStandardInput(values.inputFileParameter);
    const QString inputPart = redirectsInput
        ? QString()
        : QLatin1Char(' ') + values.inputFileParameter + quotedFileArgument();

    // Split exactly as the process facility splits the editor's command line,
    // then quote every argument so that sh expands nothing in it.
    QStringList arguments;
    for (const QString &argument : QProcess::splitCommand(callLine(values, inputPart)))
        arguments.append(shellQuoted(argument));

    QString call = arguments.join(QLatin1Char(' '));
    if (redirectsInput)
        call += QStringLiteral(" <\"$1\"");
    const QString temporary = shellQuoted(values.outputFileName + QStringLiteral(".tmp"));
    if (values.outputFileParameter == u"stdout")
        call += QStringLiteral(" >") + temporary;
    if (outputGoesThroughTemporaryFile(values)) {
        // Only a successful run may replace the user's file, and never with a
        // leftover of an earlier one.
        call = QStringLiteral("    rm -f ") + temporary + QStringLiteral("\n    if ") + call
            + QStringLiteral("; then\n        [ -e ") + temporary + QStringLiteral(" ] && mv -f ")
            + temporary + QStringLiteral(" \"$1\"\n    fi");
    } else {
        call = QStringLiteral("    ") + call;
    }

    QString script = shellTemplate();
    script.replace(QStringLiteral("__INDENTERCALLSTRING__"), call);
    return script;
}

QString CallScript::withScriptName(QString script, const QString &scriptFileName)
{
    return script.replace(scriptNamePlaceholder.toString(), scriptFileName);
}

QString CallScript::shortenedIndenterName(const QString &chooserText)
{
    const qsizetype bracket = chooserText.indexOf(QLatin1Char('('));
    if (bracket > 0)
        return chooserText.left(bracket - 1);
    return chooserText;
}

QString CallScript::proposedFileName(const QString &indenterName, const QString &suffix)
{
    return QStringLiteral("call_")
        + QString(indenterName).replace(QLatin1Char(' '), QLatin1Char('_')) + QLatin1Char('.')
        + suffix;
}
