/*
 * Tells whether a run continues a series by comparing the buffer id, length and hash of the text
 * with what was last recorded.
 */
#include "PreviewSeries.h"

#include <functional>

const std::string &PreviewSeries::textToFormat(std::intptr_t bufferId, std::string_view text)
{
    if (!continuesWith(bufferId, text)) {
        on = true;
        document = bufferId;
        originalText.assign(text);
        // The starting text counts as left too, so asking again before a result is recorded keeps
        // the same original.
        left(text, false);
    }
    return originalText;
}

bool PreviewSeries::continuesWith(std::intptr_t bufferId, std::string_view text) const
{
    // A fingerprint rather than a copy: the document is not held a third time.
    return on && bufferId == document && text.size() == leftLength
        && fingerprint(text) == leftFingerprint;
}

void PreviewSeries::left(std::string_view text, bool undoStepMade)
{
    leftLength = text.size();
    leftFingerprint = fingerprint(text);
    undoStep = undoStepMade;
}

void PreviewSeries::end()
{
    on = false;
    undoStep = false;
    // Swapping with a temporary frees the memory, which clear() may keep.
    std::string().swap(originalText);
}

std::size_t PreviewSeries::fingerprint(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}
