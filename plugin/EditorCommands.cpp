#include "EditorCommands.h"

#include "ParameterWindow.h"
#include "PluginState.h"
#include "ScintillaMessages.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The commands talk to the host only through its menu and Scintilla messages
// to the main view, whichever view has the focus.

namespace {

LRESULT sendToMainView(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return SendMessageW(pluginState().nppData._scintillaMainHandle, message, wParam, lParam);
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
    const auto codePage = static_cast<int>(sendToMainView(SCI_GETCODEPAGE));
    std::string result = ParameterWindow::format(std::move(text), codePage, documentExtension());
    result.resize(std::min(result.size(), result.find('\0')));
    return result;
}

// The main view's whole document, NUL bytes included.
std::string documentText()
{
    const LRESULT length = sendToMainView(SCI_GETTEXTLENGTH);
    if (length <= 0)
        return std::string();
    // Filled in place: a buffer of its own would hold a second copy of the document.
    std::string text(static_cast<std::size_t>(length), '\0');
    sendToMainView(
        SCI_GETTEXT, static_cast<WPARAM>(length + 1), reinterpret_cast<LPARAM>(text.data()));
    return text;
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
    const LRESULT firstVisibleLine = sendToMainView(SCI_GETFIRSTVISIBLELINE);
    const LRESULT linesOnScreen = sendToMainView(SCI_LINESONSCREEN);
    if (reportedNul(text))
        return;
    // The text is handed over, not kept: it would stay beside every other form of
    // a large document. The comparison reads the document again, once the
    // indenter's forms of it are gone.
    const std::string result = formatted(std::move(text));
    // An unchanged text would still cost an undo step and the caret's place;
    // only a result of the document's length can be unchanged.
    if (static_cast<LRESULT>(result.size()) == sendToMainView(SCI_GETTEXTLENGTH)
        && result == documentText())
        return;
    sendToMainView(SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(result.c_str()));
    // Bring back the line that was last on screen, caret at its start.
    const LRESULT line
        = linesOnScreen > 0 ? firstVisibleLine + linesOnScreen - 1 : firstVisibleLine;
    sendToMainView(SCI_GOTOLINE, static_cast<WPARAM>(line));
}

void indentSelection(LRESULT start, LRESULT end, LRESULT reportedLength)
{
    const auto selectionLength = static_cast<std::size_t>(end - start);
    // Scintilla hands out a selection with its NUL bytes turned into blanks, so
    // they are looked for in the document itself: in place where the editor
    // lends its bytes, else in a copy that is let go before formatting.
    const auto *range = reinterpret_cast<const char *>(
        sendToMainView(SCI_GETRANGEPOINTER, static_cast<WPARAM>(start), end - start));
    const bool holdsNul = range ? reportedNul(std::string_view(range, selectionLength)) : [&] {
        const std::string document = documentText();
        return static_cast<std::size_t>(start) < document.size()
            && reportedNul(std::string_view(document).substr(
                static_cast<std::size_t>(start), selectionLength));
    }();
    if (holdsNul)
        return;
    // Sized from the positions, and at least as large as the length query's
    // answer under either Scintilla convention (several selections make it longer).
    const std::size_t bufferSize
        = std::max(selectionLength, static_cast<std::size_t>(std::max<LRESULT>(reportedLength, 0)))
        + 1;
    std::vector<char> buffer(bufferSize, '\0');
    sendToMainView(SCI_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
    // What Scintilla wrote ends at its NUL; the selection holds none (see above).
    const std::string selection(buffer.data());

    const std::string result = formatted(selection);
    if (result == selection)
        return;
    sendToMainView(SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>(result.c_str()));
    sendToMainView(SCI_SETSEL, static_cast<WPARAM>(start),
        static_cast<LPARAM>(start + static_cast<LRESULT>(result.size())));
}

} // namespace

void showParameterSettings()
{
    // The check mark, not the window's visibility, says what was meant.
    if (menuEntryChecked(showParameterSettingsCommand)) {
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
    // Scintilla 5.1.5 and later leave the NUL out of this length, older ones
    // count it; the selection's emptiness is therefore read from its positions.
    const LRESULT reportedLength = sendToMainView(SCI_GETSELTEXT, 0, 0);
    const LRESULT start = sendToMainView(SCI_GETSELECTIONSTART);
    const LRESULT end = sendToMainView(SCI_GETSELECTIONEND);
    // A rectangle or several selections cannot take back one formatted text:
    // replacing them would collapse the rectangle and rearrange the code.
    if (sendToMainView(SCI_SELECTIONISRECTANGLE) || sendToMainView(SCI_GETSELECTIONS) > 1) {
        ParameterWindow::reportSelectionNotSingle();
        return;
    }
    if (end > start)
        indentSelection(start, end, reportedLength);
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
        ParameterWindow::setParametersChangedHook(&indentText);
        setMenuEntryChecked(enableTextAutoUpdateCommand, true);
    }
    indentText();
}
