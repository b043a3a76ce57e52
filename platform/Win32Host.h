#pragma once

// What a host needs of our Win32 layer beyond the Win32 names: windows whose
// messages a handler answers (where Windows would have a window procedure),
// word of check mark changes, and why a library failed to load.

#include "Win32Subset.h"

#include <functional>
#include <string>

namespace QuenfoldWin32 {

using MessageHandler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

// A new window handle; SendMessageW to it calls handler on the caller's thread.
QUENFOLD_WIN32_API HWND createWindowHandle(MessageHandler handler);
QUENFOLD_WIN32_API void destroyWindowHandle(HWND window);

// Called after CheckMenuItem set or cleared an entry of menu or of one of its
// submenus.
using MenuCheckObserver = std::function<void(UINT commandId, bool checked)>;
QUENFOLD_WIN32_API void setMenuCheckObserver(HMENU menu, MenuCheckObserver observer);

// The loader's reason for the last LoadLibraryW that returned null.
QUENFOLD_WIN32_API std::string lastLoadError();

} // namespace QuenfoldWin32
