#pragma once

// The Win32 subset the plugin and the host use, as one list: our own layer
// declares it from here, and the MinGW check compares every entry with the
// real Windows headers, so that both agree on names, values and signatures.

// X(result type, name, parameter list)
#define QUENFOLD_WIN32_FUNCTIONS(X)                                                                \
    X(LRESULT, SendMessageW, (HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam))                  \
    X(HMENU, CreateMenu, (void))                                                                   \
    X(BOOL, DestroyMenu, (HMENU hMenu))                                                            \
    X(BOOL, AppendMenuW, (HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem))       \
    X(BOOL, SetMenu, (HWND hWnd, HMENU hMenu))                                                     \
    X(HMENU, GetMenu, (HWND hWnd))                                                                 \
    X(UINT, GetMenuState, (HMENU hMenu, UINT uId, UINT uFlags))                                    \
    X(DWORD, CheckMenuItem, (HMENU hMenu, UINT uIDCheckItem, UINT uCheck))                         \
    X(BOOL, PathFileExistsW, (LPCWSTR pszPath))                                                    \
    X(BOOL, CreateDirectoryW, (LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes))    \
    X(HANDLE, CreateFileW,                                                                         \
        (LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,                             \
            LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,               \
            DWORD dwFlagsAndAttributes, HANDLE hTemplateFile))                                     \
    X(BOOL, CloseHandle, (HANDLE hObject))                                                         \
    X(UINT, GetPrivateProfileIntW,                                                                 \
        (LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName))                  \
    X(DWORD, GetPrivateProfileStringW,                                                             \
        (LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,         \
            DWORD nSize, LPCWSTR lpFileName))                                                      \
    X(BOOL, WritePrivateProfileStringW,                                                            \
        (LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName))              \
    X(HMODULE, LoadLibraryW, (LPCWSTR lpLibFileName))                                              \
    X(FARPROC, GetProcAddress, (HMODULE hModule, LPCSTR lpProcName))                               \
    X(BOOL, FreeLibrary, (HMODULE hLibModule))

// X(type, name, value)
#define QUENFOLD_WIN32_CONSTANTS(X)                                                                \
    X(UINT, WM_USER, 0x0400)                                                                       \
    X(UINT, MF_BYCOMMAND, 0x00000000)                                                              \
    X(UINT, MF_BYPOSITION, 0x00000400)                                                             \
    X(UINT, MF_STRING, 0x00000000)                                                                 \
    X(UINT, MF_UNCHECKED, 0x00000000)                                                              \
    X(UINT, MF_GRAYED, 0x00000001)                                                                 \
    X(UINT, MF_DISABLED, 0x00000002)                                                               \
    X(UINT, MF_CHECKED, 0x00000008)                                                                \
    X(UINT, MF_POPUP, 0x00000010)                                                                  \
    X(UINT, MF_SEPARATOR, 0x00000800)                                                              \
    X(DWORD, GENERIC_READ, 0x80000000)                                                             \
    X(DWORD, GENERIC_WRITE, 0x40000000)                                                            \
    X(DWORD, FILE_SHARE_READ, 0x00000001)                                                          \
    X(DWORD, FILE_SHARE_WRITE, 0x00000002)                                                         \
    X(DWORD, CREATE_NEW, 1)                                                                        \
    X(DWORD, CREATE_ALWAYS, 2)                                                                     \
    X(DWORD, OPEN_EXISTING, 3)                                                                     \
    X(DWORD, OPEN_ALWAYS, 4)                                                                       \
    X(DWORD, TRUNCATE_EXISTING, 5)                                                                 \
    X(DWORD, FILE_ATTRIBUTE_NORMAL, 0x00000080)                                                    \
    X(DWORD, DLL_PROCESS_DETACH, 0)                                                                \
    X(DWORD, DLL_PROCESS_ATTACH, 1)                                                                \
    X(DWORD, DLL_THREAD_ATTACH, 2)                                                                 \
    X(DWORD, DLL_THREAD_DETACH, 3)
