/*
 * Puts the Win32 library calls on top of dlopen, dlsym and dlclose, with the dlopen handle serving
 * as the HMODULE. LoadLibraryW and FreeLibrary share a table that counts references per handle,
 * which decides when DllMain is called. A failed load leaves its reason in a per-thread text that
 * lastLoadError hands out.
 */
#include "NotepadPlusPlus.h"
#include "Win32Host.h"
#include "Win32Internal.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

// Plays the Windows loader: the entry point DllMain hears of process attach
// when a library is first loaded and of process detach before it goes, both
// under one loader lock.

namespace {

struct ModuleRecord {
    int references = 0;
    PluginDllMain entryPoint = nullptr;
};

// Recursive, because DllMain runs with the lock held and may itself load or free a library on the
// same thread.
std::recursive_mutex loaderLock;
std::map<HMODULE, ModuleRecord> modules;
thread_local std::string loadError;

PluginDllMain entryPointOf(void *library)
{
    // A library without DllMain gives null here and is loaded without any notice.
    void *symbol = ::dlsym(library, "DllMain");
    return reinterpret_cast<PluginDllMain>(symbol);
}

} // namespace

std::string QuenfoldWin32::lastLoadError()
{
    return loadError;
}

extern "C" {

HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName)
{
    loadError.clear();
    if (!lpLibFileName || !*lpLibFileName) {
        loadError = "no library name";
        return nullptr;
    }
    std::lock_guard lock(loaderLock);
    void *library
        = ::dlopen(QuenfoldWin32::localPath(lpLibFileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *reason = ::dlerror();
        loadError = reason ? reason : "the library could not be loaded";
        return nullptr;
    }
    const auto module = static_cast<HMODULE>(library);
    // dlopen answers the same handle for a library that is already open, so a repeated load finds
    // its record and only raises the count.
    ModuleRecord &record = modules[module];
    if (record.references++ > 0)
        return module;

    record.entryPoint = entryPointOf(library);
    if (record.entryPoint && !record.entryPoint(module, DLL_PROCESS_ATTACH, nullptr)) {
        // A refused attach is undone as Windows does: detach, then unload.
        record.entryPoint(module, DLL_PROCESS_DETACH, nullptr);
        modules.erase(module);
        ::dlclose(library);
        loadError = "DllMain refused the process attach";
        return nullptr;
    }
    return module;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    if (!hModule || !lpProcName)
        return nullptr;
    return reinterpret_cast<FARPROC>(::dlsym(hModule, lpProcName));
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule)
{
    std::lock_guard lock(loaderLock);
    const auto found = modules.find(hLibModule);
    if (found == modules.end())
        return FALSE;
    if (--found->second.references == 0) {
        // Detach has to come before dlclose, while the code of DllMain is still mapped.
        if (found->second.entryPoint)
            found->second.entryPoint(hLibModule, DLL_PROCESS_DETACH, nullptr);
        modules.erase(found);
    }
    // Each successful load took a dlopen reference of its own, so one is given back even while the
    // count stays above zero.
    return ::dlclose(hLibModule) == 0 ? TRUE : FALSE;
}

} // extern "C"
