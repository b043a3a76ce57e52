#pragma once

// Our own form of the Win32 subset, for platforms without Windows. The names,
// values and signatures are those of Windows (see Win32List.h); wide
// characters are the platform's wchar_t.

#include "Win32List.h"

#include <cstdint>

#if defined(QUENFOLD_WIN32_BUILDING)
#define QUENFOLD_WIN32_API __attribute__((visibility("default")))
#else
#define QUENFOLD_WIN32_API
#endif

#define WINAPI
#define APIENTRY
#define CALLBACK

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define MAX_PATH 260

using BOOL = int;
using INT = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
// 0x00BBGGRR, as Windows keeps a colour.
using COLORREF = DWORD;
using UCHAR = unsigned char;
using BYTE = unsigned char;
using WCHAR = wchar_t;
using TCHAR = WCHAR;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using LPCSTR = const char *;
using LPCWSTR = const WCHAR *;
using LPWSTR = WCHAR *;
using LPVOID = void *;
using HANDLE = void *;

struct HWND__;
using HWND = HWND__ *;
struct HMENU__;
using HMENU = HMENU__ *;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__ *;
using HMODULE = HINSTANCE;
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES *;
using FARPROC = INT_PTR(WINAPI *)();

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

#define QUENFOLD_DECLARE_CONSTANT(type, name, value) constexpr type name = value;
QUENFOLD_WIN32_CONSTANTS(QUENFOLD_DECLARE_CONSTANT)
#undef QUENFOLD_DECLARE_CONSTANT

extern "C" {
#define QUENFOLD_DECLARE_FUNCTION(result, name, parameters)                                        \
    QUENFOLD_WIN32_API result WINAPI name parameters;
QUENFOLD_WIN32_FUNCTIONS(QUENFOLD_DECLARE_FUNCTION)
#undef QUENFOLD_DECLARE_FUNCTION
}
