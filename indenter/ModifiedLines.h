#pragma once

#include "LineDiff.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which lines of a document were modified since it was opened or saved, and
// which of a formatted result's changes may be made on them alone.
namespace ModifiedLines {

// The change history's markers (SCI_MARKERGET's bits) that stand for a line
// that differs from the saved file: modified since the save, or taken back to
// a state before it. A change saved, or undone to what was opened, is not.
constexpr int historyRevertedToOriginMarker = 21;
constexpr int historySavedMarker = 22;
constexpr int historyModifiedMarker = 23;
constexpr int historyRevertedToModifiedMarker = 24;

bool markedModified(unsigned int markers);

// The lines of document that differ from saved, ascending; a line removed
// counts for the line now in its place (the last line where none follows).
std::vector<std::size_t> linesDifferingFrom(std::string_view saved, std::string_view document);

// The saved file's bytes at path, as the host names the document; nullopt
// for an untitled document (a bare name) or a file that cannot be read.
std::optional<std::string> savedFileBytes(const std::wstring &path);

// Every line of a document of lineCount lines.
std::vector<std::size_t> allLines(std::size_t lineCount);

// The changes that lie within the given lines (ascending), each stretch of
// neighbouring lines taken as LineDiff::changesWithin takes a selection's.
std::vector<LineDiff::Change> changesOnLines(
    const std::vector<LineDiff::Change> &changes, const std::vector<std::size_t> &lines);

} // namespace ModifiedLines
