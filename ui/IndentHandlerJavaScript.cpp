#include "IndentHandler.h"

#include "LineEnds.h"
#include "VeskErrorMessage.h"

#include <QFile>
#include <QJSEngine>
#include <QJSValue>
#include <QRegularExpression>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr std::chrono::milliseconds scriptTimeLimit { 10000 };

// Interrupts the engine when the script is not done in time; the engine can
// only be stopped from another thread while it evaluates.
class ScriptWatchdog {
public:
    explicit ScriptWatchdog(QJSEngine &engine)
        : thread([this, &engine] {
              std::unique_lock lock(mutex);
              if (!stopped.wait_for(lock, scriptTimeLimit, [this] { return done; })) {
                  fired = true;
                  engine.setInterrupted(true);
              }
          })
    {
    }
    ~ScriptWatchdog() { stop(); }
    ScriptWatchdog(const ScriptWatchdog &) = delete;
    ScriptWatchdog &operator=(const ScriptWatchdog &) = delete;

    // Returns whether the engine was interrupted.
    bool stop()
    {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        stopped.notify_all();
        if (thread.joinable())
            thread.join();
        return fired;
    }

private:
    std::mutex mutex;
    std::condition_variable stopped;
    bool done = false;
    bool fired = false;
    std::thread thread;
};

struct Evaluation {
    QJSValue value;
    bool raised = false;
};

// An ECMAScript module gives its text as its default export: the engine keeps
// look-up caches for module code only, which makes the shipped js-beautify
// much faster. A line that begins with "export" is no plain script's.
bool isModule(const QString &script)
{
    static const QRegularExpression exportLine(
        QStringLiteral("^export\\b"), QRegularExpression::MultilineOption);
    return script.contains(exportLine);
}

Evaluation evaluateScript(QJSEngine &engine, const QString &script, const QString &scriptPath)
{
    if (isModule(script)) {
        const QJSValue module = engine.importModule(scriptPath);
        // A syntax error, a module not found and an interrupt come back as the
        // result; an exception of the module's own code waits in the engine.
        if (engine.hasError())
            return { engine.catchError(), true };
        if (module.isError())
            return { module, true };
        return { module.property(QStringLiteral("default")), false };
    }
    // A thrown string looks like any result, and an Error object may be one;
    // only the stack trace tells an exception apart.
    QStringList exceptionStackTrace;
    const QJSValue result = engine.evaluate(script, QString(), 1, &exceptionStackTrace);
    return { result, !exceptionStackTrace.isEmpty() };
}

} // namespace

QString IndentHandler::runIndenter(QString sourceCode, QString inputFileExtension)
{
    // Tools read a CRLF text differently by platform (Windows' text mode drops the
    // carriage returns, a Linux tool counts them as characters), so every tool is
    // handed line feeds and the document gets its carriage returns back.
    const LineEnds::Style style = LineEnds::styleOf(sourceCode);
    // Handed on, not copied: the indenter's result is all that is needed afterwards.
    QString sent = style == LineEnds::Style::CrLf
        ? LineEnds::converted(std::exchange(sourceCode, QString()), LineEnds::Style::Lf)
        : std::exchange(sourceCode, QString());
    QString result = indenterFileSuffix == u".js"
        ? runJavaScriptIndenter(std::move(sent))
        : callIndenter(std::move(sent), inputFileExtension);
    return LineEnds::converted(std::move(result), style);
}

QString IndentHandler::runJavaScriptIndenter(QString sourceCode)
{
    QJSEngine engine;
    engine.globalObject().setProperty(QStringLiteral("unformattedCode"), QJSValue(sourceCode));

    QFile scriptFile(indenterCallString);
    if (!scriptFile.open(QIODevice::ReadOnly)) {
        reportRunProblem(tr("JavaScript indenter not readable"),
            tr("<html><body>The JavaScript indenter \"%1\" cannot be read, so your text was left "
               "unchanged.</body></html>")
                .arg(escapeHtml(indenterCallString)));
        return sourceCode;
    }
    const QString script = QString::fromLatin1(scriptFile.readAll());
    scriptFile.close();

    ScriptWatchdog watchdog(engine);
    const auto [result, raised] = evaluateScript(engine, script, indenterCallString);
    const bool interrupted = watchdog.stop();

    if (interrupted && (raised || result.isError())) {
        reportRunProblem(tr("JavaScript indenter did not finish"),
            tr("<html><body>The JavaScript indenter \"%1\" did not finish within 10 seconds, so "
               "its execution was aborted and your text was left unchanged.</body></html>")
                .arg(escapeHtml(indenterCallString)));
        return sourceCode;
    }
    if (raised) {
        reportRunProblem(tr("JavaScript indenter failed"),
            tr("<html><body>The JavaScript indenter \"%1\" raised an exception that it did not "
               "catch, so your text was left unchanged.<br><br><b>Exception:</b> "
               "%2</body></html>")
                .arg(escapeHtml(indenterCallString), escapeHtml(result.toString())));
        return sourceCode;
    }
    // A number keeps its string form; undefined, null, a boolean, an object or a
    // function would replace the user's text with a word.
    if (!result.isString() && !result.isNumber()) {
        reportRunProblem(tr("JavaScript indenter returned no text"),
            tr("<html><body>The JavaScript indenter \"%1\" ended with %2 instead of a text, so "
               "your text was left unchanged.</body></html>")
                .arg(escapeHtml(indenterCallString),
                    result.isCallable()     ? tr("a function")
                        : result.isObject() ? tr("an object")
                                            : escapeHtml(result.toString())));
        return sourceCode;
    }
    const QString formatted = result.toString();
    if (formatted.isEmpty() && !sourceCode.trimmed().isEmpty()) {
        reportRunProblem(tr("JavaScript indenter returned no text"),
            tr("<html><body>The JavaScript indenter \"%1\" returned no text, so your text was "
               "left unchanged.</body></html>")
                .arg(escapeHtml(indenterCallString)));
        return sourceCode;
    }
    // The editor takes the text up to its first NUL: the rest of the document would be lost.
    if (formatted.contains(QChar(0))) {
        reportRunProblem(tr("JavaScript indenter returned no text"),
            tr("<html><body>The JavaScript indenter \"%1\" returned a text holding a NUL "
               "character, so your text was left unchanged.</body></html>")
                .arg(escapeHtml(indenterCallString)));
        return sourceCode;
    }
    return formatted;
}
