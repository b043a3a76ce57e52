#pragma once

// The Scintilla messages the plugin sends to an editor view, by number.

#include "QuenfoldWin32.h"

constexpr UINT SCI_GOTOLINE = 2024;
constexpr UINT SCI_GETEOLMODE = 2030;
constexpr UINT SCI_GETCODEPAGE = 2137;
constexpr UINT SCI_GETREADONLY = 2140;
constexpr UINT SCI_GETSELECTIONSTART = 2143;
constexpr UINT SCI_GETSELECTIONEND = 2145;
constexpr UINT SCI_GETFIRSTVISIBLELINE = 2152;
constexpr UINT SCI_SETSEL = 2160;
constexpr UINT SCI_GETSELTEXT = 2161;
constexpr UINT SCI_REPLACESEL = 2170;
constexpr UINT SCI_SETTEXT = 2181;
constexpr UINT SCI_GETTEXT = 2182;
constexpr UINT SCI_GETTEXTLENGTH = 2183;
constexpr UINT SCI_LINESONSCREEN = 2370;
constexpr UINT SCI_SELECTIONISRECTANGLE = 2372;
constexpr UINT SCI_GETSELECTIONS = 2570;
// wParam: start, lParam: length; a pointer into the document, valid until it changes.
constexpr UINT SCI_GETRANGEPOINTER = 2643;

// The answers of SCI_GETEOLMODE.
constexpr int SC_EOL_CRLF = 0;
constexpr int SC_EOL_CR = 1;
constexpr int SC_EOL_LF = 2;
