// format_overhead_ratio_<tool>_<lines>, format_overhead_ms_<tool>_<lines>:
// runIndenter against starting the very same command line directly.

#include "BenchSupport.h"

#include "CommandLine.h"
#include "IndentHandler.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace Bench;

namespace {

// Larger inputs get fewer pairs to bound the running time. The counts are odd, so that each median
// is a time that was really measured.
struct Size {
    int lines;
    int pairs;
};
const Size sizes[] = { { 1000, 21 }, { 10000, 11 }, { 100000, 5 } };

// For "ratio", "astyle" and 1000 this gives format_overhead_ratio_astyle_1000, the name the filter
// is matched against.
QString figureName(const QString &kind, const QString &tool, int lines)
{
    return QStringLiteral("format_overhead_%1_%2_%3").arg(kind, tool).arg(lines);
}

// Builds one handler and one direct command line for the tool, then times both at each wanted
// size. A missing program or an empty call string skips the tool's wanted figures with a reason.
void measureTool(const QString &tool)
{
    QStringList figures;
    for (const Size &size : sizes) {
        figures << figureName(QStringLiteral("ratio"), tool, size.lines)
                << figureName(QStringLiteral("ms"), tool, size.lines);
    }
    if (wantedOf(figures).isEmpty())
        return;
    if (findProgram(tool).isEmpty()) {
        skipAll(wantedOf(figures), tool + QStringLiteral(" is not installed"));
        return;
    }

    // The definition has to be in the tree before the handler is constructed, since the call
    // string is examined right afterwards.
    TestTree tree;
    tree.addIndenterFile(
        QStringLiteral("vesk_%1.ini").arg(tool), readFile(shippedDefinition(tool)));
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    if (access.indenterCallString().isEmpty()) {
        skipAll(wantedOf(figures), QStringLiteral("the %1 definition found no program").arg(tool));
        return;
    }

    // The command line exactly as a format task puts it together.
    const QString tempDir = QDir(access.tempDirPath()).absolutePath();
    const CommandLineValues values = handler.commandLineValues();
    const QString extension = CommandLine::extensionSuffix(QStringLiteral("cpp"));
    const QString inputPath = tempDir + QLatin1Char('/') + values.inputFileName + extension;
    const QString outputPath = tempDir + QLatin1Char('/') + values.outputFileName + extension;
    if (!values.configFilename.isEmpty())
        IndentHandler::writeIndenterConfigFile(
            tempDir + QLatin1Char('/') + values.configFilename, values.parameterString);

    SpawnSpec direct;
    // No shell is involved: the line is split into arguments here, and the redirections below are
    // given to the spawn as files.
    direct.arguments = QProcess::splitCommand(CommandLine::build(values, extension, tempDir));
    direct.workingDirectory = tempDir;
    if (CommandLine::redirectsStandardInput(values.inputFileParameter))
        direct.standardInputFile = inputPath;
    if (values.outputFileParameter == QLatin1String("stdout"))
        direct.standardOutputFile = outputPath;

    for (const Size &size : sizes) {
        const QString ratioName = figureName(QStringLiteral("ratio"), tool, size.lines);
        const QString msName = figureName(QStringLiteral("ms"), tool, size.lines);
        if (!wanted(ratioName) && !wanted(msName))
            continue;
        const QByteArray bytes = generatedCSource(size.lines);
        // The generated source is plain ASCII, so this conversion loses nothing and both sides get
        // the same text.
        const QString source = QString::fromLatin1(bytes);

        // Lives outside the lambda so that the last run's result can be compared with the direct
        // run's output after the timing.
        QString formatted;
        const auto viaHandler = [&] {
            return elapsedMs(
                [&] { formatted = handler.runIndenter(source, QStringLiteral("cpp")); });
        };
        bool directFailed = false;
        const auto viaSpawn = [&] {
            // Without the removal, a run that wrote nothing would leave the previous output in
            // place and pass the comparison below.
            QFile::remove(outputPath);
            writeFile(inputPath, bytes);
            // Only the time measured inside spawnAndWait is returned, so removing the old output
            // and writing the input are not charged to the direct side.
            const SpawnResult run = spawnAndWait(direct);
            directFailed = directFailed || !run.started;
            return run.ms;
        };

        // The handler is side A, so a ratio above 1 and a positive difference are what runIndenter
        // costs on top of the bare process.
        const Paired paired = alternate(size.pairs, viaHandler, viaSpawn);
        // One failed start is enough to give up this size, as a run that never started reports 0
        // ms and would distort the medians. The other sizes still get their turn.
        if (directFailed) {
            skip(ratioName, QStringLiteral("the command line could not be started directly"));
            continue;
        }
        // Both sides must have done the same work for the figure to mean anything.
        if (formatted.toUtf8() != readFile(outputPath) || formatted == source)
            note(QStringLiteral("%1: runIndenter's result differs from the direct run's output")
                     .arg(ratioName));
        if (wanted(ratioName))
            printFigure(ratioName, paired.ratio);
        // This is the median of the pairs' differences, so it need not equal the difference of the
        // two medians in the note below.
        if (wanted(msName))
            printFigure(msName, paired.differenceMs);
        note(QStringLiteral("%1 %2 lines: runIndenter %3 ms, direct %4 ms (medians)")
                 .arg(tool)
                 .arg(size.lines)
                 .arg(paired.medianA, 0, 'f', 3)
                 .arg(paired.medianB, 0, 'f', 3));
    }
}

} // namespace

void runFormatOverhead()
{
    measureTool(QStringLiteral("astyle"));
    measureTool(QStringLiteral("indent"));
}
