#pragma once

#include <QString>
#include <QVariantMap>

#include <atomic>

// One run of a JavaScript indenter: what it is given and what it came to. The
// engine lives in a library of its own (quenfold_javascript), loaded at the
// first run, so that an editor start does not pay for QtQml; this record is all
// that crosses between them.
struct JavaScriptRun {
    enum class Result {
        Text, // a string or a number: text holds it
        Function,
        Object,
        Other, // undefined, null, a boolean: text holds its string form
        Raised, // an exception the script did not catch: text holds it
        Interrupted, // stopped at the time limit
        Cancelled, // stopped on request
    };
    Result result = Result::Other;
    QString text;

    QString script;
    // Where the script was read from; a module's imports are found beside it.
    QString scriptPath;
    // The global "unformattedCode".
    QString input;
    // The plain object "indenterParameters".
    QVariantMap parameters;
    int timeLimitMs = 10000;
    // Set from another thread to stop the script; may be null.
    const std::atomic<bool> *cancelled = nullptr;
};

// The one function the library exports, unmangled, found by name.
inline constexpr char runJavaScriptSymbol[] = "quenfoldRunJavaScript";
using RunJavaScriptFunction = void (*)(JavaScriptRun &run);

namespace JavaScriptLibrary {

// The library's file name in the folder it is looked for in.
QString fileName();

// Runs RUN's script in a fresh engine and sets its result. False, with ERROR
// set, when the library cannot be loaded.
bool run(JavaScriptRun &run, QString &error);

} // namespace JavaScriptLibrary
