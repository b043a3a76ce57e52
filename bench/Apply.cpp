// apply_ms_20_<N>pct: putting a formatted result back into a 20 MiB document
// of which N % of the lines changed, as "Indent text" does it (the lines
// compared, only the changed ranges replaced in one undo step);
// apply_ratio_20_<N>pct: that against replacing the whole text (SCI_SETTEXT).
// The indenter's run is left out: both sides start from the same result.

#include "BenchSupport.h"

#ifdef QUENFOLD_BENCH_HAVE_QSCINTILLA

#include "LineDiff.h"

#include <Qsci/qsciscintillabase.h>

#include <string>

using namespace Bench;

namespace {

// About 20 MiB of C-like lines, and the same with every step-th line indented
// further (step 1: every line).
std::string document(int step, bool formatted)
{
    std::string text;
    // The extra MiB leaves room for the line that crosses the 20 MiB mark, so the string never has
    // to move while it grows.
    text.reserve(21 * 1024 * 1024);
    for (int line = 0; text.size() < 20 * 1024 * 1024; ++line) {
        if (formatted && line % step == 0)
            text += "    ";
        text += "    value" + std::to_string(line) + " = compute(value" + std::to_string(line - 1)
            + ");\n";
    }
    return text;
}

// The plugin's apply (plugin/EditorCommands.cpp), message for message.
void applyChanged(QsciScintillaBase &view, const std::string &result)
{
    const long length = view.SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH);
    // This points into Scintilla's own buffer and holds only until the text is next modified, so
    // all comparing and mapping is done before the first replacement.
    const auto *bytes = static_cast<const char *>(
        view.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const LineDiff::Comparison comparison
        = LineDiff::compared(std::string_view(bytes, std::size_t(length)), result);
    // When changes() gives no list, one change covering the whole comparison takes its place, and
    // the code below needs no second path.
    const std::vector<LineDiff::Change> changes
        = LineDiff::changes(comparison).value_or(LineDiff::wholeChange(comparison));
    const std::size_t caret = LineDiff::mappedPosition(comparison, changes,
        std::size_t(view.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)), true);
    const std::vector<LineDiff::Replacement> replacements
        = LineDiff::replacements(comparison, changes);
    view.SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    // Going from the last replacement to the first keeps the offsets of those still to come valid,
    // given a list in ascending order. Had 4 bytes been inserted at 100 first, a range starting at
    // 500 would have moved to 504.
    for (auto replacement = replacements.rbegin(); replacement != replacements.rend();
         ++replacement) {
        view.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE,
            static_cast<unsigned long>(replacement->start), static_cast<long>(replacement->end));
        // The length is passed along, so the replacement text needs no terminating zero.
        view.SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
            static_cast<unsigned long>(replacement->text.size()), replacement->text.data());
    }
    view.SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    // The caret was mapped to a position in the new text, so it can be set only after the last
    // replacement. Equal ends leave nothing selected.
    view.SendScintilla(
        QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(caret), static_cast<long>(caret));
}

} // namespace

void runApply()
{
    const QList<int> percents { 1, 10, 100 };
    QStringList figures;
    for (int percent : percents)
        figures << QStringLiteral("apply_ms_20_%1pct").arg(percent)
                << QStringLiteral("apply_ratio_20_%1pct").arg(percent);
    // Leaving here spares a filtered run the editor widget and the 20 MiB texts.
    if (wantedOf(figures).isEmpty())
        return;

    QsciScintillaBase view;
    // As in quenfold-host: QScintilla's own work at every text change told
    // would be measured, not the editor's (host/EditorView.cpp).
    view.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
        static_cast<unsigned long>(
            QsciScintillaBase::SC_MOD_CHANGEFOLD | QsciScintillaBase::SC_MOD_CHANGEMARKER));
    const std::string original = document(1, false);
    for (int percent : percents) {
        const QString msName = QStringLiteral("apply_ms_20_%1pct").arg(percent);
        const QString ratioName = QStringLiteral("apply_ratio_20_%1pct").arg(percent);
        if (!wanted(msName) && !wanted(ratioName))
            continue;
        // The step is the inverse of the share: 1 % gives every 100th line, 10 % every 10th and
        // 100 % every line. The percentages must divide 100 for this to be exact.
        const std::string result = document(100 / percent, true);
        // Once false this stays false, so a single differing run on either side, warm-up included,
        // brings the note below.
        bool same = true;
        // Both sides start from the same text, caret and empty undo history. Without the emptying,
        // each run would add its 20 MiB to the history and burden the next one.
        const auto fresh = [&] {
            view.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, original.c_str());
            view.SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            view.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 1000UL);
            settle();
        };
        // Runs after the clock has stopped, so comparing 20 MiB is not part of either side's time.
        const auto check = [&] {
            const long length = view.SendScintilla(QsciScintillaBase::SCI_GETTEXTLENGTH);
            const auto *bytes = static_cast<const char *>(
                view.SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
            same = same && std::string_view(bytes, std::size_t(length)) == result;
        };
        // Side A applies the changed ranges and side B sets the whole text, so a ratio below 1
        // means that the ranges were faster. With the warm-up, each side runs six times.
        const Paired paired = alternate(
            5,
            [&] {
                fresh();
                const double ms = elapsedMs([&] { applyChanged(view, result); });
                check();
                return ms;
            },
            [&] {
                fresh();
                const double ms = elapsedMs([&] {
                    view.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, result.c_str());
                });
                check();
                return ms;
            });
        if (!same)
            note(msName + QStringLiteral(": the result differs from the whole replacement's"));
        if (wanted(msName))
            printFigure(msName, paired.medianA);
        if (wanted(ratioName))
            printFigure(ratioName, paired.ratio);
        note(QStringLiteral("20 MiB, %1 % of the lines changed: whole replacement %2 ms (median)")
                 .arg(percent)
                 .arg(paired.medianB));
    }
    view.SendScintilla(QsciScintillaBase::SCI_SETTEXT, 0UL, "");
}

#else

// Keeps the entry point in builds without QScintilla. The names repeat those the other runApply
// puts together from its percentages, so a change to that list has to be made here too.
void runApply()
{
    Bench::skipAll(
        Bench::wantedOf({ QStringLiteral("apply_ms_20_1pct"), QStringLiteral("apply_ms_20_10pct"),
            QStringLiteral("apply_ms_20_100pct"), QStringLiteral("apply_ratio_20_1pct"),
            QStringLiteral("apply_ratio_20_10pct"), QStringLiteral("apply_ratio_20_100pct") }),
        QStringLiteral("QScintilla is not part of this build"));
}

#endif
