#pragma once

// The records and messages of the Notepad++ plugin interface, in the host's
// published layout. Notepad++ ships them in its own headers, not in the
// system's, so this file serves Windows as well.

#include "QuenfoldWin32.h"

// The handles the host gives a plugin in setInfo.
struct NppData {
    HWND _nppHandle;
    HWND _scintillaMainHandle;
    HWND _scintillaSecondHandle;
};

using PFUNCPLUGINCMD = void (*)();

// A menu shortcut; _key is a virtual-key code ('A'..'Z', '0'..'9', VK_F1..).
struct ShortcutKey {
    bool _isCtrl;
    bool _isAlt;
    bool _isShift;
    UCHAR _key;
};

constexpr int funcItemNameLength = 64;

// One entry of a plugin's command table. The host fills in _cmdID.
struct FuncItem {
    WCHAR _itemName[funcItemNameLength];
    PFUNCPLUGINCMD _pFunc;
    int _cmdID;
    bool _init2Check;
    ShortcutKey *_pShKey;
};

constexpr UINT NPPMSG = WM_USER + 1000;
// lParam: int to receive the view that has the focus, 0 the main one, 1 the second.
constexpr UINT NPPM_GETCURRENTSCINTILLA = NPPMSG + 4;
constexpr int MAIN_VIEW = 0;
constexpr int SUB_VIEW = 1;
// wParam: buffer size in characters; lParam: WCHAR buffer for the host's
// plugin configuration directory.
constexpr UINT NPPM_GETPLUGINSCONFIGDIR = NPPMSG + 46;
// wParam: 0; lParam: int that receives the current document's language, a
// LangType number (0 plain text, 3 C++, 22 Python...).
constexpr UINT NPPM_GETCURRENTLANGTYPE = NPPMSG + 5;
// The host's dark mode (Notepad++ 8.4.1 and later; an older host answers 0).
// NPPM_ISDARKMODEENABLED: no parameters, TRUE while dark mode is on.
constexpr UINT NPPM_ISDARKMODEENABLED = NPPMSG + 107;
// wParam: sizeof(NppDarkModeColors); lParam: NppDarkModeColors to fill.
// TRUE when the host filled it.
constexpr UINT NPPM_GETDARKMODECOLORS = NPPMSG + 108;

// The dark mode's colours in the host's published order, each 0x00BBGGRR.
struct NppDarkModeColors {
    COLORREF background;
    COLORREF softerBackground;
    COLORREF hotBackground;
    COLORREF pureBackground;
    COLORREF errorBackground;
    COLORREF text;
    COLORREF darkerText;
    COLORREF disabledText;
    COLORREF linkText;
    COLORREF edge;
    COLORREF hotEdge;
    COLORREF disabledEdge;
};

// The current view's document, as an id that stays its own while it is open.
constexpr UINT NPPM_GETCURRENTBUFFERID = NPPMSG + 60;

constexpr UINT RUNCOMMAND_USER = WM_USER + 3000;
// wParam: buffer size in characters; lParam: WCHAR buffer for the current
// document's full path (its name alone while it is untitled, "new 1").
constexpr UINT NPPM_GETFULLCURRENTPATH = RUNCOMMAND_USER + 1;
// wParam: buffer size in characters; lParam: WCHAR buffer for the current
// document's extension, dot included ("" for a file without one).
constexpr UINT NPPM_GETEXTPART = RUNCOMMAND_USER + 5;

// The host's notification record; the plugin reads only its leading header,
// whose code says what happened.
struct SCNotification;
struct NppNotifyHeader {
    void *hwndFrom;
    UINT_PTR idFrom;
    unsigned int code;
};
constexpr unsigned int NPPN_FIRST = 1000;
// Sent before the host frees its plugins, outside the loader lock.
constexpr unsigned int NPPN_READY = NPPN_FIRST + 1;
// idFrom: the buffer id of the document about to close, or closed.
constexpr unsigned int NPPN_FILEBEFORECLOSE = NPPN_FIRST + 3;
constexpr unsigned int NPPN_FILECLOSED = NPPN_FIRST + 5;
constexpr unsigned int NPPN_FILEBEFORESAVE = NPPN_FIRST + 7;
constexpr unsigned int NPPN_SHUTDOWN = NPPN_FIRST + 9;
// idFrom: the buffer id of the document now in front.
constexpr unsigned int NPPN_BUFFERACTIVATED = NPPN_FIRST + 10;
// Sent after the user switched dark mode on or off, or changed its colours.
constexpr unsigned int NPPN_DARKMODECHANGED = NPPN_FIRST + 27;

// The exports a plugin library offers, as the host resolves them by name.
using PluginSetInfo = void (*)(NppData);
using PluginGetName = const WCHAR *(*)();
using PluginGetFuncsArray = FuncItem *(*)(int *);
using PluginBeNotified = void (*)(SCNotification *);
using PluginMessageProc = LRESULT (*)(UINT, WPARAM, LPARAM);
using PluginIsUnicode = BOOL (*)();
using PluginDllMain = BOOL(WINAPI *)(HINSTANCE, DWORD, LPVOID);
