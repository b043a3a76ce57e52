#pragma once

#include "CommandLine.h"
#include "ConfigSyntax.h"
#include "IndenterProcess.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <atomic>
#include <optional>

namespace FormatTasks {

// From this many characters on, a JavaScript indenter runs faster under Node.js,
// its start and exit included, than in the embedded engine: with js-beautify
// both take about 60 to 90 ms at 10 000 to 12 000 characters; at 8 000 the
// engine was ahead, at 12 600 and more Node.js (which starts and ends in about
// 40 ms).
inline constexpr qsizetype nodeThresholdChars = 12000;

// The launcher that runs a JavaScript indenter under Node.js, beside the script.
inline constexpr char nodeLauncherName[] = "quenfold-javascript.cjs";

} // namespace FormatTasks

// One formatting run as a plain value, and the function that runs it: no
// widget, no editor. The window builds the task from its state; the caller
// applies or reports the outcome.
struct FormatTask {
    // How the indenter is called. For a JavaScript indenter indenterCallString
    // is the script's path.
    CommandLineValues call;
    // The window's values; when set, the run composes them into
    // call.parameterString, which otherwise holds the text as it is to be used.
    struct Parameters {
        ParameterString::Values values;
        ConfigSyntax::Format format;
    };
    std::optional<Parameters> parameters;
    bool javaScript = false;
    // What a JavaScript indenter finds in its global "indenterParameters": the
    // window's values by parameter name.
    QVariantMap javaScriptParameters;
    // Node.js for a JavaScript indenter on a large text from nodeFromChars characters
    // on, through the launcher beside the script; empty: the embedded engine only.
    QString nodeProgram;
    qsizetype nodeFromChars = FormatTasks::nodeThresholdChars;
    // Exit codes of a run that succeeded.
    QList<int> successExitCodes { 0 };
    // Where the run makes its own folder for the indenter's files.
    QString tempDirPath;
    // The text as the editor holds it, any line ends.
    QString text;
    // Instead of text: the same as UTF-8 bytes, as a tool reads and writes it, so
    // that a large document is never held as UTF-16 on its way. The outcome then
    // comes back as bytes too.
    QByteArray utf8Text;
    bool asUtf8 = false;
    // The document's extension for the indenter ("cpp"), or empty.
    QString extension;
    // The editor's name for the document, for the reports only.
    QString documentPath;
    // The project's own configuration file, handed to the tool by
    // projectConfigCall (%1 its path) in place of the parameters; empty for none.
    QString projectConfigFile;
    QString projectConfigCall;
    int timeLimitMs = IndenterProcess::runTimeLimitMs;
    // Where the limit is set, for the report of a run that hit it (rich text);
    // empty: the built-in one.
    QString timeLimitOrigin;
    // Set from another thread to end the run early; may be null.
    const std::atomic<bool> *cancelled = nullptr;
};

struct FormatOutcome {
    bool formatted = false;
    // Ended early on request: no failure to report.
    bool cancelled = false;
    // The result, or the task's own text back when the run failed: the caller
    // need not keep a copy of its own. In utf8Text for a task given as UTF-8.
    QString text;
    QByteArray utf8Text;
    // Why the text was left unchanged (rich text); empty when formatted.
    QString reportTitle;
    QString reportText;
    // The command line as rich text, with the document's name; empty for JavaScript.
    QString callString;
    qint64 elapsedMs = 0;
};

namespace FormatTasks {

// The whole run: every tool gets line feeds, and the result the text's own line
// ends and framing back.
FormatOutcome run(FormatTask task);

// The run on the text as it stands, line ends untouched.
FormatOutcome runAsSent(FormatTask task);

} // namespace FormatTasks
