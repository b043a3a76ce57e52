// js_format_ratio_<file>: the shipped JavaScript indenter as the plugin runs it
// (the embedded engine, or Node.js from FormatTasks::nodeThresholdChars on, its
// start included) against the same script, hence the same js-beautify, run by
// Node.js and timed inside Node.js. js_embedded_ratio_<file>: the engine alone
// against the same. js_node_engine_ratio_threshold: the plugin under Node.js
// against the engine on a text just past the threshold, where both should take
// about as long (above 1: the threshold is too low, below 1: too high).

#include "BenchSupport.h"

#include "FormatTask.h"
#include "IndentHandler.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Bench;

namespace {

// Node's side of one run, timed inside Node so that its start-up is left out:
// a fresh context per run, as the plugin makes a fresh engine per run.
const char nodeRunner[] = R"(
const fs = require('fs');
const vm = require('vm');
const [scriptPath, inputPath, outputPath] = process.argv.slice(2);
const input = fs.readFileSync(inputPath, 'latin1');
const start = process.hrtime.bigint();
// The shipped script is a module; Node runs its body as a plain script.
const script = fs.readFileSync(scriptPath, 'latin1').replace(/^export default (.*)$/m, '$1');
const result = String(vm.runInNewContext(script, { unformattedCode: input }));
const ms = Number(process.hrtime.bigint() - start) / 1e6;
fs.writeFileSync(outputPath, result, 'latin1');
process.stdout.write(ms.toFixed(4) + '\n');
)";

// One text to time. The embedded flag picks the figure's name prefix and whether the handler may
// use Node.js.
struct Input {
    QString name;
    QByteArray bytes;
    // How many pairs of runs to ask for, fewer for longer texts: 11 for the sample, 5 for 10000
    // generated lines.
    int pairs;
    bool embedded = false;
};

} // namespace

// Prepares a private indenter tree and one handler, then measures each wanted input against
// Node.js and finally the two engines at the threshold. What is missing is reported as skipped
// figures.
void runJavaScript()
{
    const QString samplePath
        = locations().sourceDirectory + QStringLiteral("/tests/data/real/jsbeautify/sample.js");
    // The text of 10000 lines is listed twice, once for the plugin's own choice of engine and once
    // for the embedded engine alone.
    const QList<Input> inputs { { QStringLiteral("sample"), readFile(samplePath), 11 },
        { QStringLiteral("generated_1000"), generatedJavaScript(1000), 7 },
        { QStringLiteral("generated_10000"), generatedJavaScript(10000), 5 },
        { QStringLiteral("generated_10000"), generatedJavaScript(10000), 5, true } };
    // The prefix keeps the two entries for one text apart: generated_10000 becomes
    // js_format_ratio_generated_10000 or, with embedded set, js_embedded_ratio_generated_10000.
    const auto figureOf = [](const Input &input) {
        return (input.embedded ? QStringLiteral("js_embedded_ratio_")
                               : QStringLiteral("js_format_ratio_"))
            + input.name;
    };
    const QString thresholdFigure = QStringLiteral("js_node_engine_ratio_threshold");
    QStringList figures { thresholdFigure };
    for (const Input &input : inputs)
        figures << figureOf(input);
    // The threshold figure is in this list too, so a filter that matches only that one still gets
    // past here.
    if (wantedOf(figures).isEmpty())
        return;

    const QString script
        = locations().distDirectory + QStringLiteral("/plugins/vesk/indenters/jsbeautify.js");
    const QString node = findProgram(QStringLiteral("node")).isEmpty()
        ? findProgram(QStringLiteral("nodejs"))
        : findProgram(QStringLiteral("node"));
    if (!QFile::exists(script)) {
        skipAll(wantedOf(figures), script + QStringLiteral(" was not built (npm missing?)"));
        return;
    }
    if (node.isEmpty()) {
        skipAll(wantedOf(figures), QStringLiteral("Node.js is not installed"));
        return;
    }

    // The files go in before the handler is constructed, because its indenter is checked straight
    // afterwards with no call in between that selects one.
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_jsbeautify.ini"),
        readFile(shippedDefinition(QStringLiteral("jsbeautify"))));
    tree.addIndenterFile(QStringLiteral("jsbeautify.js"), readFile(script));
    const QString launcher = QStringLiteral("quenfold-javascript.cjs");
    tree.addIndenterFile(launcher,
        readFile(
            locations().distDirectory + QStringLiteral("/plugins/vesk/indenters/") + launcher));
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    // With another kind of indenter the handler's side would time something other than the script
    // that Node.js runs.
    if (access.indenterFileSuffix() != QLatin1String(".js")) {
        skipAll(wantedOf(figures),
            QStringLiteral("the jsbeautify definition was not taken for a JavaScript indenter"));
        return;
    }

    // The four paths are reused by every input, and the folder goes away with this object at the
    // end of the function.
    QTemporaryDir work;
    const QString runnerPath = work.filePath(QStringLiteral("runner.js"));
    const QString inputPath = work.filePath(QStringLiteral("input.js"));
    const QString resultPath = work.filePath(QStringLiteral("result.js"));
    const QString timePath = work.filePath(QStringLiteral("time.txt"));
    writeFile(runnerPath, QByteArray(nodeRunner));

    for (const Input &input : inputs) {
        const QString name = figureOf(input);
        if (!wanted(name))
            continue;
        // A static setting, not one of this handler, so it is set anew for every input and put
        // back at the end of the function.
        IndentHandler::setJavaScriptNodeAllowed(!input.embedded);
        if (input.bytes.isEmpty()) {
            skip(name, QStringLiteral("no input"));
            continue;
        }
        // Node.js reads these bytes as latin1 and the handler gets them through fromLatin1, so
        // both sides see the same characters, one per byte.
        writeFile(inputPath, input.bytes);
        const QString source = QString::fromLatin1(input.bytes);

        // Holds the result of the latest handler run, for the comparison after the timing.
        QString formatted;
        const auto viaEngine = [&] {
            return elapsedMs(
                [&] { formatted = handler.runIndenter(source, QStringLiteral("js")); });
        };
        // Stays set once a run has failed, so a single bad run drops the whole figure instead of
        // leaving a wrong time in the medians.
        bool nodeFailed = false;
        const auto viaNode = [&] {
            SpawnSpec spec;
            // The runner skips the first two entries and takes the rest by position: script,
            // input, output. The script path comes from the handler, so both sides use the same
            // file.
            spec.arguments = QStringList { node, runnerPath, access.indenterCallString(), inputPath,
                resultPath };
            spec.standardOutputFile = timePath;
            const SpawnResult run = spawnAndWait(spec);
            bool parsed = false;
            // The time is the number the runner printed, not the duration of the spawned process,
            // which would include the start of Node.js.
            const double ms = readFile(timePath).trimmed().toDouble(&parsed);
            nodeFailed = nodeFailed || !run.started || run.exitCode != 0 || !parsed;
            return ms;
        };
        const Paired paired = alternate(input.pairs, viaEngine, viaNode);
        if (nodeFailed) {
            skip(name, QStringLiteral("Node.js did not run the script"));
            continue;
        }
        // Compares the last result of each side. A mismatch only adds a note; the figure is still
        // printed.
        if (formatted != QString::fromLatin1(readFile(resultPath)) || formatted == source)
            note(QStringLiteral("%1: the embedded engine's result differs from Node.js's")
                     .arg(name));
        printFigure(name, paired.ratio);
        note(QStringLiteral("%1 (%2 bytes): %3 %4 ms, Node.js %5 ms (medians)")
                 .arg(input.name)
                 .arg(input.bytes.size())
                 .arg(input.embedded ? QStringLiteral("embedded engine") : QStringLiteral("plugin"))
                 .arg(paired.medianA, 0, 'f', 3)
                 .arg(paired.medianB, 0, 'f', 3));
    }
    if (wanted(thresholdFigure)) {
        QString source;
        // Tries 10, 20, 30 lines and so on, generating the whole text anew, and stops at the first
        // one that is not below the threshold.
        for (int lines = 10; source.size() < FormatTasks::nodeThresholdChars; lines += 10)
            source = QString::fromLatin1(generatedJavaScript(lines));
        // Both sides use the same handler and text and differ only in this setting, which is made
        // before the clock starts. Here the start of Node.js counts.
        const auto viaPlugin = [&](bool nodeAllowed) {
            IndentHandler::setJavaScriptNodeAllowed(nodeAllowed);
            return elapsedMs([&] { handler.runIndenter(source, QStringLiteral("js")); });
        };
        const Paired paired = alternate(
            11, [&] { return viaPlugin(true); }, [&] { return viaPlugin(false); });
        printFigure(thresholdFigure, paired.ratio);
        note(QStringLiteral("at the threshold (%1 characters): Node.js %2 ms, engine %3 ms "
                            "(medians)")
                 .arg(source.size())
                 .arg(paired.medianA, 0, 'f', 3)
                 .arg(paired.medianB, 0, 'f', 3));
    }
    // An embedded input or the engine's side of the threshold may have left Node.js disallowed,
    // which would carry over to later runs in this process.
    IndentHandler::setJavaScriptNodeAllowed(true);
}
