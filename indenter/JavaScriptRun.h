#pragma once

#include <QString>
#include <QVariantMap>

// What one run of a JavaScript indenter came to. The engine lives in a library
// of its own (quenfold_javascript), loaded at the first run, so that an editor
// start does not pay for QtQml; this record is all that crosses between them.
struct JavaScriptRun {
    enum class Result {
        Text, // a string or a number: text holds it
        Function,
        Object,
        Other, // undefined, null, a boolean: text holds its string form
        Raised, // an exception the script did not catch: text holds it
        Interrupted, // stopped after the time limit
    };
    Result result = Result::Other;
    QString text;
};

// The one function the library exports, unmangled, found by name.
inline constexpr char runJavaScriptSymbol[] = "quenfoldRunJavaScript";
using RunJavaScriptFunction = void (*)(const QString &script, const QString &scriptPath,
    const QString &input, const QVariantMap &parameters, JavaScriptRun &run);

namespace JavaScriptLibrary {

// The library's file name in the folder it is looked for in.
QString fileName();

// Runs SCRIPT (read from SCRIPTPATH) in a fresh engine with INPUT as the global
// "unformattedCode" and PARAMETERS as the plain object "indenterParameters".
// False, with ERROR set, when the library cannot be loaded.
bool run(const QString &script, const QString &scriptPath, const QString &input,
    const QVariantMap &parameters, JavaScriptRun &run, QString &error);

} // namespace JavaScriptLibrary
