#pragma once

// The library's exports: the Notepad++ plugin interface and the entry point.

#include "NotepadPlusPlus.h"

#ifdef _WIN32
// Quenfold_NPP.def names the exports and the library.
#define QUENFOLD_PLUGIN_EXPORT
#else
// exports.map keeps everything else of the library to itself.
#define QUENFOLD_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
QUENFOLD_PLUGIN_EXPORT BOOL APIENTRY DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);
QUENFOLD_PLUGIN_EXPORT void setInfo(NppData notepadPlusData);
QUENFOLD_PLUGIN_EXPORT const WCHAR *getName();
QUENFOLD_PLUGIN_EXPORT FuncItem *getFuncsArray(int *count);
QUENFOLD_PLUGIN_EXPORT void beNotified(SCNotification *notification);
QUENFOLD_PLUGIN_EXPORT LRESULT messageProc(UINT message, WPARAM wParam, LPARAM lParam);
QUENFOLD_PLUGIN_EXPORT BOOL isUnicode();
}
