/*
 * Turns the handler's settings into a run of the indenter and reports how it went. runIndenter
 * gets a task from formatTask, adds the source text, has it run and passes the outcome through
 * reportedOutcome, which shows a problem before the text is returned. formatTask depends on the
 * call string and suffix that resolveIndenterExecutable left behind; if something is missing it
 * shows a message and the source text comes back unchanged. normalisedConfigText makes a separate
 * call in which the indenter resolves a configuration file.
 */
#include "IndentHandler.h"

#include "CommandLine.h"
#include "FormatTask.h"
#include "HtmlText.h"
#include "IndenterProcess.h"
#include "RunReport.h"
#include "ToolPath.h"
#include "VeskErrorMessage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcIndenterCall, "quenfold.indenter.call", QtWarningMsg)

using IndenterProcess::Failure;

namespace {

// The limit and its origin belong to the whole process, not to one handler. They are set together,
// because a task carries the origin along with the limit it explains.
int defaultTimeLimitSeconds = IndenterProcess::runTimeLimitMs / 1000;
QString defaultTimeLimitOrigin;

} // namespace

void IndentHandler::setDefaultTimeLimit(int seconds, const QString &origin)
{
    // Zero or a negative number brings back the built-in limit. The origin is stored either way,
    // so the caller has to pass one that fits.
    defaultTimeLimitSeconds = seconds > 0 ? seconds : IndenterProcess::runTimeLimitMs / 1000;
    defaultTimeLimitOrigin = origin;
}

void IndentHandler::showReport(const QString &title, const QString &text)
{
    errorDialog->showMessage(title, text);
}

void IndentHandler::reportRunProblem(const QString &title, const QString &text)
{
    // An override cursor would otherwise stay in place over the dialog. Only one level is taken
    // off the application's cursor stack.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    showReport(title, text);
}

QString IndentHandler::escapeHtml(QString text)
{
    return HtmlText::escaped(std::move(text));
}

CommandLineValues IndentHandler::commandLineValues() const
{
    // Adds the parameter string as the editors stand now. formatTask uses callData alone, since
    // there the string is composed during the run.
    CommandLineValues values = callData();
    values.parameterString = composeParameterString();
    return values;
}

CommandLineValues IndentHandler::callData() const
{
    CommandLineValues values;
    values.indenterCallString = indenterCallString;
    values.configFilename = configFilename;
    values.useCfgFileParameter = useCfgFileParameter;
    values.inputFileParameter = inputFileParameter;
    values.inputFileName = inputFileName;
    values.outputFileParameter = outputFileParameter;
    values.outputFileName = outputFileName;
    values.parameterOrder = parameterOrder;
    return values;
}

// An empty result comes only after a dialog has told the user why, so callers need not report
// anything themselves. The task's text is left for the caller to fill in.
std::optional<FormatTask> IndentHandler::formatTask(const QString &inputFileExtension)
{
    FormatTask task;
    task.call = callData();
    // Composed by the run: the editors' values cross into the run once.
    task.parameters = FormatTask::Parameters { parameterValues(), configFormat() };
    task.javaScript = indenterFileSuffix == u".js";
    task.successExitCodes = successExitCodes;
    task.tempDirPath = tempDirPath;
    task.extension = inputFileExtension;
    task.documentPath = documentPath;
    // Empty if no project file applies, and then the window's parameters count.
    task.projectConfigFile = projectConfigFile();
    task.projectConfigCall = projectConfigCall;
    // A limit in the definition wins over the default: 30 seconds there become 30000 ms here. Its
    // origin contains markup, so the path put into it is escaped.
    if (definitionTimeLimitSeconds > 0) {
        task.timeLimitMs = definitionTimeLimitSeconds * 1000;
        task.timeLimitOrigin = tr("the key <b>timeoutSeconds</b> of the indenter's definition "
                                  "\"%1\"")
                                   .arg(escapeHtml(QDir::toNativeSeparators(definitionFilePath)));
    } else {
        task.timeLimitMs = defaultTimeLimitSeconds * 1000;
        task.timeLimitOrigin = defaultTimeLimitOrigin;
    }
    // A JavaScript indenter that cannot be read says so when it runs.
    if (task.javaScript) {
        // The editors' values are read here, before the run, and the task returns ahead of the
        // checks below, which concern indenters called by a command line.
        task.javaScriptParameters = javaScriptParameters();
        task.nodeProgram = javaScriptNodeProgram();
        return task;
    }

    // A definition without these names cannot be run; the user's text must survive it.
    const auto reportMissingHeaderValue = [this](const QString &key) {
        qCWarning(lcIndenterCall).noquote() << key + QStringLiteral(" is empty");
        errorDialog->showMessage(tr("Faulty indenter definition"),
            tr("<html><body>The definition of the current indenter sets no <b>%1</b>, so the "
               "indenter cannot be called. Your text was left unchanged.</body></html>")
                .arg(key));
    };
    // This has to be tested first: with no definitions the names are empty too, and the user would
    // be told of a faulty definition instead of an empty folder.
    if (definitionFileNames.isEmpty() && indenterFileName.isEmpty() && inputFileName.isEmpty()) {
        errorDialog->showMessage(tr("No indenter installed"),
            tr("<html><body>No indenter is installed: the folder \"%1\" holds no indenter "
               "definition (vesk_*.ini). Your text was left unchanged.</body></html>")
                .arg(escapeHtml(QDir::toNativeSeparators(indentersDirPath))));
        return std::nullopt;
    }
    if (inputFileName.isEmpty()) {
        reportMissingHeaderValue(QStringLiteral("inputFileName"));
        return std::nullopt;
    }
    if (indenterFileName.isEmpty()) {
        reportMissingHeaderValue(QStringLiteral("indenterFileName"));
        return std::nullopt;
    }
    // The names are there, but the search for the executable left no call string.
    if (indenterCallString.isEmpty()) {
#ifdef Q_OS_WIN
        constexpr bool onWindows = true;
#else
        constexpr bool onWindows = false;
#endif
        // The project's own shell wrappers cannot run on Windows at all: where
        // to look for them would only mislead.
        const bool needsShell = needsPosixShell(indenterFileName, indentersDirPath, onWindows);
        errorDialog->showMessage(tr("No indenter executable"),
            missingExecutableText(
                indenterSelectionCombobox ? indenterSelectionCombobox->currentText() : QString(),
                indenterFileName, indentersDirPath, onWindows)
                + (needsShell ? QString()
                              : QStringLiteral("<br><br>") + missingExecutableDetails()));
        return std::nullopt;
    }
    return task;
}

// The outcome's text is returned whether or not the run succeeded; a failure only adds the report.
// Taking the outcome by value lets the text be moved out instead of copied.
QString IndentHandler::reportedOutcome(FormatOutcome outcome)
{
    if (!outcome.formatted)
        reportRunProblem(outcome.reportTitle, outcome.reportText);
    return std::move(outcome.text);
}

QString IndentHandler::runIndenter(QString sourceCode, QString inputFileExtension)
{
    std::optional<FormatTask> task = formatTask(inputFileExtension);
    if (!task)
        return sourceCode;
    // Moved only once a task exists, since the early return above still needs the source text
    // whole.
    task->text = std::move(sourceCode);
    return reportedOutcome(FormatTasks::run(*std::move(task)));
}

// Returns nothing without a message if there is no call string, and with one if the run fails. The
// error output shown there is cut to 2000 characters before it is escaped, so the cut cannot split
// an escaped character.
std::optional<QString> IndentHandler::normalisedConfigText(
    const QString &path, const QString &suffix)
{
    if (indenterCallString.isEmpty())
        return std::nullopt;
    // The definition quotes the place of %1, which may stand inside an argument;
    // a quote in the file's name is written as the literal quote """ so that it
    // cannot end that argument and add options of its own.
    const QString file
        = ToolPath::forArguments(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()))
              .replace(QLatin1Char('"'), QStringLiteral("\"\"\""));
    // The file's path goes in last, so a "%2" that happens to be part of its name is not replaced
    // by the suffix.
    const QString commandLine = indenterCallString + QLatin1Char(' ')
        + QString(cfgFileNormalizer)
              .replace(QLatin1String("%2"), suffix)
              .replace(QLatin1String("%1"), file);
    const IndenterProcess::Result run
        = IndenterProcess::run({ commandLine, QDir(tempDirPath).absolutePath(), QString() });
    // Output over the size limit is refused even with exit code 0, as an incomplete configuration
    // could pass for a full one.
    if (run.failure == Failure::None && run.exitCode == 0 && !run.outputTooLarge)
        return QString::fromUtf8(run.standardOutput);
    // The file's own lines are read then, as far as they go.
    errorDialog->showMessage(tr("Configuration file not fully read"),
        tr("<html><body>The indenter could not resolve the configuration file <b>%1</b>, so its "
           "lines are read as they are written; settings it derives from other ones may be "
           "missing.<br><pre>%2</pre></body></html>")
            .arg(escapeHtml(path),
                escapeHtml(RunReport::decodedOutput(run.standardError).left(2000))));
    return std::nullopt;
}
