#pragma once

// The plugin's side of the parameter window, without Qt in its interface, so
// that the Win32-facing sources build against the Windows headers alone.

#include "NotepadPlusPlus.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ParameterWindow {

using Hook = void (*)();

// Creates the GUI application object when the process has none, then the one
// window (hidden), whose frame's close button calls windowClosedHook. On
// Windows Qt looks for its own plugins beside this library too.
void attach(Hook windowClosedHook);
// The host's main window, which owns the parameter window while it is shown.
void setHostWindow(void *hostWindow);
// Deletes the window; its destructor stores the indenter's parameters.
void destroyWindow();
// Destroys the application object, if attach created it.
void releaseApplication();

bool exists();
bool isVisible();
// Shown, and not out of sight (minimised, or covered where the platform tells).
bool isInFront();
// Shows the window, or brings a shown one back in front of the host.
void show();
void hide();
void setParametersChangedHook(Hook hook);
// The host's dark mode colours, or null for its light look: the window, its
// menus and its dialogs follow.
void setDarkMode(const NppDarkModeColors *colors);

// The editor's 8-bit text formatted by the selected indenter. A document of the
// UTF-8 code page whose bytes are UTF-8 is handed over as UTF-8 and the result
// taken back so; otherwise bytes become characters one to one (Latin-1) and
// back, characters beyond U+00FF become "?". hostExtension is the document's,
// as the host names it (".java", or empty). The indenter runs on a thread of
// its own while this waits in a message loop of its own: the editor repaints
// and takes messages meanwhile, a run longer than half a second shows its
// progress in the window, and the run can be cancelled (its button, or Esc).
// Nothing comes back when the run failed (then reported), was cancelled or
// ended by the window's end, or when there is no window.
std::optional<std::string> format(
    std::string bytes, int codePage, const std::wstring &hostExtension);
// While format waits for a run.
bool isRunning();
// Ends the run that is on, with everything its indenter started.
void cancelRun();
// Short notes in the window's run line, not dialogs.
void noteRunRefused();
void noteResultDropped();

// "Format on save": the window's check box, stored in the plugin INI file.
void setFormatOnSave(bool on);
bool formatOnSave();
// The text formatted for a save, on this thread and waited for within the
// time limit: the save must hold the result. Nothing when the document's type
// has no indenter, or the run failed (then one note in the window, no dialog).
std::optional<std::string> formatBeforeSave(
    std::string bytes, int codePage, const std::wstring &hostExtension);

// As format, but a failed run is not reported, so that the caller may try
// another way first. An indenter that cannot be called at all is reported
// all the same (reported): any other text would fail alike.
struct Attempt {
    std::string bytes; // the result; empty unless formatted
    bool formatted = false;
    bool reported = false;
};
Attempt tryFormat(std::string bytes, int codePage, const std::wstring &hostExtension);

// A selection's formatted bytes fitted to the place of the selection's own
// bytes in a document whose line end is eolMode (as SCI_GETEOLMODE answers):
// no line end the selection did not end with, the document's line end inside.
std::string fittedToSelection(std::string result, std::string_view selection, int eolMode);

// The time limit of an indenter whose definition sets none, from the plugin
// INI file at iniPath (key RunTimeLimitSeconds of section [Quenfold]).
inline constexpr int builtInTimeLimitSeconds = 10;
void setDefaultTimeLimit(int seconds, const WCHAR *iniPath);

// The window's place on screen: frame position and size of its inside.
struct WindowGeometry {
    int left = 0;
    int top = 0;
    int width = 0; // 0: none known
    int height = 0;
};
// Where the window goes when it is first shown (from the plugin INI file); it
// is used only when it still lies on a screen.
void setStoredGeometry(const WindowGeometry &geometry);
// The window's geometry when it was last shown, else the stored one.
WindowGeometry lastGeometry();
// Whether a JavaScript indenter may run under Node.js on a large text (the
// plugin INI file's JavaScriptNode; on unless it is 0).
void setJavaScriptNodeAllowed(bool allowed);

// Tell the user, through the window's error dialog, why the text was left alone.
void reportNulByte(std::size_t position);
void reportSelectionNotSingle();
void reportReadOnly();
// Something inside the plugin failed in WHERE (WHAT: its message, or null); logged,
// and shown when the window exists.
void reportFailure(const char *where, const char *what);
// The reports of the window's start, once the host's window is up: on Windows
// in message boxes owned by its window, so that they stand in front of it.
void showStartReports();

} // namespace ParameterWindow
