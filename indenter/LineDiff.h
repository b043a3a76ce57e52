#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A document and its formatted form compared by lines, so that only what
// changed is put back and the user's place (caret, scroll, markers) is kept.
// A line ends after "\n", or after a "\r" that no "\n" follows, as Scintilla
// counts lines.
namespace LineDiff {

// Where each line starts, and the text's length last: line i is
// [starts[i], starts[i + 1]). Four bytes a line where the text is below 4 GiB:
// the tables of a large document are held beside all its other forms.
class LineStarts {
public:
    LineStarts() = default;
    explicit LineStarts(std::string_view text);

    std::size_t operator[](std::size_t index) const
    {
        return wide.empty() ? narrow[index] : wide[index];
    }
    std::size_t size() const { return wide.empty() ? narrow.size() : wide.size(); }
    // The line that holds position (the last line for the text's end).
    std::size_t lineOf(std::size_t position) const;

private:
    std::vector<std::uint32_t> narrow;
    std::vector<std::size_t> wide;
};

LineStarts lineStarts(std::string_view text);

struct Comparison {
    std::string_view before;
    std::string_view after;
    LineStarts beforeStarts;
    LineStarts afterStarts;

    std::size_t beforeLines() const { return beforeStarts.size() - 1; }
    std::size_t afterLines() const { return afterStarts.size() - 1; }
};

// The views must outlive the comparison.
Comparison compared(std::string_view before, std::string_view after);

// Lines [beforeLine, beforeLine + beforeCount) of the text before became lines
// [afterLine, afterLine + afterCount) of the text after.
struct Change {
    std::size_t beforeLine = 0;
    std::size_t beforeCount = 0;
    std::size_t afterLine = 0;
    std::size_t afterCount = 0;

    bool operator==(const Change &other) const
    {
        return beforeLine == other.beforeLine && beforeCount == other.beforeCount
            && afterLine == other.afterLine && afterCount == other.afterCount;
    }
};

// The work a comparison may take per line of both texts, beyond which it
// gives up (measured in bench/Apply.cpp: a 20 MiB document with every line
// changed stays below the whole replacement's time).
constexpr std::size_t workPerLine = 64;

// The changes in ascending order; nullopt when the comparison would take more
// than workLimit steps (0: workPerLine for each line, and a floor for small
// texts). Not always the fewest lines: the texts are walked side by side while
// their lines are alike; between the places where they are in step again,
// lines that occur once in both anchor the comparison, and a stretch too
// costly to compare line by line counts as changed as a whole. Where most of
// a large text differs, the rest of it is one change.
std::optional<std::vector<Change>> changes(const Comparison &comparison, std::size_t workLimit = 0);

// Everything as one change: the whole replacement.
std::vector<Change> wholeChange(const Comparison &comparison);

// The changes that lie within lines [firstLine, endLine) of the text before:
// a change of as many lines as it replaces is cut to the lines within, any
// other change reaching outside is left out, and so are lines inserted at
// either edge.
std::vector<Change> changesWithin(
    const std::vector<Change> &changes, std::size_t firstLine, std::size_t endLine);

// The bytes [start, end) of the text before take text (a view into the text
// after). The changes' lines without the bytes they keep at either end, where
// that cuts next to a blank or line end: such a byte is one character in
// every code page, so no character is split. Ascending; applied from the last
// to the first, each range is still where it was.
struct Replacement {
    std::size_t start = 0;
    std::size_t end = 0;
    std::string_view text;
};
std::vector<Replacement> replacements(
    const Comparison &comparison, const std::vector<Change> &changes);

// The text before with the replacements made.
std::string applied(std::string_view before, const std::vector<Replacement> &replacements);

// Where a position of the text before lies once the changes are made: on the
// same character outside them; inside one, on the same line of its new lines
// (the last where it has fewer) and the same column, clamped to the line, or
// as far from the line's end where both lines end alike. In a UTF-8 text
// (utf8) a clamped column is moved back to the start of its character.
std::size_t mappedPosition(const Comparison &comparison, const std::vector<Change> &changes,
    std::size_t position, bool utf8);

// The line that shows the same text once the changes are made, by the same rule.
std::size_t mappedLine(
    const Comparison &comparison, const std::vector<Change> &changes, std::size_t line);

// The line of the text before that holds position.
std::size_t lineOf(const Comparison &comparison, std::size_t position);

// The length of the line end just before position of the text once the
// changes are made (0, 1 or 2 bytes).
std::size_t lineEndBefore(
    const Comparison &comparison, const std::vector<Change> &changes, std::size_t position);

} // namespace LineDiff
