#pragma once

// The Scintilla messages the plugin sends to an editor view, by number.

#include "QuenfoldWin32.h"

constexpr UINT SCI_GETCURRENTPOS = 2008;
constexpr UINT SCI_GETANCHOR = 2009;
constexpr UINT SCI_REDO = 2011;
constexpr UINT SCI_GOTOLINE = 2024;
constexpr UINT SCI_GETEOLMODE = 2030;
// wParam: line; the line's markers as bits, the change history's among them.
constexpr UINT SCI_MARKERGET = 2046;
constexpr UINT SCI_BEGINUNDOACTION = 2078;
constexpr UINT SCI_ENDUNDOACTION = 2079;
constexpr UINT SCI_GETCODEPAGE = 2137;
constexpr UINT SCI_GETREADONLY = 2140;
constexpr UINT SCI_GETSELECTIONSTART = 2143;
constexpr UINT SCI_GETSELECTIONEND = 2145;
constexpr UINT SCI_GETFIRSTVISIBLELINE = 2152;
constexpr UINT SCI_GETMODIFY = 2159;
constexpr UINT SCI_SETSEL = 2160;
constexpr UINT SCI_GETSELTEXT = 2161;
constexpr UINT SCI_REPLACESEL = 2170;
constexpr UINT SCI_UNDO = 2176;
// A property of the document, not of the view that shows it.
constexpr UINT SCI_SETREADONLY = 2171;
constexpr UINT SCI_SETTEXT = 2181;
constexpr UINT SCI_GETTEXT = 2182;
constexpr UINT SCI_GETTEXTLENGTH = 2183;
// wParam: length, lParam: text; replaces the target range, which then covers the new text.
constexpr UINT SCI_REPLACETARGET = 2194;
constexpr UINT SCI_VISIBLEFROMDOCLINE = 2220;
constexpr UINT SCI_DOCLINEFROMVISIBLE = 2221;
constexpr UINT SCI_LINESONSCREEN = 2370;
constexpr UINT SCI_SETCURSOR = 2386;
constexpr UINT SCI_SELECTIONISRECTANGLE = 2372;
constexpr UINT SCI_GETSELECTIONS = 2570;
constexpr UINT SCI_SETFIRSTVISIBLELINE = 2613;
// wParam: start, lParam: length; a pointer into the document, valid until it changes.
constexpr UINT SCI_GETRANGEPOINTER = 2643;
// wParam: start, lParam: end.
constexpr UINT SCI_SETTARGETRANGE = 2686;
// Scintilla 5.3 and later; older ones answer 0, as for change history off.
constexpr UINT SCI_GETCHANGEHISTORY = 2781;

// SCI_GETCHANGEHISTORY's bit for a history being kept.
constexpr int SC_CHANGE_HISTORY_ENABLED = 1;

// SCI_GETCODEPAGE's answer for UTF-8.
constexpr int SC_CP_UTF8 = 65001;

// SCI_SETCURSOR's cursors.
constexpr int SC_CURSORNORMAL = -1;
constexpr int SC_CURSORWAIT = 4;

// The answers of SCI_GETEOLMODE.
constexpr int SC_EOL_CRLF = 0;
constexpr int SC_EOL_CR = 1;
constexpr int SC_EOL_LF = 2;
