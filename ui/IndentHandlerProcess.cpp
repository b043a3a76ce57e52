#include "IndentHandler.h"

#include "CommandLine.h"
#include "SafeFileName.h"
#include "VeskErrorMessage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

Q_LOGGING_CATEGORY(lcIndenterCall, "quenfold.indenter.call", QtWarningMsg)

namespace {

constexpr int runTimeLimitMs = 10000;
// A runaway indenter must not be able to fill the host's memory.
constexpr qint64 outputLimitBytes = 64 * 1024 * 1024;

enum class RunFailure { None, FailedToStart, Crashed, TimedOut, ReadError, WriteError, Other };

struct RunResult {
    RunFailure failure = RunFailure::None;
    QString errorDescription;
    bool outputTooLarge = false;
    int exitCode = 0;
    QByteArray standardOutput;
    QByteArray standardError;
};

RunFailure failureOf(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart:
        return RunFailure::FailedToStart;
    case QProcess::Crashed:
        return RunFailure::Crashed;
    case QProcess::Timedout:
        return RunFailure::TimedOut;
    case QProcess::ReadError:
        return RunFailure::ReadError;
    case QProcess::WriteError:
        return RunFailure::WriteError;
    case QProcess::UnknownError:
        break;
    }
    return RunFailure::Other;
}

// What one channel delivered, kept as the pipe's chunks and joined once at the
// end: appended to one buffer, a large output is copied again at every growth.
class OutputSink {
public:
    qint64 size() const { return total; }
    void append(const QByteArray &chunk)
    {
        if (chunk.isEmpty())
            return;
        chunks.append(chunk);
        total += chunk.size();
    }
    QByteArray joined() const
    {
        if (chunks.size() == 1)
            return chunks.first();
        QByteArray bytes;
        bytes.reserve(total);
        for (const QByteArray &chunk : chunks)
            bytes.append(chunk);
        return bytes;
    }

private:
    QList<QByteArray> chunks;
    qint64 total = 0;
};

// Runs without an event loop. The pipes are drained into capped buffers while
// waiting, and the limit is checked at every chunk as well, since a wait keeps
// returning data for as long as the indenter floods its output.
RunResult runIndenterProcess(
    const QString &commandLine, const QString &workingDirectory, const QString &standardInputFile)
{
    RunResult result;
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (!standardInputFile.isEmpty())
        process.setStandardInputFile(standardInputFile);

    QElapsedTimer clock;
    bool waiting = true;
    bool overran = false;
    OutputSink standardOutput;
    OutputSink standardError;
    const auto take = [&](OutputSink &sink, const QByteArray &chunk) {
        if (result.outputTooLarge)
            return;
        if (sink.size() + chunk.size() > outputLimitBytes) {
            sink.append(chunk.left(outputLimitBytes - sink.size()));
            result.outputTooLarge = true;
            process.kill();
            return;
        }
        sink.append(chunk);
        if (waiting && !overran && clock.hasExpired(runTimeLimitMs)) {
            overran = true;
            process.kill();
        }
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process,
        [&] { take(standardOutput, process.readAllStandardOutput()); });
    QObject::connect(&process, &QProcess::readyReadStandardError, &process,
        [&] { take(standardError, process.readAllStandardError()); });

    clock.start();
    process.startCommand(commandLine, QIODevice::ReadWrite);
    bool ended = false;
    for (;;) {
        const qint64 remaining = runTimeLimitMs - clock.elapsed();
        if (remaining <= 0) {
            overran = true;
            break;
        }
        if (process.waitForFinished(int(remaining))) {
            ended = true;
            break;
        }
        if (process.state() == QProcess::NotRunning)
            break;
    }
    waiting = false;
    take(standardOutput, process.readAllStandardOutput());
    take(standardError, process.readAllStandardError());
    result.standardOutput = standardOutput.joined();
    result.standardError = standardError.joined();

    if (overran) {
        result.failure = RunFailure::TimedOut;
        result.errorDescription
            = QCoreApplication::translate("QProcess", "Process operation timed out");
    } else if (!ended) {
        result.failure = failureOf(process.error());
        result.errorDescription = process.errorString();
    } else if (process.exitStatus() == QProcess::CrashExit && !result.outputTooLarge) {
        // A crashed indenter may have left half a result behind; it is no result.
        result.failure = RunFailure::Crashed;
        result.errorDescription = process.errorString();
    } else {
        result.exitCode = process.exitCode();
    }

    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(runTimeLimitMs);
    }
    return result;
}

QString failureExplanation(RunFailure failure)
{
    switch (failure) {
    case RunFailure::FailedToStart:
        return IndentHandler::tr("<b>Reason could be:</b> ")
            + QStringLiteral("The process failed to start. Either the invoked program is missing, "
                             "or you may have insufficient permissions to invoke the program.<br>");
    case RunFailure::Crashed:
        return QStringLiteral("The process crashed some time after starting successfully.<br>");
    case RunFailure::TimedOut:
        return QStringLiteral("The called indenter did not response for over 10 seconds, so "
                              "aborted its execution.<br>");
    case RunFailure::ReadError:
        return QStringLiteral("An error occurred when attempting to read from the process. For "
                              "example, the process may not be running.<br>");
    case RunFailure::WriteError:
        return QStringLiteral("An error occurred when attempting to write to the process. For "
                              "example, the process may not be running, or it may have closed its "
                              "input channel.<br>");
    case RunFailure::None:
    case RunFailure::Other:
        break;
    }
    return QStringLiteral("An unknown error occurred. This is the default return value of "
                          "error().<br>");
}

QString callErrorReport(const RunResult &run, const QString &commandLine)
{
    return QStringLiteral("<html><body>") + IndentHandler::tr("<b>Returned error message:</b> ")
        + run.errorDescription + QStringLiteral("<br>") + failureExplanation(run.failure)
        + IndentHandler::tr("<br><b>Callstring was:</b> ") + IndentHandler::escapeHtml(commandLine)
        + IndentHandler::tr("<br><br><b>Indenter output was:</b><pre>") + QStringLiteral("<br>")
        + QStringLiteral("(STDOUT):")
        + IndentHandler::escapeHtml(QString::fromLatin1(run.standardOutput))
        + QStringLiteral("<br>") + QStringLiteral("(STDERR):")
        + IndentHandler::escapeHtml(QString::fromLatin1(run.standardError)) + QStringLiteral("<br>")
        + QStringLiteral("</pre></html></body>");
}

// Outside <pre> rich text runs lines together; the output's own breaks are kept.
QString escapedOutputLines(const QByteArray &output)
{
    QString text = IndentHandler::escapeHtml(QString::fromLatin1(output));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return text;
}

QString exitCodeReport(const RunResult &run, const QString &commandLine)
{
    return IndentHandler::tr("<b>Indenter returned with exit code:</b> ")
        + QString::number(run.exitCode) + QStringLiteral("<br>")
        + IndentHandler::tr("<b>Indent console output was:</b> ") + QStringLiteral("<br>")
        + QStringLiteral("(STDOUT):") + escapedOutputLines(run.standardOutput)
        + QStringLiteral("<br>") + QStringLiteral("(STDERR):")
        + escapedOutputLines(run.standardError) + QStringLiteral("<br>")
        + IndentHandler::tr("<br><b>Callstring was:</b> ") + IndentHandler::escapeHtml(commandLine)
        + QStringLiteral("</html></body>");
}

enum class OutputFileRead { Read, Missing, TooLarge };

// Only a plain file counts as the indenter's output: a link may point at any file
// of the user's, and a named pipe or a device would block the read or never end.
OutputFileRead readOutputFile(const QString &path, QByteArray &bytes)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile())
        return OutputFileRead::Missing;
    QFile file(path);
    // Read as bytes: text mode drops every carriage return, and runIndenter settles
    // the line ends of all channels alike.
    if (!file.open(QIODevice::ReadOnly))
        return OutputFileRead::Missing;
    // Sized by the file, the buffer is the text's own size; sized by the limit,
    // each read reserves the whole limit and is several times slower.
    bytes = file.read(qMin(file.size(), outputLimitBytes) + 1);
    if (bytes.size() > outputLimitBytes)
        return OutputFileRead::TooLarge;
    return OutputFileRead::Read;
}

// Bytes that are no UTF-8, or that hold a NUL byte (where the editor's text would
// end), are no formatted code.
bool isText(const QByteArray &bytes)
{
    return bytes.isValidUtf8() && !bytes.contains('\0');
}

// An indenter may leave a directory where one of our files belongs, which would
// stand in the way of every later run. Links are removed, never followed. Only a
// name of our own inside the temp directory is touched: an empty name (an empty
// extension and no file name) or "." would stand for the temp directory itself.
void removeTemporaryPath(const QString &tempDir, const QString &fileName)
{
    if (fileName.isEmpty() || !SafeFileName::isBareFileName(fileName))
        return;
    const QString path = tempDir + QLatin1Char('/') + fileName;
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

void IndentHandler::showReport(const QString &title, const QString &text)
{
    errorDialog->showMessage(title, text);
}

void IndentHandler::reportRunProblem(const QString &title, const QString &text)
{
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    showReport(title, text);
}

QString IndentHandler::escapeHtml(QString text)
{
    text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    text.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    text.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    text.replace(QLatin1Char('^'), QStringLiteral("&circ;"));
    text.replace(QLatin1Char('~'), QStringLiteral("&tilde;"));
    text.replace(QChar(0x20AC), QStringLiteral("&euro;"));
    text.replace(QChar(0x00A9), QStringLiteral("&copy;"));
    return text;
}

QString IndentHandler::callIndenter(QString sourceCode, QString inputFileExtension)
{
    // A definition without these names cannot be run; the user's text must survive it.
    const auto reportMissingHeaderValue = [this](const QString &key) {
        qCWarning(lcIndenterCall).noquote() << key + QStringLiteral(" is empty");
        errorDialog->showMessage(tr("Faulty indenter definition"),
            tr("<html><body>The definition of the current indenter sets no <b>%1</b>, so the "
               "indenter cannot be called. Your text was left unchanged.</body></html>")
                .arg(key));
    };
    if (definitionFileNames.isEmpty() && indenterFileName.isEmpty() && inputFileName.isEmpty()) {
        errorDialog->showMessage(tr("No indenter installed"),
            tr("<html><body>No indenter is installed: the folder \"%1\" holds no indenter "
               "definition (vesk_*.ini). Your text was left unchanged.</body></html>")
                .arg(escapeHtml(QDir::toNativeSeparators(indentersDirPath))));
        return sourceCode;
    }
    if (inputFileName.isEmpty()) {
        reportMissingHeaderValue(QStringLiteral("inputFileName"));
        return sourceCode;
    }
    if (indenterFileName.isEmpty()) {
        reportMissingHeaderValue(QStringLiteral("indenterFileName"));
        return sourceCode;
    }

    const QString tempDir = QDir(tempDirPath).absolutePath();
    const CommandLineValues values { indenterCallString, composeParameterString(), configFilename,
        useCfgFileParameter, inputFileParameter, inputFileName, outputFileParameter, outputFileName,
        parameterOrder };
    if (!configFilename.isEmpty())
        writeIndenterConfigFile(
            tempDir + QLatin1Char('/') + configFilename, values.parameterString);

    const QString extension = CommandLine::extensionSuffix(inputFileExtension);
    const QString inputFileBaseName = inputFileName + extension;
    const QString outputFileBaseName = outputFileName + extension;
    const QString inputFilePath = tempDir + QLatin1Char('/') + inputFileBaseName;
    const QString outputFilePath = tempDir + QLatin1Char('/') + outputFileBaseName;
    // Whatever an earlier run left in the output's place must not pass for this run's result.
    removeTemporaryPath(tempDir, outputFileBaseName);
    {
        removeTemporaryPath(tempDir, inputFileBaseName);
        QFile inputFile(inputFilePath);
        // Written as bytes: text mode would double the carriage returns of CRLF text on Windows.
        if (inputFile.open(QIODevice::ReadWrite))
            inputFile.write(sourceCode.toUtf8());
    }

    if (indenterCallString.isEmpty()) {
        errorDialog->showMessage(tr("No indenter executable"),
            tr("There exists no indenter executable with the name \"%1\" in the directory \"%2\" "
               "nor in the global environment.")
                .arg(indenterFileName, indentersDirPath));
        return sourceCode;
    }

    const QString commandLine = CommandLine::build(values, extension, tempDir);
    const QString standardInputFile
        = CommandLine::redirectsStandardInput(inputFileParameter) ? inputFilePath : QString();
    const RunResult run = runIndenterProcess(commandLine, tempDir, standardInputFile);

    const auto removeTemporaryFiles = [&] {
        removeTemporaryPath(tempDir, outputFileBaseName);
        removeTemporaryPath(tempDir, inputFileBaseName);
    };
    const auto reportOutputTooLarge = [&] {
        reportRunProblem(tr("Indenter output too large"),
            tr("<html><body>The indenter produced more than %1 MiB of output, so its run was "
               "ended and your text was left unchanged.<br><br><b>Callstring was:</b> "
               "%2</body></html>")
                .arg(outputLimitBytes / (1024 * 1024))
                .arg(escapeHtml(commandLine)));
    };

    if (run.outputTooLarge) {
        reportOutputTooLarge();
        removeTemporaryFiles();
        return sourceCode;
    }
    if (run.failure != RunFailure::None) {
        reportRunProblem(tr("Error calling Indenter"), callErrorReport(run, commandLine));
        return sourceCode;
    }
    if (run.exitCode != 0) {
        reportRunProblem(tr("Indenter returned error"), exitCodeReport(run, commandLine));
    }

    // One report per run: after the exit code report, a missing or unusable output
    // only leaves the text unchanged.
    const bool reported = run.exitCode != 0;
    const auto takeOutput = [&](const QByteArray &bytes) {
        // Nothing back for a text that held code is a failure, not a formatting.
        if (bytes.isEmpty() && !sourceCode.trimmed().isEmpty()) {
            if (!reported) {
                reportRunProblem(tr("Indenter returned no text"),
                    tr("<html><body>The indenter finished, but returned no text, so your text "
                       "was left unchanged.<br><br><b>Callstring was:</b> %1</body></html>")
                        .arg(escapeHtml(commandLine)));
            }
            return sourceCode;
        }
        if (isText(bytes))
            return QString::fromUtf8(bytes);
        if (!reported) {
            reportRunProblem(tr("Indenter output is no text"),
                tr("<html><body>The indenter finished, but its output is no UTF-8 text or holds "
                   "NUL bytes, so your text was left unchanged.<br><br><b>Callstring was:</b> "
                   "%1</body></html>")
                    .arg(escapeHtml(commandLine)));
        }
        return sourceCode;
    };

    QString result = sourceCode;
    QByteArray outputBytes;
    if (outputFileParameter == u"stdout") {
        // Output of a failed run is a message, not the user's code.
        if (run.exitCode == 0)
            result = takeOutput(run.standardOutput);
    } else {
        switch (readOutputFile(outputFilePath, outputBytes)) {
        case OutputFileRead::Read:
            result = takeOutput(outputBytes);
            break;
        case OutputFileRead::Missing:
            if (reported)
                break;
            reportRunProblem(tr("Indenter output missing"),
                tr("<html><body>The indenter finished, but its output file \"%1\" does not exist "
                   "or cannot be read, so your text was left unchanged.<br><br><b>Callstring "
                   "was:</b> %2</body></html>")
                    .arg(escapeHtml(outputFilePath), escapeHtml(commandLine)));
            break;
        case OutputFileRead::TooLarge:
            if (!reported)
                reportOutputTooLarge();
            break;
        }
    }

    removeTemporaryFiles();
    return result;
}

std::optional<QString> IndentHandler::normalisedConfigText(const QString &path)
{
    if (indenterCallString.isEmpty())
        return std::nullopt;
    // The definition quotes the place of %1, which may stand inside an argument.
    const QString commandLine = indenterCallString + QLatin1Char(' ')
        + QString(cfgFileNormalizer)
              .replace(QLatin1String("%1"),
                  QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    const RunResult run
        = runIndenterProcess(commandLine, QDir(tempDirPath).absolutePath(), QString());
    if (run.failure == RunFailure::None && run.exitCode == 0 && !run.outputTooLarge)
        return QString::fromUtf8(run.standardOutput);
    // The file's own lines are read then, as far as they go.
    errorDialog->showMessage(tr("Configuration file not fully read"),
        tr("<html><body>The indenter could not resolve the configuration file <b>%1</b>, so its "
           "lines are read as they are written; settings it derives from other ones may be "
           "missing.<br><pre>%2</pre></body></html>")
            .arg(escapeHtml(path),
                escapeHtml(QString::fromLocal8Bit(run.standardError).left(2000))));
    return std::nullopt;
}
