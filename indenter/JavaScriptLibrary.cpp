#include "JavaScriptRun.h"

#include "ModuleFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

#ifdef _WIN32
#include <windows.h>
#else
#include <QLibrary>
#endif

namespace {

RunJavaScriptFunction load(const QString &path, QString &error)
{
#ifdef _WIN32
    // Notepad++ narrows the DLL search to its own folders; QtQml and what it
    // needs lie beside the engine library, so that folder is searched as well.
    const HMODULE module
        = LoadLibraryExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), nullptr,
            LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!module) {
        error = QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(path), qt_error_string(static_cast<int>(GetLastError())));
        return nullptr;
    }
    const auto function = reinterpret_cast<RunJavaScriptFunction>(
        reinterpret_cast<void *>(GetProcAddress(module, runJavaScriptSymbol)));
    if (!function)
        error = QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(path), qt_error_string(static_cast<int>(GetLastError())));
    return function;
#else
    QLibrary library(path);
    RunJavaScriptFunction function = nullptr;
    if (library.load())
        function = reinterpret_cast<RunJavaScriptFunction>(library.resolve(runJavaScriptSymbol));
    if (!function)
        error = library.errorString();
    return function;
#endif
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

bool JavaScriptLibrary::run(const QString &script, const QString &scriptPath, const QString &input,
    JavaScriptRun &run, QString &error)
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
    function(script, scriptPath, input, run);
    return true;
}
