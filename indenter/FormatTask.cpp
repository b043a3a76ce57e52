#include "FormatTask.h"

#include "EditorText.h"
#include "HtmlText.h"
#include "JavaScriptRun.h"
#include "ParameterString.h"
#include "ProjectConfig.h"
#include "RunReport.h"
#include "ToolPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcJavaScript, "quenfold.javascript", QtWarningMsg)

namespace {

using IndenterProcess::Failure;
using IndenterProcess::outputLimitBytes;

QString tr(const char *text)
{
    return QCoreApplication::translate("FormatTask", text);
}

QString escaped(const QString &text)
{
    return HtmlText::escaped(text);
}

// Which limit a run hit and where to raise it.
QString timeLimitLine(int timeLimitMs, const QString &timeLimitOrigin)
{
    return tr("The limit of %1 seconds is set by %2; a larger value there gives the indenter "
              "more time.<br>")
        .arg(timeLimitMs / 1000)
        .arg(timeLimitOrigin.isEmpty() ? tr("Quenfold itself") : timeLimitOrigin);
}

QString failureExplanation(Failure failure, int timeLimitMs, const QString &timeLimitOrigin)
{
    switch (failure) {
    case Failure::FailedToStart:
        return tr("<b>Reason could be:</b> ")
            + QStringLiteral("The process failed to start. Either the invoked program is missing, "
                             "or you may have insufficient permissions to invoke the program.<br>");
    case Failure::Crashed:
        return QStringLiteral("The process crashed some time after starting successfully.<br>");
    case Failure::TimedOut:
        return QStringLiteral("The called indenter did not response for over %1 seconds, so "
                              "aborted its execution.<br>")
                   .arg(timeLimitMs / 1000)
            + timeLimitLine(timeLimitMs, timeLimitOrigin);
    case Failure::Cancelled:
        return tr("The run was cancelled.<br>");
    case Failure::ReadError:
        return QStringLiteral("An error occurred when attempting to read from the process. For "
                              "example, the process may not be running.<br>");
    case Failure::WriteError:
        return QStringLiteral("An error occurred when attempting to write to the process. For "
                              "example, the process may not be running, or it may have closed its "
                              "input channel.<br>");
    case Failure::None:
    case Failure::Other:
        break;
    }
    return QStringLiteral("An unknown error occurred. This is the default return value of "
                          "error().<br>");
}

QString callErrorReport(const IndenterProcess::Result &run, const QString &callString,
    const QStringList &inputNames, const FormatTask &task)
{
    return QStringLiteral("<html><body>") + tr("<b>Returned error message:</b> ")
        + run.errorDescription + QStringLiteral("<br>")
        + failureExplanation(run.failure, task.timeLimitMs, task.timeLimitOrigin)
        + tr("<br><b>Callstring was:</b> ") + callString
        + tr("<br><br><b>Indenter output was:</b><pre>") + QStringLiteral("<br>")
        + RunReport::outputHtml({ run.standardOutput, run.standardError, inputNames, true })
        + QStringLiteral("</pre></html></body>");
}

QString exitCodeReport(
    const IndenterProcess::Result &run, const QString &callString, const QStringList &inputNames)
{
    return tr("<b>Indenter returned with exit code:</b> ") + QString::number(run.exitCode)
        + QStringLiteral("<br>") + tr("<b>Indent console output was:</b> ") + QStringLiteral("<br>")
        + RunReport::outputHtml({ run.standardOutput, run.standardError, inputNames, false })
        + tr("<br><b>Callstring was:</b> ") + callString + QStringLiteral("</html></body>");
}

QString outputTooLargeReport(const QString &callString)
{
    return tr("<html><body>The indenter produced more than %1 MiB of output, so its run was "
              "ended and your text was left unchanged.<br><br><b>Callstring was:</b> "
              "%2</body></html>")
        .arg(outputLimitBytes / (1024 * 1024))
        .arg(callString);
}

// Encoded piece by piece: the whole text as UTF-8 would be one more copy of the
// document.
qint64 writeUtf8(QFile &file, QStringView text)
{
    qint64 written = 0;
    EditorText::forEachPiece(
        text, [&](QStringView piece) { written += qMax<qint64>(0, file.write(piece.toUtf8())); });
    return written;
}

// The task's own text goes back with every failure.
FormatOutcome failed(FormatTask &task, const QString &title, const QString &text,
    const QString &callString = QString())
{
    FormatOutcome outcome;
    outcome.text = std::move(task.text);
    outcome.utf8Text = std::move(task.utf8Text);
    outcome.reportTitle = title;
    outcome.reportText = text;
    outcome.callString = callString;
    return outcome;
}

FormatOutcome runProcess(FormatTask &task)
{
    if (!task.projectConfigFile.isEmpty()) {
        // The tool reads the project's file itself; the window's parameters stay out.
        task.call.configFilename.clear();
        task.call.parameterString
            = ProjectConfig::callPart(task.projectConfigCall, task.projectConfigFile);
    }
    const CommandLineValues &values = task.call;
    // A folder of this run's own, which is also the indenter's working folder, so
    // the files are handed over by their bare names: no letter of the folders
    // above reaches the tool's arguments (a Windows tool may read them in the ANSI
    // code page, which has no "Ł").
    const IndenterProcess::RunFolder runFolder(QDir(task.tempDirPath).absolutePath());
    if (!runFolder.isValid()) {
        return failed(task, tr("No temporary folder"),
            tr("<html><body>No folder for the indenter's files could be made in \"%1\", so the "
               "indenter was not called. Your text was left unchanged.</body></html>")
                .arg(escaped(QDir::toNativeSeparators(task.tempDirPath))));
    }
    const QString tempDir = runFolder.path();
    if (!values.configFilename.isEmpty()) {
        // In the platform's line ends and Latin-1, as the stored copy is written.
        QFile configFile(tempDir + QLatin1Char('/') + values.configFilename);
        if (configFile.open(QIODevice::WriteOnly | QIODevice::Text))
            configFile.write(ParameterString::toLatin1(values.parameterString));
    }

    const QString extension = CommandLine::extensionSuffix(task.extension);
    const QString inputFilePath = tempDir + QLatin1Char('/') + values.inputFileName + extension;
    const QString outputFilePath = tempDir + QLatin1Char('/') + values.outputFileName + extension;
    qint64 inputBytes = 0;
    {
        QFile inputFile(inputFilePath);
        // Written as bytes: text mode would double the carriage returns of CRLF text on Windows.
        if (inputFile.open(QIODevice::ReadWrite))
            inputBytes = task.asUtf8 ? qMax<qint64>(0, inputFile.write(task.utf8Text))
                                     : writeUtf8(inputFile, task.text);
    }

    // A tool that makes a bare name whole does so with its own idea of its working
    // folder, in the same code page as its arguments (astyle's options file).
    IndenterProcess::Request request {
        CommandLine::build(values, extension, QStringLiteral(".")), ToolPath::forArguments(tempDir),
        CommandLine::redirectsStandardInput(values.inputFileParameter) ? inputFilePath : QString(),
        // Room for a little more than the input: a result one byte longer would
        // otherwise make the buffer grow by half again while both copies exist.
        values.outputFileParameter == u"stdout" ? qsizetype(inputBytes + inputBytes / 64 + 64) : 0
    };
    request.timeLimitMs = task.timeLimitMs;
    request.cancelled = task.cancelled;
    const QString callString = RunReport::callStringHtml(request.commandLine, task.documentPath);
    // Tools name their input in their messages; "<stdin>" when they read it there.
    const QStringList inputNames { QFileInfo(inputFilePath).fileName(), QStringLiteral("<stdin>") };
    IndenterProcess::Result run = IndenterProcess::run(request);

    if (run.failure == Failure::Cancelled) {
        FormatOutcome outcome = failed(task, tr("Cancelled"), QString(), callString);
        outcome.cancelled = true;
        return outcome;
    }
    if (run.outputTooLarge)
        return failed(
            task, tr("Indenter output too large"), outputTooLargeReport(callString), callString);
    if (run.failure != Failure::None)
        return failed(task, tr("Error calling Indenter"),
            callErrorReport(run, callString, inputNames, task), callString);
    // A failed run may have written a result all the same, half done or made without
    // part of its configuration (uncrustify formats on when an include is missing):
    // it is no formatting of the user's text. Some tools also exit with other codes
    // when they succeeded (phpcbf: 1 when it fixed something); their definition says so.
    if (!task.successExitCodes.contains(run.exitCode))
        return failed(task, tr("Indenter returned error"),
            exitCodeReport(run, callString, inputNames), callString);

    QByteArray outputBytes;
    QByteArray *output = &run.standardOutput;
    if (values.outputFileParameter != u"stdout") {
        output = &outputBytes;
        switch (IndenterProcess::readOutputFile(outputFilePath, outputBytes)) {
        case IndenterProcess::OutputFileRead::Read:
            break;
        case IndenterProcess::OutputFileRead::Missing:
            return failed(task, tr("Indenter output missing"),
                tr("<html><body>The indenter finished, but its output file \"%1\" does not "
                   "exist or cannot be read, so your text was left unchanged.<br><br><b>"
                   "Callstring was:</b> %2</body></html>")
                    .arg(escaped(QFileInfo(outputFilePath).fileName()), callString),
                callString);
        case IndenterProcess::OutputFileRead::TooLarge:
            return failed(task, tr("Indenter output too large"), outputTooLargeReport(callString),
                callString);
        }
    }
    // Nothing back for a text that held code is a failure, not a formatting.
    const bool blankText = task.asUtf8 ? QByteArrayView(task.utf8Text).trimmed().isEmpty()
                                       : QStringView(task.text).trimmed().isEmpty();
    if (output->isEmpty() && !blankText)
        return failed(task, tr("Indenter returned no text"),
            tr("<html><body>The indenter finished, but returned no text, so your text "
               "was left unchanged.<br><br><b>Callstring was:</b> %1</body></html>")
                .arg(callString),
            callString);
    if (!IndenterProcess::isText(*output))
        return failed(task, tr("Indenter output is no text"),
            tr("<html><body>The indenter finished, but its output is no UTF-8 text or "
               "holds NUL bytes, so your text was left unchanged.<br><br><b>Callstring "
               "was:</b> %1</body></html>")
                .arg(callString),
            callString);

    // The sent text is no longer needed once the result is sure; a large document
    // is then not held as sent text, output and result at once.
    task.text = QString();
    task.utf8Text = QByteArray();
    FormatOutcome outcome;
    outcome.formatted = true;
    if (task.asUtf8)
        outcome.utf8Text = std::exchange(*output, QByteArray());
    else
        outcome.text = QString::fromUtf8(std::exchange(*output, QByteArray()));
    outcome.callString = callString;
    return outcome;
}

// Inside the report's body, which some reports close in either order.
QString withProjectConfigLine(QString report, const QString &projectConfigFile)
{
    const QString line = tr("<br><br><b>Project configuration file in force:</b> %1")
                             .arg(escaped(QDir::toNativeSeparators(projectConfigFile)));
    qsizetype end = report.size();
    for (const QLatin1String closing : { QLatin1String("</body>"), QLatin1String("</html>") }) {
        const qsizetype at = report.lastIndexOf(closing, -1, Qt::CaseInsensitive);
        if (at >= 0)
            end = qMin(end, at);
    }
    return report.insert(end, line);
}

// The launcher's exit codes for what the script ended with.
std::optional<JavaScriptRun::Result> nodeResult(int exitCode)
{
    using Result = JavaScriptRun::Result;
    switch (exitCode) {
    case 0:
        return Result::Text;
    case 2:
        return Result::Raised;
    case 3:
        return Result::Function;
    case 4:
        return Result::Object;
    case 5:
        return Result::Other;
    default:
        return std::nullopt;
    }
}

// The script under Node.js through the launcher, with the same time limit and
// the same reports as in the engine. False with ERROR set when Node.js did not
// run it (not started, crashed, no launcher's answer): the engine runs it then.
bool runByNode(FormatTask &task, const QString &launcherPath, JavaScriptRun &run, QString &error)
{
    const IndenterProcess::RunFolder runFolder(QDir(task.tempDirPath).absolutePath());
    if (!runFolder.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString inputPath = runFolder.path() + QStringLiteral("/input");
    const QString parametersPath = runFolder.path() + QStringLiteral("/parameters.json");
    const QString outputPath = runFolder.path() + QStringLiteral("/output");
    QFile input(inputPath);
    QFile parameters(parametersPath);
    if (!input.open(QIODevice::WriteOnly) || !parameters.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("temporary files not written");
        return false;
    }
    writeUtf8(input, task.text);
    input.close();
    parameters.write(QJsonDocument(QJsonObject::fromVariantMap(task.javaScriptParameters))
                         .toJson(QJsonDocument::Compact));
    parameters.close();

    IndenterProcess::Request request;
    request.commandLine = CommandLine::quoted(task.nodeProgram) + QLatin1Char(' ')
        + CommandLine::quoted(ToolPath::forArguments(launcherPath)) + QLatin1Char(' ')
        + CommandLine::quoted(ToolPath::forArguments(task.call.indenterCallString))
        + QLatin1Char(' ') + CommandLine::quoted(ToolPath::forArguments(inputPath))
        + QLatin1Char(' ') + CommandLine::quoted(ToolPath::forArguments(parametersPath))
        + QLatin1Char(' ') + CommandLine::quoted(ToolPath::forArguments(outputPath));
    request.workingDirectory = ToolPath::forArguments(runFolder.path());
    // Node.js reads and parses every certificate named there before it runs a
    // line, which took longer than a small text's formatting; a formatter opens
    // no connection.
    request.unsetEnvironment = QStringList { QStringLiteral("NODE_EXTRA_CA_CERTS") };
    request.timeLimitMs = task.timeLimitMs;
    request.cancelled = task.cancelled;
    IndenterProcess::Result result = IndenterProcess::run(request);
    if (result.failure == Failure::TimedOut || result.failure == Failure::Cancelled) {
        run.result = result.failure == Failure::Cancelled ? JavaScriptRun::Result::Cancelled
                                                          : JavaScriptRun::Result::Interrupted;
        return true;
    }
    const std::optional<JavaScriptRun::Result> ended = nodeResult(result.exitCode);
    if (result.failure != Failure::None || !ended) {
        error = result.failure != Failure::None ? result.errorDescription
                                                : QString::fromUtf8(result.standardError);
        return false;
    }
    run.result = *ended;
    run.text.clear();
    using Result = JavaScriptRun::Result;
    if (*ended == Result::Text || *ended == Result::Raised || *ended == Result::Other) {
        QByteArray output;
        if (IndenterProcess::readOutputFile(outputPath, output)
            != IndenterProcess::OutputFileRead::Read) {
            error = QStringLiteral("no output file");
            return false;
        }
        run.text = QString::fromUtf8(output);
    }
    return true;
}

FormatOutcome runJavaScript(FormatTask &task)
{
    const QString &scriptPath = task.call.indenterCallString;
    QFile scriptFile(scriptPath);
    if (!scriptFile.open(QIODevice::ReadOnly)) {
        return failed(task, tr("JavaScript indenter not readable"),
            tr("<html><body>The JavaScript indenter \"%1\" cannot be read, so your text was left "
               "unchanged.</body></html>")
                .arg(escaped(scriptPath)));
    }

    JavaScriptRun run;
    bool ran = false;
    const QString launcherPath
        = QFileInfo(scriptPath).dir().filePath(QLatin1String(FormatTasks::nodeLauncherName));
    if (!task.nodeProgram.isEmpty() && task.text.size() >= task.nodeFromChars
        && QFileInfo(launcherPath).isFile()) {
        QString nodeError;
        ran = runByNode(task, launcherPath, run, nodeError);
        if (!ran)
            qCWarning(lcJavaScript).noquote()
                << "Node.js did not run" << scriptPath << ":" << nodeError;
    }
    if (!ran) {
        run.script = QString::fromLatin1(scriptFile.readAll());
        scriptFile.close();
        run.scriptPath = scriptPath;
        run.input = task.text;
        run.parameters = task.javaScriptParameters;
        run.timeLimitMs = task.timeLimitMs;
        run.cancelled = task.cancelled;
        QString loadError;
        if (!JavaScriptLibrary::run(run, loadError)) {
            return failed(task, tr("JavaScript engine not available"),
                tr("<html><body>The JavaScript engine of Quenfold (%1) could not be loaded, so "
                   "the JavaScript indenter \"%2\" did not run and your text was left "
                   "unchanged. Installing Quenfold again may mend it.<br><br><b>Reason:</b> "
                   "%3</body></html>")
                    .arg(escaped(JavaScriptLibrary::fileName()), escaped(scriptPath),
                        escaped(loadError)));
        }
    }

    using Result = JavaScriptRun::Result;
    switch (run.result) {
    case Result::Cancelled: {
        FormatOutcome outcome = failed(task, tr("Cancelled"), QString());
        outcome.cancelled = true;
        return outcome;
    }
    case Result::Interrupted:
        return failed(task, tr("JavaScript indenter did not finish"),
            tr("<html><body>The JavaScript indenter \"%1\" did not finish within %2 seconds, so "
               "its execution was aborted and your text was left unchanged.<br>")
                    .arg(escaped(scriptPath))
                    .arg(task.timeLimitMs / 1000)
                + timeLimitLine(task.timeLimitMs, task.timeLimitOrigin)
                + QStringLiteral("</body></html>"));
    case Result::Raised:
        return failed(task, tr("JavaScript indenter failed"),
            tr("<html><body>The JavaScript indenter \"%1\" raised an exception that it did not "
               "catch, so your text was left unchanged.<br><br><b>Exception:</b> "
               "%2</body></html>")
                .arg(escaped(scriptPath), escaped(run.text)));
    // A number keeps its string form; undefined, null, a boolean, an object or a
    // function would replace the user's text with a word.
    case Result::Function:
    case Result::Object:
    case Result::Other:
        return failed(task, tr("JavaScript indenter returned no text"),
            tr("<html><body>The JavaScript indenter \"%1\" ended with %2 instead of a text, so "
               "your text was left unchanged.</body></html>")
                .arg(escaped(scriptPath),
                    run.result == Result::Function     ? tr("a function")
                        : run.result == Result::Object ? tr("an object")
                                                       : escaped(run.text)));
    case Result::Text:
        break;
    }
    if (run.text.isEmpty() && !QStringView(task.text).trimmed().isEmpty()) {
        return failed(task, tr("JavaScript indenter returned no text"),
            tr("<html><body>The JavaScript indenter \"%1\" returned no text, so your text was "
               "left unchanged.</body></html>")
                .arg(escaped(scriptPath)));
    }
    // The editor takes the text up to its first NUL: the rest of the document would be lost.
    if (run.text.contains(QChar(0))) {
        return failed(task, tr("JavaScript indenter returned no text"),
            tr("<html><body>The JavaScript indenter \"%1\" returned a text holding a NUL "
               "character, so your text was left unchanged.</body></html>")
                .arg(escaped(scriptPath)));
    }
    FormatOutcome outcome;
    outcome.formatted = true;
    outcome.text = std::move(run.text);
    return outcome;
}

} // namespace

namespace FormatTasks {

FormatOutcome runAsSent(FormatTask task)
{
    QElapsedTimer clock;
    clock.start();
    const QString projectConfigFile = task.projectConfigFile;
    // The project's own file takes the parameters' place.
    if (task.parameters && projectConfigFile.isEmpty())
        task.call.parameterString
            = ConfigSyntax::composed(task.parameters->values, task.parameters->format);
    FormatOutcome outcome = task.javaScript ? runJavaScript(task) : runProcess(task);
    outcome.elapsedMs = clock.elapsed();
    // The window's parameters played no part: the user must know which file did.
    if (!outcome.formatted && !projectConfigFile.isEmpty() && !task.javaScript)
        outcome.reportText = withProjectConfigLine(outcome.reportText, projectConfigFile);
    return outcome;
}

FormatOutcome run(FormatTask task)
{
    if (task.asUtf8 && task.javaScript) {
        // The engine works on text; its result goes back as bytes all the same.
        task.text = EditorText::decoded(task.utf8Text, EditorText::Encoding::Utf8);
        task.utf8Text = QByteArray();
        task.asUtf8 = false;
        FormatOutcome outcome = run(std::move(task));
        outcome.utf8Text = std::exchange(outcome.text, QString()).toUtf8();
        return outcome;
    }
    if (task.asUtf8) {
        const EditorText::Framing framing = EditorText::framingOfUtf8(task.utf8Text);
        task.utf8Text = EditorText::toolForm(std::move(task.utf8Text), framing);
        FormatOutcome outcome = runAsSent(std::move(task));
        outcome.utf8Text = EditorText::documentForm(std::move(outcome.utf8Text), framing);
        return outcome;
    }
    // Tools read line ends differently by platform (Windows' text mode drops the
    // carriage returns of CRLF, GNU indent takes a lone one for a blank), so every
    // tool is handed line feeds, and the document gets its own line ends back.
    const EditorText::Framing framing = EditorText::framingOf(task.text);
    // Handed on, not copied: the indenter's result is all that is needed afterwards.
    task.text = EditorText::toolForm(std::move(task.text), framing);
    FormatOutcome outcome = runAsSent(std::move(task));
    outcome.text = EditorText::documentForm(std::move(outcome.text), framing);
    return outcome;
}

} // namespace FormatTasks
