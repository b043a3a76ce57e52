#include "FuzzSupport.h"
#include "LineDiff.h"

#include <cstdlib>
#include <string_view>

// Two texts split at the first NUL: the changes found between them must make
// the second out of the first, and every position must land inside it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::string_view before = input.substr(0, split);
    const std::string_view after = input.substr(std::min(split + 1, input.size()));

    const LineDiff::Comparison comparison = LineDiff::compared(before, after);
    // A small limit now and then, so that the give-up path runs too.
    const std::size_t limit = size % 7 == 0 ? 64 : 0;
    const std::vector<LineDiff::Change> changes
        = LineDiff::changes(comparison, limit).value_or(LineDiff::wholeChange(comparison));
    if (LineDiff::applied(before, LineDiff::replacements(comparison, changes)) != after)
        std::abort();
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
