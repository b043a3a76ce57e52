#include "FuzzSupport.h"
#include "LineDiff.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

// Two texts split at the first NUL: the changes found between them must make
// the second out of the first, and every position must land inside it. The
// line starts found in blocks must be those found byte by byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::string_view before = input.substr(0, split);
    const std::string_view after = input.substr(std::min(split + 1, input.size()));

    const LineDiff::Comparison comparison = LineDiff::compared(before, after);
    for (const auto &[text, starts] : { std::pair(before, &comparison.beforeStarts),
             std::pair(after, &comparison.afterStarts) }) {
        std::vector<std::size_t> expected { 0 };
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n'
                || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
                expected.push_back(i + 1);
        }
        if (expected.back() != text.size())
            expected.push_back(text.size());
        const std::size_t lines = expected.size() - 1;
        if (starts->size() != expected.size() || (*starts)[lines] != text.size())
            std::abort();
        for (std::size_t line = 0; line < lines; ++line) {
            if ((*starts)[line] != expected[line] || starts->lineOf(expected[line]) != line
                || starts->lineOf(expected[line + 1] - 1) != line)
                std::abort();
        }
    }

    // A small limit now and then, so that the give-up path runs too.
    const std::size_t limit = size % 7 == 0 ? 64 : 0;
    const std::vector<LineDiff::Change> changes
        = LineDiff::changes(comparison, limit).value_or(LineDiff::wholeChange(comparison));
    if (LineDiff::applied(before, LineDiff::replacements(comparison, changes)) != after)
        std::abort();
    for (std::size_t i = 1; i < changes.size(); ++i) {
        if (changes[i].beforeLine < changes[i - 1].beforeLine + changes[i - 1].beforeCount
            || changes[i].afterLine < changes[i - 1].afterLine + changes[i - 1].afterCount)
            std::abort();
    }
    for (std::size_t position = 0; position <= before.size(); ++position) {
        if (LineDiff::mappedPosition(comparison, changes, position, true) > after.size())
            std::abort();
    }
    for (std::size_t line = 0; line < comparison.beforeLines(); ++line) {
        if (comparison.afterLines() > 0
            && LineDiff::mappedLine(comparison, changes, line) > comparison.afterLines())
            std::abort();
    }
    // Any part of the changes is a valid edit of the text before as well.
    const std::size_t first = comparison.beforeLines() / 3;
    const std::vector<LineDiff::Change> within
        = LineDiff::changesWithin(changes, first, first + comparison.beforeLines() / 2 + 1);
    const std::string partly
        = LineDiff::applied(before, LineDiff::replacements(comparison, within));
    for (std::size_t position = 0; position <= before.size(); ++position) {
        if (LineDiff::mappedPosition(comparison, within, position, false) > partly.size())
            std::abort();
    }
    return 0;
}
