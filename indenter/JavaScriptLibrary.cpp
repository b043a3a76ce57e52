#include "JavaScriptRun.h"

#include "ModuleFolder.h"
#include "Native.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

namespace {

RunJavaScriptFunction load(const QString &path, QString &error)
{
    // QtQml and what it needs lie beside the engine library.
    return reinterpret_cast<RunJavaScriptFunction>(
        Native::libraryFunction(path, runJavaScriptSymbol, error));
}

} // namespace

QString JavaScriptLibrary::fileName()
{
#ifdef _WIN32
    return QStringLiteral("quenfold_javascript.dll");
#else
    return QStringLiteral("quenfold_javascript.so");
#endif
}

namespace {

// Loaded once and never unloaded: QtQml keeps state for the whole process.
// A library that failed to load is tried again at the next run.
RunJavaScriptFunction loadedFunction(QString &error)
{
    static QMutex mutex;
    static RunJavaScriptFunction function = nullptr;
    QMutexLocker lock(&mutex);
    if (!function) {
        const QString folder = moduleFolder();
        const QString path
            = QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
                  .filePath(JavaScriptLibrary::fileName());
        function = load(path, error);
    }
    return function;
}

} // namespace

bool JavaScriptLibrary::load(QString &error)
{
    return loadedFunction(error) != nullptr;
}

bool JavaScriptLibrary::run(JavaScriptRun &run, QString &error)
{
    const RunJavaScriptFunction function = loadedFunction(error);
    if (!function)
        return false;
    function(run);
    return true;
}
