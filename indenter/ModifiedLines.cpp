/*
 * Finds the lines that count as modified, either from the editor's marker bits or by comparing the
 * document with the bytes of its saved file, and narrows a list of changes to such lines. Line
 * numbers start at 0, and the line lists run strictly upwards, which changesOnLines needs to
 * recognise neighbours. The functions share no state.
 */
#include "ModifiedLines.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

namespace ModifiedLines {

bool markedModified(unsigned int markers)
{
    // Marker n is bit n of the mask, so 23 and 24 together test 0x1800000; the saved and
    // reverted-to-origin bits have no influence.
    return markers & ((1u << historyModifiedMarker) | (1u << historyRevertedToModifiedMarker));
}

std::vector<std::size_t> linesDifferingFrom(std::string_view saved, std::string_view document)
{
    const LineDiff::Comparison comparison = LineDiff::compared(saved, document);
    // Without a list of changes from LineDiff, the result of wholeChange stands in, so the loop
    // below still has something to walk.
    const std::vector<LineDiff::Change> changes
        = LineDiff::changes(comparison).value_or(LineDiff::wholeChange(comparison));
    const std::size_t lineCount = comparison.afterLines();
    std::vector<std::size_t> lines;
    for (const LineDiff::Change &change : changes) {
        std::size_t first = change.afterLine;
        std::size_t end = change.afterLine + change.afterCount;
        if (change.afterCount == 0) {
            if (lineCount == 0)
                continue;
            first = std::min(first, lineCount - 1);
            end = first + 1;
        }
        // A removal and the next change can name the same line; comparing with the last entry
        // keeps the list ascending and free of duplicates.
        for (std::size_t line = first; line < end; ++line)
            if (lines.empty() || lines.back() < line)
                lines.push_back(line);
    }
    return lines;
}

namespace {

// A path from the host's wide form without the locale's conversion, which
// throws on a character the locale lacks.
std::filesystem::path pathOf(const std::wstring &hostPath)
{
#ifdef _WIN32
    return std::filesystem::path(hostPath);
#else
    std::string utf8;
    for (const wchar_t wide : hostPath) {
        auto c = static_cast<char32_t>(wide);
        // Surrogates and values above 0x10FFFF have no UTF-8 form, so the replacement character
        // takes their place.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            // For example, 0xE9 becomes the two bytes 0xC3 0xA9: the upper bits go into the lead
            // byte, the lower six into the next.
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // On this side a path is its bytes: no conversion.
    return std::filesystem::path(utf8);
#endif
}

} // namespace

std::optional<std::string> savedFileBytes(const std::wstring &hostPath)
{
    // Without Qt: the plugin's editor side is built without it.
    const std::filesystem::path path = pathOf(hostPath);
    // A bare name may well be a file in the current folder, not this document's.
    std::error_code error;
    // The overload with an error code reports failure as false instead of throwing; a folder is
    // turned away here too.
    if (hostPath.empty() || !path.is_absolute() || !std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    // Text mode on Windows would drop carriage returns, and the comparison with the document would
    // then see other line ends.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return bytes;
}

std::vector<std::size_t> allLines(std::size_t lineCount)
{
    std::vector<std::size_t> lines(lineCount);
    std::iota(lines.begin(), lines.end(), std::size_t { 0 });
    return lines;
}

std::vector<LineDiff::Change> changesOnLines(
    const std::vector<LineDiff::Change> &changes, const std::vector<std::size_t> &lines)
{
    std::vector<LineDiff::Change> on;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end] == lines[end - 1] + 1)
            ++end;
        const std::vector<LineDiff::Change> within
            = LineDiff::changesWithin(changes, lines[i], lines[end - 1] + 1);
        on.insert(on.end(), within.begin(), within.end());
        i = end;
    }
    return on;
}

} // namespace ModifiedLines
