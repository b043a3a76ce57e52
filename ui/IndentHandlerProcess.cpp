#include "IndentHandler.h"

#include "CommandLine.h"
#include "EditorText.h"
#include "HtmlText.h"
#include "IndenterProcess.h"
#include "RunReport.h"
#include "ToolPath.h"
#include "VeskErrorMessage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcIndenterCall, "quenfold.indenter.call", QtWarningMsg)

namespace {

using IndenterProcess::Failure;
using IndenterProcess::outputLimitBytes;

QString failureExplanation(Failure failure)
{
    switch (failure) {
    case Failure::FailedToStart:
        return IndentHandler::tr("<b>Reason could be:</b> ")
            + QStringLiteral("The process failed to start. Either the invoked program is missing, "
                             "or you may have insufficient permissions to invoke the program.<br>");
    case Failure::Crashed:
        return QStringLiteral("The process crashed some time after starting successfully.<br>");
    case Failure::TimedOut:
        return QStringLiteral("The called indenter did not response for over 10 seconds, so "
                              "aborted its execution.<br>");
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

QString callErrorReport(
    const IndenterProcess::Result &run, const QString &callString, const QStringList &inputNames)
{
    return QStringLiteral("<html><body>") + IndentHandler::tr("<b>Returned error message:</b> ")
        + run.errorDescription + QStringLiteral("<br>") + failureExplanation(run.failure)
        + IndentHandler::tr("<br><b>Callstring was:</b> ") + callString
        + IndentHandler::tr("<br><br><b>Indenter output was:</b><pre>") + QStringLiteral("<br>")
        + RunReport::outputHtml({ run.standardOutput, run.standardError, inputNames, true })
        + QStringLiteral("</pre></html></body>");
}

QString exitCodeReport(
    const IndenterProcess::Result &run, const QString &callString, const QStringList &inputNames)
{
    return IndentHandler::tr("<b>Indenter returned with exit code:</b> ")
        + QString::number(run.exitCode) + QStringLiteral("<br>")
        + IndentHandler::tr("<b>Indent console output was:</b> ") + QStringLiteral("<br>")
        + RunReport::outputHtml({ run.standardOutput, run.standardError, inputNames, false })
        + IndentHandler::tr("<br><b>Callstring was:</b> ") + callString
        + QStringLiteral("</html></body>");
}

QString outputTooLargeReport(const QString &callString)
{
    return IndentHandler::tr(
        "<html><body>The indenter produced more than %1 MiB of output, so its run was "
        "ended and your text was left unchanged.<br><br><b>Callstring was:</b> "
        "%2</body></html>")
        .arg(outputLimitBytes / (1024 * 1024))
        .arg(callString);
}

// What an output that came back is to the user's text.
enum class OutputVerdict { Text, Empty, NoText };

OutputVerdict verdictOf(const QByteArray &bytes, const QString &sourceCode)
{
    // Nothing back for a text that held code is a failure, not a formatting.
    if (bytes.isEmpty() && !QStringView(sourceCode).trimmed().isEmpty())
        return OutputVerdict::Empty;
    return IndenterProcess::isText(bytes) ? OutputVerdict::Text : OutputVerdict::NoText;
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
    return HtmlText::escaped(std::move(text));
}

CommandLineValues IndentHandler::commandLineValues() const
{
    CommandLineValues values;
    values.indenterCallString = indenterCallString;
    values.parameterString = composeParameterString();
    values.configFilename = configFilename;
    values.useCfgFileParameter = useCfgFileParameter;
    values.inputFileParameter = inputFileParameter;
    values.inputFileName = inputFileName;
    values.outputFileParameter = outputFileParameter;
    values.outputFileName = outputFileName;
    values.parameterOrder = parameterOrder;
    return values;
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
        return sourceCode;
    }

    // A folder of this run's own, which is also the indenter's working folder, so
    // the files are handed over by their bare names: no letter of the folders
    // above reaches the tool's arguments (a Windows tool may read them in the ANSI
    // code page, which has no "Ł").
    const IndenterProcess::RunFolder runFolder(QDir(tempDirPath).absolutePath());
    if (!runFolder.isValid()) {
        errorDialog->showMessage(tr("No temporary folder"),
            tr("<html><body>No folder for the indenter's files could be made in \"%1\", so the "
               "indenter was not called. Your text was left unchanged.</body></html>")
                .arg(escapeHtml(QDir::toNativeSeparators(tempDirPath))));
        return sourceCode;
    }
    const QString tempDir = runFolder.path();
    const CommandLineValues values = commandLineValues();
    if (!configFilename.isEmpty())
        writeIndenterConfigFile(
            tempDir + QLatin1Char('/') + configFilename, values.parameterString);

    const QString extension = CommandLine::extensionSuffix(inputFileExtension);
    const QString inputFilePath = tempDir + QLatin1Char('/') + inputFileName + extension;
    const QString outputFilePath = tempDir + QLatin1Char('/') + outputFileName + extension;
    qint64 inputBytes = 0;
    {
        QFile inputFile(inputFilePath);
        // Written as bytes: text mode would double the carriage returns of CRLF text on Windows.
        if (inputFile.open(QIODevice::ReadWrite))
            inputBytes = writeUtf8(inputFile, sourceCode);
    }

    // A tool that makes a bare name whole does so with its own idea of its working
    // folder, in the same code page as its arguments (astyle's options file).
    const IndenterProcess::Request request {
        CommandLine::build(values, extension, QStringLiteral(".")), ToolPath::forArguments(tempDir),
        CommandLine::redirectsStandardInput(inputFileParameter) ? inputFilePath : QString(),
        outputFileParameter == u"stdout" ? qsizetype(inputBytes) : 0
    };
    const QString callString = RunReport::callStringHtml(request.commandLine, documentPath);
    // Tools name their input in their messages; "<stdin>" when they read it there.
    const QStringList inputNames { QFileInfo(inputFilePath).fileName(), QStringLiteral("<stdin>") };
    IndenterProcess::Result run = IndenterProcess::run(request);

    if (run.outputTooLarge) {
        reportRunProblem(tr("Indenter output too large"), outputTooLargeReport(callString));
        return sourceCode;
    }
    if (run.failure != Failure::None) {
        reportRunProblem(
            tr("Error calling Indenter"), callErrorReport(run, callString, inputNames));
        return sourceCode;
    }
    // A failed run may have written a result all the same, half done or made without
    // part of its configuration (uncrustify formats on when an include is missing):
    // it is no formatting of the user's text. Some tools also exit with other codes
    // when they succeeded (phpcbf: 1 when it fixed something); their definition says so.
    if (!successExitCodes.contains(run.exitCode)) {
        reportRunProblem(
            tr("Indenter returned error"), exitCodeReport(run, callString, inputNames));
        return sourceCode;
    }

    // Not preset to the sent text, which would keep it alive beside the result.
    std::optional<QString> result;
    const auto takeOutput = [&](QByteArray &bytes) {
        switch (verdictOf(bytes, sourceCode)) {
        case OutputVerdict::Text:
            // The sent text is no longer needed once the result is sure; a large
            // document is then not held as sent text, output and result at once.
            sourceCode = QString();
            result = QString::fromUtf8(std::exchange(bytes, QByteArray()));
            break;
        case OutputVerdict::Empty:
            reportRunProblem(tr("Indenter returned no text"),
                tr("<html><body>The indenter finished, but returned no text, so your text "
                   "was left unchanged.<br><br><b>Callstring was:</b> %1</body></html>")
                    .arg(callString));
            break;
        case OutputVerdict::NoText:
            reportRunProblem(tr("Indenter output is no text"),
                tr("<html><body>The indenter finished, but its output is no UTF-8 text or "
                   "holds NUL bytes, so your text was left unchanged.<br><br><b>Callstring "
                   "was:</b> %1</body></html>")
                    .arg(callString));
            break;
        }
    };

    QByteArray outputBytes;
    if (outputFileParameter == u"stdout") {
        takeOutput(run.standardOutput);
    } else {
        switch (IndenterProcess::readOutputFile(outputFilePath, outputBytes)) {
        case IndenterProcess::OutputFileRead::Read:
            takeOutput(outputBytes);
            break;
        case IndenterProcess::OutputFileRead::Missing:
            reportRunProblem(tr("Indenter output missing"),
                tr("<html><body>The indenter finished, but its output file \"%1\" does not "
                   "exist or cannot be read, so your text was left unchanged.<br><br><b>"
                   "Callstring was:</b> %2</body></html>")
                    .arg(escapeHtml(QFileInfo(outputFilePath).fileName()), callString));
            break;
        case IndenterProcess::OutputFileRead::TooLarge:
            reportRunProblem(tr("Indenter output too large"), outputTooLargeReport(callString));
            break;
        }
    }

    return result ? *std::move(result) : sourceCode;
}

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
    const QString commandLine = indenterCallString + QLatin1Char(' ')
        + QString(cfgFileNormalizer)
              .replace(QLatin1String("%2"), suffix)
              .replace(QLatin1String("%1"), file);
    const IndenterProcess::Result run
        = IndenterProcess::run({ commandLine, QDir(tempDirPath).absolutePath(), QString() });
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
