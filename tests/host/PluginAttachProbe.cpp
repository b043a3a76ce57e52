// Loads the plugin into a process that is no Qt program, the way Notepad++
// loads it, and prints what it observes:
//   quenfold_attach_probe PLUGIN CONFIG_DIRECTORY
// The plugin has to make its own application object at attach, and detach has
// to take it down again. The indenters directory is the probe's own tree.

#include "FakeScintilla.h"
#include "NotepadPlusPlus.h"
#include "Win32Host.h"

#include <dlfcn.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char qtCore[] = "libQt6Core.so.6";

bool qtLoaded()
{
    // RTLD_NOLOAD finds a library that is already in the process, so asking does not load Qt
    // itself. A hit still adds a reference, which dlclose gives back.
    void *core = ::dlopen(qtCore, RTLD_NOW | RTLD_NOLOAD);
    if (core)
        ::dlclose(core);
    return core != nullptr;
}

// QCoreApplication::instance(), read without linking Qt.
bool applicationObjectExists()
{
    void *core = ::dlopen(qtCore, RTLD_NOW | RTLD_NOLOAD);
    if (!core)
        return false;
    // dlsym gives the address of the static pointer, not its value, hence the two tests: the
    // symbol exists, and the pointer is set.
    auto *self = static_cast<void **>(::dlsym(core, "_ZN16QCoreApplication4selfE"));
    const bool exists = self && *self;
    ::dlclose(core);
    return exists;
}

std::wstring widen(const char *text)
{
    // The first call counts the wide characters, the second fills them in. The text must be valid
    // in the current locale.
    std::wstring result(std::mbstowcs(nullptr, text, 0), L'\0');
    std::mbstowcs(result.data(), text, result.size());
    return result;
}

template <typename Function> Function resolve(HMODULE module, const char *name)
{
    // A missing export stays null through both casts, which main tests.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PLUGIN CONFIG_DIRECTORY\n", argv[0]);
        return 2;
    }
    // widen decodes by this locale; without the call, the C locale would apply and paths beyond
    // ASCII could fail.
    std::setlocale(LC_CTYPE, "");
    const std::wstring pluginPath = widen(argv[1]);
    const std::wstring configDirectory = widen(argv[2]);

    std::printf("qt loaded before attach: %s\n", qtLoaded() ? "yes" : "no");

    HWND npp = QuenfoldWin32::createWindowHandle([&](UINT message, WPARAM wParam, LPARAM lParam) {
        // wParam is the buffer's size in characters with the terminator: a path of 10 needs 11.
        if (message != NPPM_GETPLUGINSCONFIGDIR || configDirectory.size() + 1 > wParam)
            return LRESULT(FALSE);
        configDirectory.copy(reinterpret_cast<WCHAR *>(lParam), configDirectory.size());
        // wstring::copy writes no terminator.
        reinterpret_cast<WCHAR *>(lParam)[configDirectory.size()] = L'\0';
        return LRESULT(TRUE);
    });
    FakeScintilla mainView;
    FakeScintilla secondView;

    HMODULE plugin = LoadLibraryW(pluginPath.c_str());
    if (!plugin) {
        std::printf("load failed: %s\n", QuenfoldWin32::lastLoadError().c_str());
        return 1;
    }
    std::printf("application object after attach: %s\n", applicationObjectExists() ? "yes" : "no");

    auto setInfo = resolve<PluginSetInfo>(plugin, "setInfo");
    auto getFuncsArray = resolve<PluginGetFuncsArray>(plugin, "getFuncsArray");
    if (!setInfo || !getFuncsArray) {
        std::printf("exports missing\n");
        return 1;
    }
    setInfo(NppData { npp, mainView.handle(), secondView.handle() });
    int count = 0;
    FuncItem *items = getFuncsArray(&count);
    HMENU menu = CreateMenu();
    for (int i = 0; i < count; ++i) {
        // The plugin learns its command id through this field, and the menu entry must carry the
        // same one; item 0 gets 201.
        items[i]._cmdID = 201 + i;
        AppendMenuW(menu, MF_STRING, UINT_PTR(201 + i), items[i]._itemName);
    }
    SetMenu(npp, menu);

    mainView.document = "int x;\n";
    items[1]._pFunc();
    std::printf("formatted: %s", mainView.document.c_str());

    // Runs the first command, whose effect is read back from the check mark of entry 201.
    items[0]._pFunc();
    std::printf("window check mark: %s\n",
        GetMenuState(menu, 201, MF_BYCOMMAND) & MF_CHECKED ? "set" : "clear");

    // Unloaded while the menu and the windows still exist, so whatever detach does with them finds
    // them alive.
    FreeLibrary(plugin);
    std::printf("application object after detach: %s\n", applicationObjectExists() ? "yes" : "no");
    DestroyMenu(menu);
    QuenfoldWin32::destroyWindowHandle(npp);
    // Says that all steps ran; the findings themselves are in the printed lines.
    return 0;
}
