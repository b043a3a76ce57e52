/*
 * Hands out window handles and passes messages to the handler registered with each.
 * createWindowHandle adds a record to a shared table, the Win32 calls look it up under one mutex,
 * and destroyWindowHandle removes it, after which a message to that handle answers 0. The
 * conversions from wide text to UTF-8 and from Windows paths to local ones are here too.
 */
#include "Win32Host.h"
#include "Win32Internal.h"

#include <map>
#include <mutex>

namespace {

struct WindowRecord {
    QuenfoldWin32::MessageHandler handler;
    HMENU menu = nullptr;
};

std::mutex windowsMutex;
std::map<HWND, WindowRecord> windows;
UINT_PTR nextWindowNumber = 1;

} // namespace

HWND QuenfoldWin32::createWindowHandle(MessageHandler handler)
{
    std::lock_guard lock(windowsMutex);
    // Distinct, never null, and never a valid address of ours.
    const auto window = reinterpret_cast<HWND>(0x10000 + 16 * nextWindowNumber++);
    windows[window].handler = std::move(handler);
    return window;
}

void QuenfoldWin32::destroyWindowHandle(HWND window)
{
    std::lock_guard lock(windowsMutex);
    windows.erase(window);
}

std::string QuenfoldWin32::toUtf8(const WCHAR *text)
{
    std::string result;
    if (!text)
        return result;
    for (; *text; ++text) {
        auto code = static_cast<std::uint32_t>(*text);
        // Surrogates and values past U+10FFFF have no UTF-8 form. The unsigned cast turns a
        // negative wchar_t into a large value, which is caught here as well.
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            code = 0xFFFD;
        if (code < 0x80) {
            result += static_cast<char>(code);
        } else if (code < 0x800) {
            result += static_cast<char>(0xC0 | (code >> 6));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // U+20AC splits into 2, 2 and 0x2C, which gives the bytes E2 82 AC.
            result += static_cast<char>(0xE0 | (code >> 12));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            result += static_cast<char>(0xF0 | (code >> 18));
            result += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return result;
}

std::string QuenfoldWin32::localPath(LPCWSTR path)
{
    std::string result = toUtf8(path);
    for (char &c : result) {
        // In UTF-8 the byte of a backslash does not occur inside a longer sequence, so no other
        // character is damaged.
        if (c == '\\')
            c = '/';
    }
    return result;
}

extern "C" {

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    QuenfoldWin32::MessageHandler handler;
    {
        std::lock_guard lock(windowsMutex);
        const auto found = windows.find(hWnd);
        if (found == windows.end())
            return 0;
        // Copied, so that the handler can still run when its window is destroyed meanwhile.
        handler = found->second.handler;
    }
    // Outside the lock: a handler may send messages of its own.
    return handler ? handler(Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu)
{
    std::lock_guard lock(windowsMutex);
    const auto found = windows.find(hWnd);
    if (found == windows.end())
        return FALSE;
    // Only the handle is stored: it is not looked up among the menus, and destroying the window
    // does not destroy the menu.
    found->second.menu = hMenu;
    return TRUE;
}

HMENU WINAPI GetMenu(HWND hWnd)
{
    std::lock_guard lock(windowsMutex);
    const auto found = windows.find(hWnd);
    return found == windows.end() ? nullptr : found->second.menu;
}

} // extern "C"
