#include "EditorCommands.h"

#include "ExportGuard.h"
#include "ParameterWindow.h"
#include "PluginState.h"
#include "ScintillaMessages.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

// The commands talk to the host only through its menu and Scintilla messages
// to the view that has the focus: the document in front is the one meant, and
// the host's extension and path are that document's.

namespace {

HWND focusedView()
{
    int view = MAIN_VIEW;
    SendMessageW(pluginState().nppData._nppHandle, NPPM_GETCURRENTSCINTILLA, 0,
        reinterpret_cast<LPARAM>(&view));
    return view == SUB_VIEW ? pluginState().nppData._scintillaSecondHandle
                            : pluginState().nppData._scintillaMainHandle;
}

// Asked once per command: the run's answer goes back to the view it came from.
HWND commandView = nullptr;

LRESULT sendToView(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageW(commandView, message, wParam, lParam);
}

UINT commandId(int position)
{
    return static_cast<UINT>(pluginState().funcItem[position]._cmdID);
}

bool menuEntryChecked(int position)
{
    const UINT state = GetMenuState(
        GetMenu(pluginState().nppData._nppHandle), commandId(position), MF_BYCOMMAND);
    // A missing entry answers all bits set, which is no check mark.
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

void setMenuEntryChecked(int position, bool checked)
{
    CheckMenuItem(GetMenu(pluginState().nppData._nppHandle), commandId(position),
        MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// The current document's extension, dot included; empty when the host has none.
std::wstring documentExtension()
{
    WCHAR extension[MAX_PATH] {};
    if (!SendMessageW(pluginState().nppData._nppHandle, NPPM_GETEXTPART, MAX_PATH,
            reinterpret_cast<LPARAM>(extension)))
        return std::wstring();
    extension[MAX_PATH - 1] = L'\0';
    return std::wstring(extension);
}

// What Scintilla receives is NUL-terminated, so a NUL in the result ends it.
std::string formatted(std::string text)
{
    const auto codePage = static_cast<int>(sendToView(SCI_GETCODEPAGE));
    std::string result = ParameterWindow::format(std::move(text), codePage, documentExtension());
    result.resize(std::min(result.size(), result.find('\0')));
    return result;
}

// The whole document, NUL bytes included.
std::string documentText()
{
    const LRESULT length = sendToView(SCI_GETTEXTLENGTH);
    if (length <= 0)
        return std::string();
    // Filled in place: a buffer of its own would hold a second copy of the document.
    std::string text(static_cast<std::size_t>(length), '\0');
    sendToView(SCI_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data()));
    return text;
}

// The document's bytes from START, LENGTH of them: lent in place where the
// editor offers its buffer, else copied out of the whole document. Scintilla's
// own copy of a selection would turn NUL bytes into blanks.
std::string documentBytes(LRESULT start, std::size_t length)
{
    if (const auto *range = reinterpret_cast<const char *>(sendToView(
            SCI_GETRANGEPOINTER, static_cast<WPARAM>(start), static_cast<LPARAM>(length))))
        return std::string(range, length);
    const std::string document = documentText();
    return static_cast<std::size_t>(start) < document.size()
        ? document.substr(static_cast<std::size_t>(start), length)
        : std::string();
}

// Handing over only the part before a NUL would replace all of the text by it;
// the text is left as it is instead.
bool reportedNul(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos)
        return false;
    ParameterWindow::reportNulByte(nul);
    return true;
}

void indentDocument()
{
    std::string text = documentText();
    const LRESULT firstVisibleLine = sendToView(SCI_GETFIRSTVISIBLELINE);
    const LRESULT linesOnScreen = sendToView(SCI_LINESONSCREEN);
    if (reportedNul(text))
        return;
    // The text is handed over, not kept: it would stay beside every other form of
    // a large document. The comparison reads the document again, once the
    // indenter's forms of it are gone.
    const std::string result = formatted(std::move(text));
    // An unchanged text would still cost an undo step and the caret's place;
    // only a result of the document's length can be unchanged. The document is
    // read in place where the editor lends its bytes.
    const LRESULT length = sendToView(SCI_GETTEXTLENGTH);
    if (static_cast<LRESULT>(result.size()) == length) {
        const auto *document
            = reinterpret_cast<const char *>(sendToView(SCI_GETRANGEPOINTER, 0, length));
        if (document ? std::string_view(document, result.size()) == result
                     : result == documentText())
            return;
    }
    sendToView(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(result.c_str()));
    // Bring back the line that was last on screen, caret at its start.
    const LRESULT line
        = linesOnScreen > 0 ? firstVisibleLine + linesOnScreen - 1 : firstVisibleLine;
    sendToView(SCI_GOTOLINE, static_cast<WPARAM>(line));
}

void indentSelection(LRESULT start, LRESULT end)
{
    // Only one plain selection comes here: its text is the bytes between its ends.
    const std::string selection = documentBytes(start, static_cast<std::size_t>(end - start));
    if (reportedNul(selection))
        return;

    const auto eolMode = static_cast<int>(sendToView(SCI_GETEOLMODE));
    const std::string result
        = ParameterWindow::fittedToSelection(formatted(selection), selection, eolMode);
    if (result == selection)
        return;
    sendToView(SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>(result.c_str()));
    sendToView(SCI_SETSEL, static_cast<WPARAM>(start),
        static_cast<LPARAM>(start + static_cast<LRESULT>(result.size())));
}

// With auto-update on, every change of a parameter runs the command again; a
// read-only document is told of once, not at each change.
bool runForParameterChange = false;
bool readOnlyTold = false;

void indentAfterParameterChange()
{
    runForParameterChange = true;
    indentText();
    runForParameterChange = false;
}

} // namespace

void showParameterSettings()
{
    // The check mark, not the window's visibility, says what was meant.
    if (menuEntryChecked(showParameterSettingsCommand)) {
        // A window shown but out of sight is what the user asks for: it comes
        // back in front and stays checked.
        if (ParameterWindow::isVisible() && !ParameterWindow::isInFront()) {
            ParameterWindow::show();
            return;
        }
        if (ParameterWindow::isVisible())
            ParameterWindow::hide();
        setMenuEntryChecked(showParameterSettingsCommand, false);
    } else {
        if (!ParameterWindow::isVisible())
            ParameterWindow::show();
        setMenuEntryChecked(showParameterSettingsCommand, true);
    }
}

void indentText()
{
    if (!ParameterWindow::exists())
        return;
    commandView = focusedView();
    // Scintilla would refuse the result: the run, and the caret's move to the
    // last line on screen, would be for nothing.
    if (sendToView(SCI_GETREADONLY)) {
        if (!runForParameterChange || !readOnlyTold)
            ParameterWindow::reportReadOnly();
        readOnlyTold = true;
        return;
    }
    readOnlyTold = false;
    // The selection's emptiness is read from its positions: Scintilla 5.1.5 and
    // later count its length differently from older ones.
    const LRESULT start = sendToView(SCI_GETSELECTIONSTART);
    const LRESULT end = sendToView(SCI_GETSELECTIONEND);
    // A rectangle or several selections cannot take back one formatted text:
    // replacing them would collapse the rectangle and rearrange the code.
    if (sendToView(SCI_SELECTIONISRECTANGLE) || sendToView(SCI_GETSELECTIONS) > 1) {
        ParameterWindow::reportSelectionNotSingle();
        return;
    }
    if (end > start)
        indentSelection(start, end);
    else
        indentDocument();
}

void enableTextAutoUpdate()
{
    if (menuEntryChecked(enableTextAutoUpdateCommand)) {
        ParameterWindow::setParametersChangedHook(nullptr);
        setMenuEntryChecked(enableTextAutoUpdateCommand, false);
    } else {
        if (!ParameterWindow::isVisible())
            showParameterSettings();
        ParameterWindow::setParametersChangedHook(
            &ExportGuard::guardedCommand<&indentAfterParameterChange>);
        setMenuEntryChecked(enableTextAutoUpdateCommand, true);
    }
    indentText();
}
