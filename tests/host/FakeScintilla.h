/*
 * Stores the document as a byte string with an anchor and a caret, and answers messages from one
 * switch that reads or changes them. Tests set the public fields, let the plugin send its
 * messages, and then look at the document, the logged message numbers or the last line jumped to.
 * Copying takes in the further selections, while replacing the selection works on the main one.
 * Setting or replacing text does nothing while readOnly is set.
 */
#pragma once

// An editor view as a plugin sees it: a document and a selection behind a
// window handle, answering the Scintilla messages the plugin sends. Lengths
// follow the older convention (counting the terminating NUL) or, with modern
// set, that of Scintilla 5.1.5 and later. Plain C++, for programs without Qt too.

#include "ScintillaMessages.h"
#include "Win32Host.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

class FakeScintilla {
public:
    // Sent by tests only, not by the plugin.
    static constexpr UINT SCI_UNDO = 2176;

    explicit FakeScintilla(bool modernLengths = false) : modern(modernLengths)
    {
        window
            = QuenfoldWin32::createWindowHandle([this](UINT message, WPARAM wParam, LPARAM lParam) {
                  return handleMessage(message, wParam, lParam);
              });
    }
    ~FakeScintilla() { QuenfoldWin32::destroyWindowHandle(window); }
    // The window's callback holds this object's address, so a copy would share a handle that still
    // answers for the original and would destroy it twice.
    FakeScintilla(const FakeScintilla &) = delete;
    FakeScintilla &operator=(const FakeScintilla &) = delete;

    struct Range {
        std::size_t start;
        std::size_t end;
    };

    HWND handle() const { return window; }
    // A selection made backwards has its anchor behind the caret: anchor 8 and caret 3 give start
    // 3 and end 8.
    std::size_t selectionStart() const { return std::min(anchor, caret); }
    std::size_t selectionEnd() const { return std::max(anchor, caret); }
    // One stream selection, the main one; any further ones are dropped.
    void select(std::size_t from, std::size_t to)
    {
        // Positions past the end are cut to it. The order of from and to is kept, so the caret
        // lands on to.
        anchor = std::min(from, document.size());
        caret = std::min(to, document.size());
        moreSelections.clear();
        rectangular = false;
    }
    // Several selections: the first range is the main one, which the position
    // queries answer; they are copied one after the other.
    void selectSeveral(const std::vector<Range> &ranges)
    {
        // ranges must not be empty. select clears the further selections, so it has to run before
        // they are assigned; unlike the first range, those are stored as given and must lie within
        // the document.
        select(ranges.front().start, ranges.front().end);
        moreSelections.assign(ranges.begin() + 1, ranges.end());
    }
    // A rectangle, one range per line: the position queries answer its corners,
    // and it is copied line by line, each line ended.
    void selectRectangle(const std::vector<Range> &lines)
    {
        selectSeveral(lines);
        // Set last, because select, reached through selectSeveral, clears the flag.
        rectangular = true;
    }
    std::size_t lineStart(long line) const
    {
        std::size_t position = 0;
        for (long i = 0; i < line; ++i) {
            const std::size_t next = document.find('\n', position);
            if (next == std::string::npos)
                return position;
            position = next + 1;
        }
        return position;
    }

    // Assigning this directly leaves anchor and caret where they were. Call select afterwards if
    // the text got shorter, since substr and replace throw for a start past the end.
    std::string document;
    int codePage = 0;
    bool readOnly = false;
    int eolMode = SC_EOL_LF;
    std::size_t anchor = 0;
    std::size_t caret = 0;
    long firstVisibleLine = 0;
    long linesOnScreen = 0;
    bool modern = false;
    // Message numbers in order of arrival, queries included; nothing here empties the list.
    std::vector<UINT> messages;
    long lastGotoLine = -1;
    // The document before each outermost undo action, for SCI_UNDO.
    std::vector<std::string> undoSteps;
    int undoDepth = 0;

private:
    std::vector<Range> moreSelections;
    bool rectangular = false;
    std::size_t targetStart = 0;
    std::size_t targetEnd = 0;

    std::size_t queriedStart() const
    {
        // For the ranges 2-4 and 8-10 a rectangle answers 2 and 10, while separate selections
        // answer 2 and 4, those of the main one.
        std::size_t start = selectionStart();
        if (rectangular)
            for (const Range &range : moreSelections)
                start = std::min(start, range.start);
        return start;
    }
    std::size_t queriedEnd() const
    {
        std::size_t end = selectionEnd();
        if (rectangular)
            for (const Range &range : moreSelections)
                end = std::max(end, range.end);
        return end;
    }
    std::string selectedText() const
    {
        const auto piece = [this](std::size_t start, std::size_t end) {
            // Ranges over "ab" and "cd" give "ab\ncd\n" from a rectangle and "abcd" from separate
            // selections.
            return document.substr(start, end - start) + (rectangular ? "\n" : "");
        };
        std::string text = piece(selectionStart(), selectionEnd());
        for (const Range &range : moreSelections)
            text += piece(range.start, range.end);
        return text;
    }

    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        messages.push_back(message);
        const auto size = static_cast<LRESULT>(document.size());
        // Added to the answered lengths: for a three-byte document, SCI_GETTEXT without a buffer
        // says 4, or 3 when modern.
        const LRESULT nul = modern ? 0 : 1;
        switch (message) {
        case SCI_GETSELTEXT: {
            // As Scintilla prepares a selection for the clipboard, NULs become blanks.
            std::string text = selectedText();
            std::replace(text.begin(), text.end(), '\0', ' ');
            // A null buffer asks for the length alone, so that the caller can allocate first.
            if (lParam)
                std::memcpy(reinterpret_cast<char *>(lParam), text.c_str(), text.size() + 1);
            return static_cast<LRESULT>(text.size()) + nul;
        }
        case SCI_GETTEXTLENGTH:
            return size;
        case SCI_GETTEXT: {
            if (!lParam)
                return size + nul;
            // Here wParam counts the NUL as well, so 0 leaves no room for it. Going on would make
            // wanted -1, and count a huge number.
            if (!modern && wParam == 0)
                return 0;
            // With a five-byte document and wParam 4, the older convention copies 3 bytes and the
            // modern one 4. The NUL follows in both, so a modern caller's buffer needs wParam + 1
            // bytes.
            const LRESULT wanted = static_cast<LRESULT>(wParam) - nul;
            const std::size_t count = static_cast<std::size_t>(std::min(wanted, size));
            auto *buffer = reinterpret_cast<char *>(lParam);
            std::memcpy(buffer, document.data(), count);
            buffer[count] = '\0';
            return static_cast<LRESULT>(count);
        }
        case SCI_GETFIRSTVISIBLELINE:
            return firstVisibleLine;
        case SCI_LINESONSCREEN:
            return linesOnScreen;
        case SCI_SETTEXT:
            if (readOnly)
                return 0;
            // The text is taken up to its first NUL.
            document = reinterpret_cast<const char *>(lParam);
            select(0, 0);
            return 0;
        case SCI_GOTOLINE:
            lastGotoLine = static_cast<long>(wParam);
            select(lineStart(lastGotoLine), lineStart(lastGotoLine));
            return 0;
        case SCI_GETSELECTIONSTART:
            return static_cast<LRESULT>(queriedStart());
        case SCI_GETSELECTIONEND:
            return static_cast<LRESULT>(queriedEnd());
        case SCI_GETSELECTIONS:
            return static_cast<LRESULT>(1 + moreSelections.size());
        case SCI_SELECTIONISRECTANGLE:
            return rectangular ? 1 : 0;
        case SCI_GETCODEPAGE:
            return codePage;
        case SCI_GETREADONLY:
            return readOnly ? 1 : 0;
        case SCI_SETREADONLY:
            readOnly = wParam != 0;
            return 0;
        case SCI_GETEOLMODE:
            return eolMode;
        case SCI_GETRANGEPOINTER:
            if (static_cast<std::size_t>(wParam) > document.size())
                return 0;
            // This points into the string's own storage, so a later change to the document can
            // invalidate it.
            return reinterpret_cast<LRESULT>(document.data() + wParam);
        case SCI_REPLACESEL: {
            if (readOnly)
                return 0;
            const char *text = reinterpret_cast<const char *>(lParam);
            const std::size_t start = selectionStart();
            // The main selection is replaced; select then leaves an empty selection behind the new
            // text and drops the further ones.
            document.replace(start, selectionEnd() - start, text);
            select(start + std::strlen(text), start + std::strlen(text));
            return 0;
        }
        case SCI_GETCURRENTPOS:
            return static_cast<LRESULT>(caret);
        case SCI_GETANCHOR:
            return static_cast<LRESULT>(anchor);
        case SCI_BEGINUNDOACTION:
            // Nested begins merely raise the depth, so one undo takes back the whole group. This
            // relies on each begin being paired with an end.
            if (undoDepth++ == 0)
                undoSteps.push_back(document);
            return 0;
        case SCI_ENDUNDOACTION:
            --undoDepth;
            return 0;
        case SCI_UNDO:
            if (!undoSteps.empty()) {
                // Edits made outside an undo action left no snapshot, so undo goes back past them
                // to the latest one stored.
                document = undoSteps.back();
                undoSteps.pop_back();
            }
            return 0;
        case SCI_SETTARGETRANGE:
            targetStart = std::min(static_cast<std::size_t>(wParam), document.size());
            targetEnd = std::min(static_cast<std::size_t>(lParam), document.size());
            return 0;
        case SCI_REPLACETARGET: {
            if (readOnly)
                return 0;
            const char *text = reinterpret_cast<const char *>(lParam);
            // A negative length means the text ends at its NUL; an explicit one allows NULs inside
            // the text.
            const std::size_t length = static_cast<LRESULT>(wParam) < 0
                ? std::strlen(text)
                : static_cast<std::size_t>(wParam);
            document.replace(targetStart, targetEnd - targetStart, text, length);
            // The target now covers the inserted text, so a second replacement would overwrite it.
            targetEnd = targetStart + length;
            // The ends are cut to the new size, not shifted with the text: caret 9 in a document
            // now 6 bytes long becomes 6.
            select(std::min(anchor, document.size()), std::min(caret, document.size()));
            return static_cast<LRESULT>(length);
        }
        // Without folds or wrapping every document line is one line on screen.
        case SCI_DOCLINEFROMVISIBLE:
        case SCI_VISIBLEFROMDOCLINE:
            return static_cast<LRESULT>(wParam);
        case SCI_SETFIRSTVISIBLELINE:
            firstVisibleLine = static_cast<long>(wParam);
            return 0;
        case SCI_SETSEL:
            // A negative end stands for the end of the document.
            select(static_cast<std::size_t>(wParam),
                lParam < 0 ? document.size() : static_cast<std::size_t>(lParam));
            return 0;
        default:
            return 0;
        }
    }

    HWND window = nullptr;
};
