/*
 * Wraps the system calls twice, once for Windows and once for the other platforms, behind the same
 * functions. Lookups report failure through an empty or null result. A ProcessTree goes with one
 * process: prepare has to come before the start, adopt after it because it needs the process id,
 * and end relies on what adopt stored.
 */
#include "Native.h"

#include <QDir>
#include <QProcess>

#ifdef _WIN32
#include <string>

#include <windows.h>
#else
#include <QLibrary>

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>
#endif

#ifdef _WIN32

QString Native::moduleFilePath(const void *address)
{
    HMODULE module = nullptr;
    // The flags look the module up by an address inside it and leave its reference count alone, so
    // the handle must not be freed here.
    if (!GetModuleHandleExW(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            reinterpret_cast<LPCWSTR>(address), &module))
        return QString();
    WCHAR path[32768];
    const DWORD length = GetModuleFileNameW(module, path, 32768);
    // A path too long for the buffer is cut and reported with the full buffer size, so that length
    // counts as failure.
    if (length == 0 || length >= 32768)
        return QString();
    return QString::fromWCharArray(path, static_cast<int>(length));
}

void *Native::libraryFunction(const QString &path, const char *name, QString &error)
{
    // Notepad++ narrows the DLL search to its own folders; what the library
    // needs lies beside it, so that folder is searched as well.
    const HMODULE module
        = LoadLibraryExW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()), nullptr,
            LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!module) {
        error = QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(path), qt_error_string(static_cast<int>(GetLastError())));
        return nullptr;
    }
    // The module handle is not released, because the returned address is valid only while the
    // library stays loaded.
    void *function = reinterpret_cast<void *>(GetProcAddress(module, name));
    if (!function)
        error = QStringLiteral("%1: %2").arg(
            QDir::toNativeSeparators(path), qt_error_string(static_cast<int>(GetLastError())));
    return function;
}

bool Native::fitsAnsiCodePage(const QString &text)
{
    // This has to come first: for UTF-8 the conversion below does not accept a pointer for the
    // used-default flag and would fail.
    if (GetACP() == CP_UTF8)
        return true;
    const std::wstring wide = text.toStdWString();
    BOOL usedDefault = FALSE;
    // Only the length is asked for, nothing is written. Best fit is off, so a letter that would
    // merely be replaced by a similar one counts as missing.
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(),
        int(wide.size()), nullptr, 0, nullptr, &usedDefault);
    return length > 0 && !usedDefault;
}

QString Native::shortPath(const QString &path)
{
    const std::wstring wide = QDir::toNativeSeparators(path).toStdWString();
    const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (size == 0)
        return QString();
    std::wstring shortForm(size, L'\0');
    const DWORD length = GetShortPathNameW(wide.c_str(), shortForm.data(), size);
    // The first call's size includes the closing null, the second call's length does not: 12 and
    // then 11 for the same path. A length not below the size means the result did not fit.
    if (length == 0 || length >= size)
        return QString();
    shortForm.resize(length);
    return QString::fromStdWString(shortForm);
}

Native::ProcessTree::ProcessTree() : job(CreateJobObjectW(nullptr, nullptr)) { }

Native::ProcessTree::~ProcessTree()
{
    // The job has no kill-on-close limit, so closing its handle does not end processes still in
    // it.
    if (job)
        CloseHandle(static_cast<HANDLE>(job));
}

void Native::ProcessTree::prepare(QProcess &process)
{
    process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments *arguments) { arguments->flags |= CREATE_NO_WINDOW; });
}

void Native::ProcessTree::adopt(QProcess &process)
{
    if (!job)
        return;
    // These two rights are the ones that assigning a process to a job requires.
    const HANDLE handle = OpenProcess(
        PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, static_cast<DWORD>(process.processId()));
    if (handle) {
        // If opening or assigning fails, adopted stays false and end falls back to killing the one
        // process.
        adopted = AssignProcessToJobObject(static_cast<HANDLE>(job), handle);
        CloseHandle(handle);
    }
}

void Native::ProcessTree::end(QProcess &process)
{
    if (!adopted || !TerminateJobObject(static_cast<HANDLE>(job), 1))
        process.kill();
}

#else

QString Native::moduleFilePath(const void *address)
{
    Dl_info info {};
    if (dladdr(address, &info) == 0 || !info.dli_fname)
        return QString();
    return QString::fromLocal8Bit(info.dli_fname);
}

void *Native::libraryFunction(const QString &path, const char *name, QString &error)
{
    // QLibrary's destructor does not unload the library, so the function outlives this local
    // object.
    QLibrary library(path);
    void *function = nullptr;
    if (library.load())
        function = reinterpret_cast<void *>(library.resolve(name));
    if (!function)
        error = library.errorString();
    return function;
}

bool Native::fitsAnsiCodePage(const QString &)
{
    return true;
}

QString Native::shortPath(const QString &)
{
    return QString();
}

Native::ProcessTree::ProcessTree() = default;

Native::ProcessTree::~ProcessTree() = default;

void Native::ProcessTree::prepare(QProcess &process)
{
    // Runs in the child before the program does, making its process id the group id that its own
    // children inherit.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void Native::ProcessTree::adopt(QProcess &process)
{
    leader = process.processId();
}

void Native::ProcessTree::end(QProcess &process)
{
    // A negative id signals the whole group. The check matters because an id of 0 would address
    // the caller's own group.
    if (leader > 0)
        ::kill(-pid_t(leader), SIGKILL);
    process.kill();
}

#endif
