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

bool JavaScriptLibrary::run(JavaScriptRun &run, QString &error)
{
    // Loaded once and never unloaded: QtQml keeps state for the whole process.
    // A library that failed to load is tried again at the next run.
    static QMutex mutex;
    static RunJavaScriptFunction function = nullptr;
    {
        QMutexLocker lock(&mutex);
        if (!function) {
            const QString folder = moduleFolder();
            const QString path
                = QDir(folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder)
                      .filePath(fileName());
            function = load(path, error);
            if (!function)
                return false;
        }
    }
    function(run);
    return true;
}
