#include "EditorCommands.h"
#include "ExportGuard.h"
#include "ParameterWindow.h"
#include "PluginExports.h"
#include "PluginPaths.h"
#include "PluginState.h"

#include <array>
#include <optional>
#include <string>

namespace {

const WCHAR pluginName[] = L"&Quenfold";
const WCHAR pluginIniSection[] = L"Quenfold";
const WCHAR value1Key[] = L"Value1";
const WCHAR value2Key[] = L"Value2";
// Read only: the time limit of an indenter whose definition sets none.
const WCHAR runTimeLimitKey[] = L"RunTimeLimitSeconds";
// The window's "Format on save", off unless set.
const WCHAR formatOnSaveKey[] = L"FormatOnSave";
// The parameter window's last place and size, beside the host's own two values.
const WCHAR windowLeftKey[] = L"WindowLeft";
const WCHAR windowTopKey[] = L"WindowTop";
const WCHAR windowWidthKey[] = L"WindowWidth";
const WCHAR windowHeightKey[] = L"WindowHeight";
// Read only: 0 keeps every JavaScript indenter in the plugin's own engine.
const WCHAR javaScriptNodeKey[] = L"JavaScriptNode";

void setItemName(FuncItem &item, const WCHAR *name)
{
    int i = 0;
    for (; name[i] && i < funcItemNameLength - 1; ++i)
        item._itemName[i] = name[i];
    item._itemName[i] = L'\0';
}

void fillCommandTable()
{
    PluginState &plugin = pluginState();
    plugin.showParameterSettingsKey = new ShortcutKey { true, true, true, 'T' };
    plugin.indentTextKey = new ShortcutKey { true, true, true, 'J' };

    struct Command {
        const WCHAR *name;
        PFUNCPLUGINCMD function;
        ShortcutKey *shortcut;
    };
    const Command commands[commandCount] = {
        { L"&Show Parameter Settings", &ExportGuard::guardedCommand<&showParameterSettings>,
            plugin.showParameterSettingsKey },
        { L"&Indent text", &ExportGuard::guardedCommand<&indentText>, plugin.indentTextKey },
        { L"&Enable Text Auto Update", &ExportGuard::guardedCommand<&enableTextAutoUpdate>,
            nullptr },
        { L"Indent &modified lines", &ExportGuard::guardedCommand<&indentModifiedLines>, nullptr },
    };
    for (int i = 0; i < commandCount; ++i) {
        FuncItem &item = plugin.funcItem[i];
        setItemName(item, commands[i].name);
        item._pFunc = commands[i].function;
        item._pShKey = commands[i].shortcut;
        item._cmdID = 0;
        item._init2Check = false;
    }
}

void releaseShortcuts()
{
    PluginState &plugin = pluginState();
    for (FuncItem &item : plugin.funcItem)
        item._pShKey = nullptr;
    delete plugin.showParameterSettingsKey;
    delete plugin.indentTextKey;
    plugin.showParameterSettingsKey = nullptr;
    plugin.indentTextKey = nullptr;
}

// Each key as the INI file held it when this instance read it. A key is written
// only when its value differs: another instance may have stored its own since,
// and an instance that changed nothing must not write its stale copy over it.
std::array<std::optional<int>, 7> iniValuesAtStart;
constexpr std::array<const WCHAR *, 7> iniKeys = { value1Key, value2Key, windowLeftKey,
    windowTopKey, windowWidthKey, windowHeightKey, formatOnSaveKey };

void readIniValues()
{
    const PluginState &plugin = pluginState();
    for (std::size_t i = 0; i < iniKeys.size(); ++i) {
        // A missing key answers each default; a present one its value both times.
        const auto read = [&](int fallback) {
            return static_cast<int>(GetPrivateProfileIntW(
                pluginIniSection, iniKeys[i], fallback, plugin.pluginIniPath));
        };
        const int value = read(0);
        iniValuesAtStart[i] = value == read(1) ? std::optional<int>(value) : std::nullopt;
    }
}

void writePluginIni()
{
    const PluginState &plugin = pluginState();
    if (!plugin.pluginIniPath[0])
        return;
    std::array<std::optional<int>, 7> values { plugin.value1, plugin.value2 };
    // Off is the default: it is written only over a stored "on".
    if (ParameterWindow::formatOnSave() || iniValuesAtStart[6])
        values[6] = ParameterWindow::formatOnSave() ? 1 : 0;
    // Only a window that was shown (now or in an earlier run) has a place to keep.
    const ParameterWindow::WindowGeometry geometry = ParameterWindow::lastGeometry();
    if (geometry.width > 0 && geometry.height > 0) {
        values[2] = geometry.left;
        values[3] = geometry.top;
        values[4] = geometry.width;
        values[5] = geometry.height;
    }
    for (std::size_t i = 0; i < iniKeys.size(); ++i) {
        if (!values[i])
            continue;
        if (values[i] != iniValuesAtStart[i])
            WritePrivateProfileStringW(pluginIniSection, iniKeys[i],
                std::to_wstring(*values[i]).c_str(), plugin.pluginIniPath);
    }
}

void readWindowGeometry()
{
    const PluginState &plugin = pluginState();
    const auto read = [&plugin](const WCHAR *key) {
        return static_cast<int>(
            GetPrivateProfileIntW(pluginIniSection, key, 0, plugin.pluginIniPath));
    };
    ParameterWindow::setStoredGeometry(
        { read(windowLeftKey), read(windowTopKey), read(windowWidthKey), read(windowHeightKey) });
}

// On Windows the entry point runs under the loader lock, where Qt must not load
// its platform plugin nor start COM; Qt starts at the host's first real call then.
void startQt()
{
    if (ParameterWindow::exists())
        return;
    ParameterWindow::attach(&ExportGuard::guardedCommand<&showParameterSettings>);
}

// The window stores its indenter's parameters when it goes; the plugin INI file
// follows. Run at the host's shutdown notice or, failing that, at detach.
bool stopped = false;
void stopQt()
{
    if (stopped)
        return;
    stopped = true;
    ParameterWindow::destroyWindow();
    writePluginIni();
    // Last, after everything of Qt that the plugin made is gone.
    ParameterWindow::releaseApplication();
}

} // namespace

extern "C" {

BOOL APIENTRY DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    ExportGuard::guarded("DllMain", [reason] {
        switch (reason) {
        case DLL_PROCESS_ATTACH:
            stopped = false;
#ifndef _WIN32
            startQt();
#endif
            fillCommandTable();
            break;
        case DLL_PROCESS_DETACH:
            releaseShortcuts();
            stopQt();
            break;
        default:
            break;
        }
    });
    return TRUE;
}

namespace {

// An older host answers both messages with 0: its window stays light.
void followHostDarkMode()
{
    const HWND npp = pluginState().nppData._nppHandle;
    NppDarkModeColors colors {};
    const bool dark = SendMessageW(npp, NPPM_ISDARKMODEENABLED, 0, 0) != 0
        && SendMessageW(
               npp, NPPM_GETDARKMODECOLORS, sizeof colors, reinterpret_cast<LPARAM>(&colors))
            != 0;
    ParameterWindow::setDarkMode(dark ? &colors : nullptr);
}

} // namespace

namespace {

void takeInfo(NppData notepadPlusData)
{
    PluginState &plugin = pluginState();
    plugin.nppData = notepadPlusData;
    startQt();
    ParameterWindow::setHostWindow(plugin.nppData._nppHandle);
    followHostDarkMode();
#ifndef _WIN32
    // Our host says nothing when it is ready; its window is Qt's, and Qt's dialog
    // goes in front of it.
    ParameterWindow::showStartReports();
#endif
    for (WCHAR &c : plugin.pluginConfigDirectory)
        c = L'\0';
    plugin.pluginIniPath[0] = L'\0';
    iniValuesAtStart = {};
    plugin.value1 = pluginIniDefaultValue;
    plugin.value2 = pluginIniDefaultValue;

    SendMessageW(plugin.nppData._nppHandle, NPPM_GETPLUGINSCONFIGDIR, MAX_PATH,
        reinterpret_cast<LPARAM>(plugin.pluginConfigDirectory));
    if (!composePluginIniPath(
            plugin.pluginConfigDirectory, MAX_PATH, plugin.pluginIniPath, MAX_PATH))
        return;

    if (!PathFileExistsW(plugin.pluginConfigDirectory))
        CreateDirectoryW(plugin.pluginConfigDirectory, nullptr);
    if (!PathFileExistsW(plugin.pluginIniPath)) {
        HANDLE file = CreateFileW(plugin.pluginIniPath, GENERIC_READ | GENERIC_WRITE,
            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
            nullptr);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
    plugin.value1 = static_cast<int>(GetPrivateProfileIntW(
        pluginIniSection, value1Key, pluginIniDefaultValue, plugin.pluginIniPath));
    plugin.value2 = static_cast<int>(GetPrivateProfileIntW(
        pluginIniSection, value2Key, pluginIniDefaultValue, plugin.pluginIniPath));
    readWindowGeometry();
    ParameterWindow::setJavaScriptNodeAllowed(
        GetPrivateProfileIntW(pluginIniSection, javaScriptNodeKey, 1, plugin.pluginIniPath) != 0);
    readIniValues();
    ParameterWindow::setDefaultTimeLimit(
        static_cast<int>(GetPrivateProfileIntW(pluginIniSection, runTimeLimitKey,
            ParameterWindow::builtInTimeLimitSeconds, plugin.pluginIniPath)),
        plugin.pluginIniPath);
    ParameterWindow::setFormatOnSave(
        GetPrivateProfileIntW(pluginIniSection, formatOnSaveKey, 0, plugin.pluginIniPath) != 0);
}

void takeNotification(SCNotification *notification)
{
    const auto *header = reinterpret_cast<const NppNotifyHeader *>(notification);
    switch (header->code) {
    case NPPN_READY:
        // Notepad++'s window is up now: a report of the start stands in front of it.
        ParameterWindow::showStartReports();
        break;
    case NPPN_SHUTDOWN:
        stopQt();
        break;
    case NPPN_DARKMODECHANGED:
        followHostDarkMode();
        break;
    case NPPN_FILEBEFORECLOSE:
        documentClosing(header->idFrom);
        break;
    case NPPN_BUFFERACTIVATED:
        documentActivated(header->idFrom);
        break;
    case NPPN_FILEBEFORESAVE:
        formatBeforeSave(header->idFrom);
        break;
    default:
        break;
    }
}

} // namespace

void setInfo(NppData notepadPlusData)
{
    ExportGuard::guarded("setInfo", [&] { takeInfo(notepadPlusData); });
}

const WCHAR *getName()
{
    return pluginName;
}

FuncItem *getFuncsArray(int *count)
{
    if (count)
        *count = commandCount;
    return pluginState().funcItem;
}

void beNotified(SCNotification *notification)
{
    if (notification)
        ExportGuard::guarded("beNotified", [notification] { takeNotification(notification); });
}

LRESULT messageProc(UINT, WPARAM, LPARAM)
{
    return TRUE;
}

BOOL isUnicode()
{
    return TRUE;
}

} // extern "C"
