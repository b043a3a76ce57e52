// The JavaScript engine's side of a run: the only code that links QtQml.

#include "JavaScriptRun.h"

#include <QJSEngine>
#include <QJSValue>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <type_traits>

#ifdef _WIN32
#define QUENFOLD_JAVASCRIPT_EXPORT extern "C" __declspec(dllexport)
#else
#define QUENFOLD_JAVASCRIPT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// How often the watchdog looks at the run's cancel flag, which nobody signals.
constexpr std::chrono::milliseconds cancelPollInterval { 20 };

// Interrupts the engine at the run's time limit or when the run is cancelled;
// the engine can only be stopped from another thread while it evaluates.
class ScriptWatchdog {
public:
    enum class Fired { No, TimeLimit, Cancelled };

    ScriptWatchdog(QJSEngine &engine, const JavaScriptRun &run)
        : thread([this, &engine, limit = std::chrono::milliseconds(run.timeLimitMs),
                     cancelled = run.cancelled] {
              const auto deadline = std::chrono::steady_clock::now() + limit;
              std::unique_lock lock(mutex);
              while (!done) {
                  if (cancelled && cancelled->load()) {
                      fired = Fired::Cancelled;
                  } else if (std::chrono::steady_clock::now() >= deadline) {
                      fired = Fired::TimeLimit;
                  } else {
                      stopped.wait_until(lock,
                          std::min(
                              deadline, std::chrono::steady_clock::now() + cancelPollInterval));
                      continue;
                  }
                  engine.setInterrupted(true);
                  return;
              }
          })
    {
    }
    ~ScriptWatchdog() { stop(); }
    ScriptWatchdog(const ScriptWatchdog &) = delete;
    ScriptWatchdog &operator=(const ScriptWatchdog &) = delete;

    // Returns why the engine was interrupted, if it was.
    Fired stop()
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
    Fired fired = Fired::No;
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
    // Not a QRegularExpression: the engine runs on a run's own thread, and in the
    // MinGW build the match's thread-local stack faulted when that thread ended.
    static const QLatin1String keyword("export");
    for (qsizetype start = 0; start >= 0 && start < script.size();) {
        const QStringView line = QStringView(script).mid(start);
        const qsizetype after = keyword.size();
        const bool wordGoesOn
            = line.size() > after && (line.at(after).isLetterOrNumber() || line.at(after) == u'_');
        if (line.startsWith(keyword) && !wordGoesOn)
            return true;
        const qsizetype end = script.indexOf(u'\n', start);
        start = end < 0 ? end : end + 1;
    }
    return false;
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

QUENFOLD_JAVASCRIPT_EXPORT void quenfoldRunJavaScript(JavaScriptRun &run)
{
    static_assert(std::is_same_v<decltype(&quenfoldRunJavaScript), RunJavaScriptFunction>);
    using Result = JavaScriptRun::Result;
    run.text.clear();
    if (run.cancelled && run.cancelled->load()) {
        run.result = Result::Cancelled;
        return;
    }
    QJSEngine engine;
    engine.globalObject().setProperty(QStringLiteral("unformattedCode"), QJSValue(run.input));
    engine.globalObject().setProperty(
        QStringLiteral("indenterParameters"), engine.toScriptValue(run.parameters));

    ScriptWatchdog watchdog(engine, run);
    const auto [value, raised] = evaluateScript(engine, run.script, run.scriptPath);
    const ScriptWatchdog::Fired fired = watchdog.stop();

    // An interrupt that came as the script ended leaves its result standing.
    if (fired != ScriptWatchdog::Fired::No && (raised || value.isError()))
        run.result
            = fired == ScriptWatchdog::Fired::Cancelled ? Result::Cancelled : Result::Interrupted;
    else if (raised)
        run.result = Result::Raised;
    else if (value.isString() || value.isNumber())
        run.result = Result::Text;
    else if (value.isCallable())
        run.result = Result::Function;
    else if (value.isObject())
        run.result = Result::Object;
    else
        run.result = Result::Other;
    if (run.result == Result::Raised || run.result == Result::Text || run.result == Result::Other)
        run.text = value.toString();
}
