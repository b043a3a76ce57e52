// The JavaScript engine's side of a run: the only code that links QtQml.

#include "JavaScriptRun.h"

#include <QJSEngine>
#include <QJSValue>
#include <QRegularExpression>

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

QUENFOLD_JAVASCRIPT_EXPORT void quenfoldRunJavaScript(const QString &script,
    const QString &scriptPath, const QString &input, const QVariantMap &parameters,
    JavaScriptRun &run)
{
    static_assert(std::is_same_v<decltype(&quenfoldRunJavaScript), RunJavaScriptFunction>);
    QJSEngine engine;
    engine.globalObject().setProperty(QStringLiteral("unformattedCode"), QJSValue(input));
    engine.globalObject().setProperty(
        QStringLiteral("indenterParameters"), engine.toScriptValue(parameters));

    ScriptWatchdog watchdog(engine);
    const auto [value, raised] = evaluateScript(engine, script, scriptPath);
    const bool interrupted = watchdog.stop();

    using Result = JavaScriptRun::Result;
    if (interrupted && (raised || value.isError()))
        run = { Result::Interrupted, QString() };
    else if (raised)
        run = { Result::Raised, value.toString() };
    else if (value.isString() || value.isNumber())
        run = { Result::Text, value.toString() };
    else if (value.isCallable())
        run = { Result::Function, QString() };
    else if (value.isObject())
        run = { Result::Object, QString() };
    else
        run = { Result::Other, value.toString() };
}
