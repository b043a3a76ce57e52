#include "CallScript.h"

#include "CommandLine.h"

#include <QFile>
#include <QProcess>

namespace {

// Stands for the file's extension, which only the script knows, until the
// line is quoted for its interpreter.
const QChar extensionMarker(0xFDD0);

QString readTemplate(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

bool writesStandardOutput(const CallScriptValues &v)
{
    return v.outputFileParameter == u"stdout";
}

// The editor's own command line, with the file names of its runs.
QString commandLine(const CallScriptValues &v, const QString &configDirectory)
{
    return CommandLine::build(v, QString(extensionMarker), configDirectory);
}

// One argument for sh: nothing in it is expanded.
QString shellQuoted(const QString &argument)
{
    return QLatin1Char('\'') + QString(argument).replace(QLatin1Char('\''), QStringLiteral("'\\''"))
        + QLatin1Char('\'');
}

QString shellWithExtension(QString quoted)
{
    quoted.replace(extensionMarker, QStringLiteral("'\"$ext\"'"));
    // Drop the empty quote pairs the splice leaves at the ends.
    if (quoted.endsWith(QStringLiteral("\"''")))
        quoted.chop(2);
    return quoted;
}

// A file name pattern as a case pattern of sh: its wildcards stay, the rest is quoted.
QString shellPattern(const QString &pattern)
{
    QString result;
    QString literal;
    for (const QChar c : pattern) {
        if (c == u'*' || c == u'?') {
            if (!literal.isEmpty())
                result += shellQuoted(literal);
            literal.clear();
            result += c;
        } else {
            literal += c;
        }
    }
    if (!literal.isEmpty())
        result += shellQuoted(literal);
    return result;
}

// cmd expands "%" everywhere and takes & | < > ^ ( ) outside double quotes as
// its own; the definition's and the user's texts mean none of that.
QString batchEscaped(const QString &text)
{
    QString result;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        if (c == u'%')
            result += c;
        else if (!quoted && QStringView(u"&|<>^()").contains(c))
            result += u'^';
        result += c;
    }
    return result;
}

// Inside double quotes only "%" is cmd's.
QString batchQuotedEscaped(const QString &text)
{
    return QString(text).replace(QLatin1Char('%'), QStringLiteral("%%"));
}

QString batchWithExtension(QString escaped)
{
    return escaped.replace(extensionMarker, QStringLiteral("%quenfoldExt%"));
}

QString batchTypeTest(const QString &pattern)
{
    const QString escaped = batchQuotedEscaped(pattern);
    const QString accept = QStringLiteral(" goto considered");
    if (pattern == u"*" || pattern == u"*.*")
        return accept.trimmed();
    const bool wildcard = pattern.contains(u'*') || pattern.contains(u'?');
    if (!wildcard)
        return QStringLiteral("if /i \"%quenfoldName%\"==\"") + escaped + u'"' + accept;
    const QString extension = pattern.mid(1);
    if (pattern.startsWith(QStringLiteral("*.")) && !extension.mid(1).contains(u'.')
        && !extension.contains(u'*') && !extension.contains(u'?')) {
        return QStringLiteral("if /i \"%quenfoldExt%\"==\"") + batchQuotedEscaped(extension) + u'"'
            + accept;
    }
    // cmd's own matching, which a short name can widen, so the name is compared too.
    return QStringLiteral("for %%M in (\"%quenfoldFile%\\..\\") + escaped
        + QStringLiteral("\") do if /i \"%%~nxM\"==\"%quenfoldName%\"") + accept;
}

// Patterns that a file name can match: no quote, no folder.
QStringList usablePatterns(const QStringList &patterns)
{
    QStringList usable;
    for (const QString &pattern : patterns) {
        const QString trimmed = pattern.trimmed();
        if (!trimmed.isEmpty() && !trimmed.contains(u'"') && !trimmed.contains(u'/')
            && !trimmed.contains(u'\\'))
            usable.append(trimmed);
    }
    return usable;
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
    const QStringList patterns = usablePatterns(values.fileTypes);
    const QString input = batchQuotedEscaped(values.inputFileName);
    const QString config = batchQuotedEscaped(values.configFilename);
    // A folder named in place of the file would be copied as all its files in one.
    const QString ownName = values.configFilePath.mid(values.configFilePath.lastIndexOf(u'/') + 1);
    const QString ownConfig
        = batchQuotedEscaped(ownName.isEmpty() ? values.configFilename : ownName);

    // Every name handed to the indenter is relative to its working folder, so
    // that no letter of a user's or a folder's name has to pass the indenter's
    // 8-bit command line.
    QString call = batchWithExtension(batchEscaped(commandLine(values, QStringLiteral("."))));
    if (CommandLine::redirectsStandardInput(values.inputFileParameter))
        call += QStringLiteral(" <\"") + input + QStringLiteral("%quenfoldExt%\"");
    const QString result = writesStandardOutput(values) ? QStringLiteral("%quenfoldWork%\\output")
                                                        : QStringLiteral("%quenfoldWork%\\run\\")
            + batchQuotedEscaped(values.outputFileName) + QStringLiteral("%quenfoldExt%");
    if (writesStandardOutput(values))
        call += QStringLiteral(" >\"%quenfoldWork%\\output\"");

    QString configCopy;
    QString configToRun;
    if (!values.configFilename.isEmpty()) {
        configCopy = QStringLiteral("copy /y /b \"%quenfoldScriptFolder%") + ownConfig
            + QStringLiteral("\" \"%quenfoldWork%\\") + config
            + QStringLiteral("\" >nul 2>nul\nif errorlevel 1 goto noConfig");
        configToRun = QStringLiteral("copy /y /b \"%quenfoldWork%\\") + config
            + QStringLiteral("\" \"%quenfoldWork%\\run\\") + config
            + QStringLiteral("\" >nul 2>nul\nif errorlevel 1 goto unreadable\n");
    }

    QStringList typeTests;
    for (const QString &pattern : patterns)
        typeTests.append(batchTypeTest(pattern));

    QString script = batchTemplate();
    script.replace(QStringLiteral("__INDENTERFILETYPES__"),
        batchQuotedEscaped(patterns.join(QLatin1Char('|'))));
    script.replace(QStringLiteral("__INDENTERFILETYPETESTS__\n"),
        typeTests.isEmpty() ? QString() : typeTests.join(QLatin1Char('\n')) + u'\n');
    script.replace(QStringLiteral("__INDENTERCONFIGCOPY__"), configCopy);
    script.replace(QStringLiteral("__INDENTERCONFIGFILE__"), ownConfig);
    script.replace(QStringLiteral("__INDENTERINPUTFILE__"), input);
    script.replace(QStringLiteral("pushd \"%quenfoldWork%\\run\"\n"),
        configToRun + QStringLiteral("pushd \"%quenfoldWork%\\run\"\n"));
    script.replace(QStringLiteral("__INDENTERCALLSTRING__"), call);
    script.replace(QStringLiteral("__INDENTERRESULT__"), result);
    return script;
}

QString CallScript::buildShellScript(const CallScriptValues &values)
{
    const QStringList patterns = usablePatterns(values.fileTypes);

    // Split exactly as the process facility splits the editor's command line,
    // then quote every argument so that sh expands nothing in it.
    QStringList arguments;
    for (const QString &argument : QProcess::splitCommand(commandLine(values, QStringLiteral("."))))
        arguments.append(shellWithExtension(shellQuoted(argument)));
    QString call = arguments.join(QLatin1Char(' '));
    const QString input = shellQuoted(values.inputFileName);
    if (CommandLine::redirectsStandardInput(values.inputFileParameter))
        call += QStringLiteral(" <") + input + QStringLiteral("\"$ext\"");
    if (writesStandardOutput(values))
        call += QStringLiteral(" >\"$work/output\"");
    const QString result = writesStandardOutput(values) ? QStringLiteral("\"$work/output\"")
                                                        : QStringLiteral("\"$work/run/\"")
            + shellQuoted(values.outputFileName) + QStringLiteral("\"$ext\"");

    // Named as the indenter looks for it where it finds its configuration by itself.
    QString configCopy;
    if (!values.configFilename.isEmpty()) {
        configCopy = QStringLiteral("    cp ") + shellQuoted(values.configFilePath)
            + QStringLiteral(" \"$work/run/\"") + shellQuoted(values.configFilename)
            + QStringLiteral(" || return 1\n");
    }

    QStringList casePatterns;
    for (const QString &pattern : patterns)
        casePatterns.append(shellPattern(pattern));
    const QString typeCase = casePatterns.isEmpty() ? QStringLiteral("    return 1")
                                                    : QStringLiteral("    case \"$1\" in ")
            + casePatterns.join(u'|') + QStringLiteral(") return 0 ;; esac\n    return 1");

    QString script = shellTemplate();
    script.replace(
        QStringLiteral("__INDENTERFILETYPES__"), shellQuoted(patterns.join(QLatin1Char('|'))));
    script.replace(QStringLiteral("__INDENTERFILETYPECASE__"), typeCase);
    script.replace(QStringLiteral("__INDENTERINPUTFILE__"), input);
    script.replace(QStringLiteral("    if (cd \"$work/run\""),
        configCopy + QStringLiteral("    if (cd \"$work/run\""));
    script.replace(QStringLiteral("__INDENTERCALLSTRING__"), call);
    script.replace(QStringLiteral("__INDENTERRESULT__"), result);
    return script;
}

QString CallScript::withScriptName(QString script, const QString &scriptFileName)
{
    return script.replace(scriptNamePlaceholder.toString(), scriptFileName);
}

QByteArray CallScript::batchFileBytes(QString script)
{
    const bool ascii
        = std::all_of(script.cbegin(), script.cend(), [](QChar c) { return c.unicode() < 0x80; });
    // The lines before the switch are ASCII, so any code page reads them.
    script.replace(QStringLiteral("__INDENTERCODEPAGESWITCH__\n"),
        ascii ? QString()
              : QStringLiteral("for /f \"tokens=2 delims=:.\" %%C in ('chcp') do set "
                               "\"quenfoldCodePage=%%C\"\nchcp 65001 >nul\n"));
    script.replace(QStringLiteral("__INDENTERCODEPAGERESTORE__\n"),
        ascii ? QString()
              : QStringLiteral("if defined quenfoldCodePage chcp %quenfoldCodePage% >nul\n"));
    script.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ascii ? script.toLatin1() : script.toUtf8();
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
