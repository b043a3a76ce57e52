// For the MinGW check only: every name of our Win32 layer against the real
// Windows headers, and the Notepad++ records in their 64-bit Windows layout.

#include "NotepadPlusPlus.h"
#include "QuenfoldWin32.h"
#include "ScintillaMessages.h"
#include "Win32List.h"

#include <cstddef>
#include <type_traits>

#ifndef _WIN32
#error "only for the Windows headers"
#endif

// The list macro hands its entries to this check, so a mismatch stops the build with the
// function's name in the message. The comparison is exact: a parameter type that merely has the
// same size still fails.
#define QUENFOLD_CHECK_FUNCTION(result, name, parameters)                                          \
    static_assert(std::is_same_v<decltype(&name), result(WINAPI *) parameters>,                    \
        #name " is declared otherwise in the Windows headers");
QUENFOLD_WIN32_FUNCTIONS(QUENFOLD_CHECK_FUNCTION)

#define QUENFOLD_CHECK_CONSTANT(type, name, value)                                                 \
    static_assert(static_cast<type>(name) == static_cast<type>(value),                             \
        #name " has another value in the Windows headers");
QUENFOLD_WIN32_CONSTANTS(QUENFOLD_CHECK_CONSTANT)

static_assert(MAX_PATH == 260 && TRUE == 1 && FALSE == 0);
static_assert(
    std::is_same_v<WPARAM,
        UINT_PTR> && std::is_same_v<LPARAM, LONG_PTR> && std::is_same_v<LRESULT, LONG_PTR>);
static_assert(std::is_same_v<BOOL, int> && std::is_same_v<UINT, unsigned int> && sizeof(DWORD) == 4
    && std::is_same_v<WCHAR, wchar_t>);

// The offsets below follow from two-byte characters and 64-bit alignment. 64 characters fill bytes
// 0 to 127, the function pointer 128 to 135 and the id 136 to 139. After the one-byte flag at 140,
// padding brings the next pointer to 144, and 144 + 8 = 152.
static_assert(sizeof(WCHAR) == 2);
static_assert(offsetof(FuncItem, _itemName) == 0);
static_assert(offsetof(FuncItem, _pFunc) == 128);
static_assert(offsetof(FuncItem, _cmdID) == 136);
static_assert(offsetof(FuncItem, _init2Check) == 140);
static_assert(offsetof(FuncItem, _pShKey) == 144);
static_assert(sizeof(FuncItem) == 152);
static_assert(sizeof(ShortcutKey) == 4 && offsetof(ShortcutKey, _key) == 3);
static_assert(sizeof(NppData) == 24);
static_assert(NPPM_GETPLUGINSCONFIGDIR == 2070);
