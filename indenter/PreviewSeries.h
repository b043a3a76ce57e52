#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// With auto update on, the runs for a series of parameter changes each format
// the text as it was before the series' first run, not the previous result, so
// that what an option does is what the user sees (an option that keeps or skips
// something would otherwise show nothing on a text already formatted), and
// the whole series stays one undo step. A series goes on only while the same
// document holds exactly what the series' last run left; anything else (an
// edit, another document) starts a new one.
class PreviewSeries {
public:
    // The text a run on DOCUMENT, the bytes of the document BUFFERID, is to
    // format: the series' original while the series goes on, else DOCUMENT
    // itself, which starts a new series.
    const std::string &textToFormat(std::intptr_t bufferId, std::string_view document);
    bool continuesWith(std::intptr_t bufferId, std::string_view document) const;
    // What the series' last run left in its document, and whether one undo
    // step of the series' own now leads back to its original.
    void left(std::string_view document, bool undoStepMade);
    bool hasUndoStep() const { return undoStep; }
    const std::string &original() const { return originalText; }
    // The next run starts a new series.
    void end();

private:
    static std::size_t fingerprint(std::string_view text);

    bool on = false;
    std::intptr_t document = 0;
    std::string originalText;
    std::size_t leftLength = 0;
    std::size_t leftFingerprint = 0;
    bool undoStep = false;
};
