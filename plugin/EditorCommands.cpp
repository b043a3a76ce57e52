#include "EditorCommands.h"

#include "ExportGuard.h"
#include "LineDiff.h"
#include "ModifiedLines.h"
#include "ParameterWindow.h"
#include "PluginState.h"
#include "PreviewSeries.h"
#include "ScintillaMessages.h"

#include <algorithm>
#include <optional>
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

// A text the host answers MESSAGE with about the current document (at most
// MAX_PATH long); empty when it has none.
std::wstring hostText(UINT message)
{
    WCHAR text[MAX_PATH] {};
    if (!SendMessageW(
            pluginState().nppData._nppHandle, message, MAX_PATH, reinterpret_cast<LPARAM>(text)))
        return std::wstring();
    text[MAX_PATH - 1] = L'\0';
    return std::wstring(text);
}

// The current document's extension, dot included; empty when the host has none.
std::wstring documentExtension()
{
    return hostText(NPPM_GETEXTPART);
}

int codePage()
{
    return static_cast<int>(sendToView(SCI_GETCODEPAGE));
}

// What Scintilla receives is NUL-terminated, so a NUL in the result ends it.
void cutAtNul(std::string &result)
{
    result.resize(std::min(result.size(), result.find('\0')));
}

// What the document was as its run began: the result goes back only to the
// same document (the host's buffer id) in the same state.
struct RunStart {
    LRESULT bufferId = 0;
    LRESULT modified = 0;
    LRESULT length = 0;
};

LRESULT currentBufferId()
{
    return SendMessageW(pluginState().nppData._nppHandle, NPPM_GETCURRENTBUFFERID, 0, 0);
}

RunStart runStart()
{
    return { currentBufferId(), sendToView(SCI_GETMODIFY), sendToView(SCI_GETTEXTLENGTH) };
}

bool unchangedSince(const RunStart &start)
{
    return currentBufferId() == start.bufferId && sendToView(SCI_GETMODIFY) == start.modified
        && sendToView(SCI_GETTEXTLENGTH) == start.length;
}

// The document of a run that ended while another one was in front: read-only
// is the document's own, so it is lifted when the document is in front again.
LRESULT bufferStillReadOnly = 0;
// The document of the run that is on.
LRESULT runningBufferId = 0;

// While its run is on, the document takes no key (what was typed would be
// overwritten, or land where the result moved the caret) and the editor shows
// the wait cursor.
class DocumentHeld {
public:
    explicit DocumentHeld(const RunStart &start) : start(start), view(commandView)
    {
        runningBufferId = start.bufferId;
        SendMessageW(view, SCI_SETREADONLY, 1, 0);
        SendMessageW(view, SCI_SETCURSOR, static_cast<WPARAM>(SC_CURSORWAIT), 0);
    }
    ~DocumentHeld()
    {
        runningBufferId = 0;
        SendMessageW(view, SCI_SETCURSOR, static_cast<WPARAM>(SC_CURSORNORMAL), 0);
        if (currentBufferId() == start.bufferId)
            SendMessageW(view, SCI_SETREADONLY, 0, 0);
        else
            bufferStillReadOnly = start.bufferId;
    }
    DocumentHeld(const DocumentHeld &) = delete;
    DocumentHeld &operator=(const DocumentHeld &) = delete;

private:
    RunStart start;
    HWND view;
};

// Nothing when the run gave nothing to apply, or its document changed meanwhile.
std::optional<std::string> formatted(std::string text)
{
    const int page = codePage();
    const std::wstring extension = documentExtension();
    const RunStart start = runStart();
    std::optional<std::string> result;
    {
        const DocumentHeld held(start);
        result = ParameterWindow::format(std::move(text), page, extension);
    }
    if (!result)
        return std::nullopt;
    if (!unchangedSince(start)) {
        ParameterWindow::noteResultDropped();
        return std::nullopt;
    }
    cutAtNul(*result);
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

// The document as it stands: lent in place where the editor offers its buffer
// (valid until the document changes), else copied into held.
std::string_view documentView(std::string &held)
{
    const LRESULT length = sendToView(SCI_GETTEXTLENGTH);
    if (length <= 0)
        return std::string_view();
    if (const auto *bytes
        = reinterpret_cast<const char *>(sendToView(SCI_GETRANGEPOINTER, 0, length)))
        return std::string_view(bytes, static_cast<std::size_t>(length));
    held = documentText();
    return held;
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

// The line at the top of the view, as a document line and the wrapped lines
// of it scrolled past.
struct TopLine {
    std::size_t line = 0;
    LRESULT wrapped = 0;
};

TopLine topLine()
{
    const LRESULT first = sendToView(SCI_GETFIRSTVISIBLELINE);
    const LRESULT line = sendToView(SCI_DOCLINEFROMVISIBLE, static_cast<WPARAM>(first));
    const LRESULT wrapped = first - sendToView(SCI_VISIBLEFROMDOCLINE, static_cast<WPARAM>(line));
    return { static_cast<std::size_t>(std::max<LRESULT>(line, 0)), std::max<LRESULT>(wrapped, 0) };
}

void showAtTop(const TopLine &top)
{
    const LRESULT first = sendToView(SCI_VISIBLEFROMDOCLINE, static_cast<WPARAM>(top.line));
    sendToView(SCI_SETFIRSTVISIBLELINE, static_cast<WPARAM>(first + top.wrapped));
}

#ifdef _WIN32
// Under wine the view repainted itself and its scroll bars at every change:
// about 4 ms each, 80 ms for astyle's changes to a small file. It is drawn
// once, after the last one, instead.
class RedrawHeld {
public:
    explicit RedrawHeld(HWND view) : view(view) { SendMessageW(view, WM_SETREDRAW, FALSE, 0); }
    ~RedrawHeld()
    {
        SendMessageW(view, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(
            view, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
    }
    RedrawHeld(const RedrawHeld &) = delete;
    RedrawHeld &operator=(const RedrawHeld &) = delete;

private:
    HWND view;
};
#endif

// Only what changed is replaced, so that Scintilla keeps the markers, folds
// and styles of every other line; from the last change to the first, each
// range is still where it was. One undo step takes all of it back.
void applyChanges(
    const LineDiff::Comparison &comparison, const std::vector<LineDiff::Change> &changes)
{
    const std::vector<LineDiff::Replacement> replacements
        = LineDiff::replacements(comparison, changes);
#ifdef _WIN32
    std::optional<RedrawHeld> redrawHeld;
    if (replacements.size() > 1)
        redrawHeld.emplace(commandView);
#endif
    sendToView(SCI_BEGINUNDOACTION);
    for (auto replacement = replacements.rbegin(); replacement != replacements.rend();
         ++replacement) {
        sendToView(SCI_SETTARGETRANGE, static_cast<WPARAM>(replacement->start),
            static_cast<LPARAM>(replacement->end));
        sendToView(SCI_REPLACETARGET, static_cast<WPARAM>(replacement->text.size()),
            reinterpret_cast<LPARAM>(replacement->text.data()));
    }
    sendToView(SCI_ENDUNDOACTION);
}

std::wstring documentPath()
{
    return hostText(NPPM_GETFULLCURRENTPATH);
}

// The lines modified since the document was opened or saved: as the change
// history marks them where the editor keeps one, else those that differ from
// the saved file; every line where there is neither.
std::vector<std::size_t> modifiedLines(const LineDiff::Comparison &comparison)
{
    const std::size_t lineCount = comparison.beforeLines();
    if (sendToView(SCI_GETCHANGEHISTORY) & SC_CHANGE_HISTORY_ENABLED) {
        std::vector<std::size_t> lines;
        for (std::size_t line = 0; line < lineCount; ++line)
            if (ModifiedLines::markedModified(static_cast<unsigned int>(
                    sendToView(SCI_MARKERGET, static_cast<WPARAM>(line)))))
                lines.push_back(line);
        return lines;
    }
    const std::optional<std::string> saved = ModifiedLines::savedFileBytes(documentPath());
    if (!saved)
        return ModifiedLines::allLines(lineCount);
    // At the save point the editor holds what was read or written: no need to
    // compare, and a file in another encoding than the editor's is not all changed.
    if (!sendToView(SCI_GETMODIFY))
        return {};
    return ModifiedLines::linesDifferingFrom(*saved, comparison.before);
}

// Which of the result's changes are made.
enum class Lines { All, Modified };

// True when the document changed (one undo step).
bool applyToDocument(const std::string &result, bool utf8, Lines lines = Lines::All);

// The user's place: the selection's ends and the top line.
struct Place {
    WPARAM anchor = 0;
    LPARAM caret = 0;
    TopLine top;
};

// The user's place in the document as it stands, mapped onto the changes' result.
Place mappedPlace(
    const LineDiff::Comparison &comparison, const std::vector<LineDiff::Change> &changes, bool utf8)
{
    const auto mapped = [&](UINT query) {
        return LineDiff::mappedPosition(comparison, changes,
            static_cast<std::size_t>(std::max<LRESULT>(sendToView(query), 0)), utf8);
    };
    Place place;
    place.anchor = static_cast<WPARAM>(mapped(SCI_GETANCHOR));
    place.caret = static_cast<LPARAM>(mapped(SCI_GETCURRENTPOS));
    place.top = topLine();
    place.top.line = LineDiff::mappedLine(comparison, changes, place.top.line);
    return place;
}

void restorePlace(const Place &place)
{
    sendToView(SCI_SETSEL, place.anchor, place.caret);
    showAtTop(place.top);
}

// Beyond what the comparison may cost, the whole text is one change.
std::vector<LineDiff::Change> allChanges(const LineDiff::Comparison &comparison)
{
    return LineDiff::changes(comparison).value_or(LineDiff::wholeChange(comparison));
}

// With auto update on, every change of a parameter runs the command again; a
// read-only document is told of once, not at each change.
bool autoUpdateOn = false;
bool runForParameterChange = false;
bool readOnlyTold = false;
// A change while the run of an earlier one is on cancels that run; the newest
// values run once it has unwound, not in a run nested inside it.
bool rerunAsked = false;
PreviewSeries series;

// A run of the series formats the series' original; its result is one undo
// step from that original, whatever the runs before it left.
void applyInSeries(const std::string &result, bool utf8)
{
    if (!series.hasUndoStep()) {
        series.left(result, applyToDocument(result, utf8));
        return;
    }
    std::string held;
    const std::string_view shown = documentView(held);
    if (shown == result)
        return;
    // The place the user sees is in the last result: it is mapped from there.
    const LineDiff::Comparison fromShown = LineDiff::compared(shown, result);
    const Place place = mappedPlace(fromShown, allChanges(fromShown), utf8);
    sendToView(SCI_UNDO);
    std::string heldUndone;
    const std::string_view undone = documentView(heldUndone);
    if (undone != series.original()) {
        // The undo took back something else: it comes back, and the result
        // is a step of its own.
        sendToView(SCI_REDO);
        applyToDocument(result, utf8);
        series.end();
        return;
    }
    const bool changed = undone != result;
    if (changed) {
        const LineDiff::Comparison fromOriginal = LineDiff::compared(undone, result);
        applyChanges(fromOriginal, allChanges(fromOriginal));
    }
    restorePlace(place);
    series.left(result, changed);
}

void indentDocumentInSeries()
{
    std::string text;
    {
        std::string held;
        const std::string_view document = documentView(held);
        if (reportedNul(document))
            return;
        text = series.textToFormat(currentBufferId(), document);
    }
    const bool utf8 = codePage() == SC_CP_UTF8;
    const std::optional<std::string> formattedText = formatted(std::move(text));
    if (!formattedText)
        return;
    applyInSeries(*formattedText, utf8);
}

void indentDocument()
{
    if (runForParameterChange) {
        indentDocumentInSeries();
        return;
    }
    std::string text = documentText();
    if (reportedNul(text))
        return;
    const bool utf8 = codePage() == SC_CP_UTF8;
    // The text is handed over, not kept: it would stay beside every other form of
    // a large document. The comparison reads the document again, in place
    // where the editor lends its bytes, once the indenter's forms of it are gone.
    const std::optional<std::string> formattedText = formatted(std::move(text));
    if (!formattedText)
        return;
    applyToDocument(*formattedText, utf8);
}

// The result put back where it differs, caret and top line kept on their text;
// with Lines::Modified only the changes within modified lines, as a selection's.
bool applyToDocument(const std::string &result, bool utf8, Lines lines)
{
    std::string held;
    const std::string_view document = documentView(held);
    // An unchanged text would still cost an undo step.
    if (document == result)
        return false;
    const LineDiff::Comparison comparison = LineDiff::compared(document, result);
    std::vector<LineDiff::Change> changes = allChanges(comparison);
    if (lines == Lines::Modified) {
        changes = ModifiedLines::changesOnLines(changes, modifiedLines(comparison));
        if (changes.empty())
            return false;
    }
    // The user's place, found before the document (and the view of it) changes.
    const Place place = mappedPlace(comparison, changes, utf8);
    applyChanges(comparison, changes);
    restorePlace(place);
    return true;
}

// The selection's own bytes formatted, fitted into its place; used where the
// whole document cannot be.
void indentSelectionAlone(LRESULT start, LRESULT end)
{
    // Only one plain selection comes here: its text is the bytes between its ends.
    const std::string selection = documentBytes(start, static_cast<std::size_t>(end - start));
    if (reportedNul(selection))
        return;

    const auto eolMode = static_cast<int>(sendToView(SCI_GETEOLMODE));
    std::optional<std::string> formattedText = formatted(selection);
    if (!formattedText)
        return;
    const std::string result
        = ParameterWindow::fittedToSelection(*std::move(formattedText), selection, eolMode);
    if (result == selection)
        return;
    sendToView(SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>(result.c_str()));
    sendToView(SCI_SETSEL, static_cast<WPARAM>(start),
        static_cast<LPARAM>(start + static_cast<LRESULT>(result.size())));
}

// A selection is formatted in its context: the tool sees the whole document,
// so that the selected lines keep the indentation of their place, and only
// the changes within the selected lines are made; the selection then covers
// those lines' new text. False when the whole document could not be formatted.
bool indentSelectionInContext(LRESULT start, LRESULT end, bool &reported)
{
    std::string text = documentText();
    if (text.find('\0') != std::string::npos)
        return false;
    const int page = codePage();
    const bool utf8 = page == SC_CP_UTF8;
    const std::wstring extension = documentExtension();
    const RunStart runBegan = runStart();
    ParameterWindow::Attempt attempt;
    {
        const DocumentHeld held(runBegan);
        attempt = ParameterWindow::tryFormat(std::move(text), page, extension);
    }
    reported = attempt.reported;
    // Nothing more is tried on a document that is no longer the one sent.
    if (!unchangedSince(runBegan)) {
        if (attempt.formatted)
            ParameterWindow::noteResultDropped();
        reported = true;
        return false;
    }
    if (!attempt.formatted)
        return false;
    cutAtNul(attempt.bytes);
    std::string held;
    const std::string_view document = documentView(held);
    const LineDiff::Comparison comparison = LineDiff::compared(document, attempt.bytes);
    const std::optional<std::vector<LineDiff::Change>> changes = LineDiff::changes(comparison);
    if (!changes)
        return false;

    const auto selectionStart = static_cast<std::size_t>(start);
    const auto selectionEnd = static_cast<std::size_t>(end);
    const std::size_t firstLine = LineDiff::lineOf(comparison, selectionStart);
    // A selection that ends at a line's start holds the line end before it.
    const std::size_t lastLine = LineDiff::lineOf(comparison, selectionEnd - 1);
    const bool wholeLastLine = comparison.beforeStarts[lastLine + 1] == selectionEnd;
    const std::vector<LineDiff::Change> within
        = LineDiff::changesWithin(*changes, firstLine, lastLine + 1);
    if (within.empty())
        return true;

    const std::size_t newStart = comparison.beforeStarts[firstLine];
    std::size_t newEnd
        = LineDiff::mappedPosition(comparison, within, comparison.beforeStarts[lastLine + 1], utf8);
    if (!wholeLastLine)
        newEnd -= LineDiff::lineEndBefore(comparison, within, newEnd);
    TopLine top = topLine();
    top.line = LineDiff::mappedLine(comparison, within, top.line);

    applyChanges(comparison, within);
    sendToView(SCI_SETSEL, static_cast<WPARAM>(newStart), static_cast<LPARAM>(newEnd));
    showAtTop(top);
    return true;
}

void indentSelection(LRESULT start, LRESULT end)
{
    // The tool's failure on the whole document is not told: the selection
    // alone may still format, and what it reports is what the user hears.
    bool reported = false;
    if (!indentSelectionInContext(start, end, reported) && !reported)
        indentSelectionAlone(start, end);
}

// The whole document goes to the tool, so that the modified lines are
// formatted in their context.
void indentModified()
{
    std::string text = documentText();
    if (reportedNul(text))
        return;
    const bool utf8 = codePage() == SC_CP_UTF8;
    const std::optional<std::string> formattedText = formatted(std::move(text));
    if (!formattedText)
        return;
    applyToDocument(*formattedText, utf8, Lines::Modified);
}

// The window is there, no run is on, and the document in front can take a result.
bool readyForCommand()
{
    if (!ParameterWindow::exists())
        return false;
    // Runs are not queued: a second one would format a text the first one is
    // about to change.
    if (ParameterWindow::isRunning()) {
        ParameterWindow::noteRunRefused();
        return false;
    }
    commandView = focusedView();
    // Scintilla would refuse the result: the run would be for nothing.
    if (sendToView(SCI_GETREADONLY)) {
        if (!runForParameterChange || !readOnlyTold)
            ParameterWindow::reportReadOnly();
        readOnlyTold = true;
        return false;
    }
    readOnlyTold = false;
    return true;
}

void indentAfterParameterChange()
{
    if (runForParameterChange) {
        // The next run clears the cancelled run's note before it could show.
        rerunAsked = true;
        ParameterWindow::cancelRun();
        return;
    }
    // Over a failure thrown out of the run too: later changes must not be
    // taken for ones made during it.
    struct ParameterRun {
        ParameterRun() { runForParameterChange = true; }
        ~ParameterRun() { runForParameterChange = false; }
        ParameterRun(const ParameterRun &) = delete;
        ParameterRun &operator=(const ParameterRun &) = delete;
    } const parameterRun;
    do {
        rerunAsked = false;
        indentText();
    } while (rerunAsked && autoUpdateOn && ParameterWindow::exists());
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
    if (!readyForCommand())
        return;
    // The user's own command formats what the document holds now.
    if (!runForParameterChange)
        series.end();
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
    if (end > start) {
        series.end();
        indentSelection(start, end);
    } else {
        indentDocument();
    }
}

void enableTextAutoUpdate()
{
    if (menuEntryChecked(enableTextAutoUpdateCommand)) {
        ParameterWindow::setParametersChangedHook(nullptr);
        setMenuEntryChecked(enableTextAutoUpdateCommand, false);
        autoUpdateOn = false;
        series.end();
        indentText();
        return;
    }
    if (!ParameterWindow::isVisible())
        showParameterSettings();
    ParameterWindow::setParametersChangedHook(
        &ExportGuard::guardedCommand<&indentAfterParameterChange>);
    setMenuEntryChecked(enableTextAutoUpdateCommand, true);
    autoUpdateOn = true;
    // The first run of a series: the text as it is now is the one the
    // parameter changes after it are shown on.
    series.end();
    readOnlyTold = false;
    indentAfterParameterChange();
}

void documentClosing(UINT_PTR bufferId)
{
    const auto id = static_cast<LRESULT>(bufferId);
    if (id == bufferStillReadOnly)
        bufferStillReadOnly = 0;
    if (id == runningBufferId)
        ParameterWindow::cancelRun();
}

void documentActivated(UINT_PTR bufferId)
{
    if (bufferStillReadOnly == 0 || static_cast<LRESULT>(bufferId) != bufferStillReadOnly)
        return;
    bufferStillReadOnly = 0;
    SendMessageW(focusedView(), SCI_SETREADONLY, 0, 0);
}

void formatBeforeSave(UINT_PTR bufferId)
{
    if (!ParameterWindow::exists() || !ParameterWindow::formatOnSave()
        || ParameterWindow::isRunning())
        return;
    // Only the document in front can be read and given back; Save All writes
    // the others as they are.
    if (static_cast<LRESULT>(bufferId) != currentBufferId())
        return;
    commandView = focusedView();
    if (sendToView(SCI_GETREADONLY))
        return;
    std::string text = documentText();
    if (text.find('\0') != std::string::npos)
        return;
    const int page = codePage();
    std::optional<std::string> result
        = ParameterWindow::formatBeforeSave(std::move(text), page, documentExtension());
    if (!result)
        return;
    cutAtNul(*result);
    applyToDocument(*result, page == SC_CP_UTF8);
}

void indentModifiedLines()
{
    if (!readyForCommand())
        return;
    series.end();
    indentModified();
}
