#include "LineDiff.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace LineDiff {

namespace {

// A large document has hundreds of thousands of lines: their ends are found
// sixteen bytes at a time where the processor can, else with memchr.
template <typename Index> std::vector<Index> startsOf(std::string_view text)
{
    std::vector<Index> starts { 0 };
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    const char *from = begin;
#if defined(__SSE2__)
    // A line ends after each LF, and after each CR that no LF follows.
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const __m128i carriageReturns = _mm_set1_epi8('\r');
    for (; end - from >= 17; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + 1));
        auto ends = static_cast<unsigned int>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeeds),
                _mm_andnot_si128(
                    _mm_cmpeq_epi8(next, lineFeeds), _mm_cmpeq_epi8(bytes, carriageReturns)))));
        for (; ends != 0; ends &= ends - 1)
            starts.push_back(static_cast<Index>(from - begin + __builtin_ctz(ends) + 1));
    }
#endif
    const auto next = [end](const char *at, char wanted) {
        const void *found
            = at < end ? std::memchr(at, wanted, static_cast<std::size_t>(end - at)) : nullptr;
        return found ? static_cast<const char *>(found) : end;
    };
    const char *lineFeed = next(from, '\n');
    const char *carriageReturn = next(from, '\r');
    while (lineFeed != end || carriageReturn != end) {
        const char *lineEnd = lineFeed < carriageReturn             ? lineFeed + 1
            : carriageReturn + 1 < end && carriageReturn[1] == '\n' ? carriageReturn + 2
                                                                    : carriageReturn + 1;
        starts.push_back(static_cast<Index>(lineEnd - begin));
        if (lineFeed < lineEnd)
            lineFeed = next(lineEnd, '\n');
        if (carriageReturn < lineEnd)
            carriageReturn = next(lineEnd, '\r');
    }
    if (starts.back() != text.size())
        starts.push_back(static_cast<Index>(text.size()));
    return starts;
}

template <typename Index>
std::size_t lineHolding(const std::vector<Index> &starts, std::size_t position)
{
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, position,
        [](std::size_t wanted, Index start) { return wanted < start; });
    return static_cast<std::size_t>(after - starts.begin()) - 1;
}

} // namespace

LineStarts::LineStarts(std::string_view text)
{
    if (text.size() <= std::numeric_limits<std::uint32_t>::max())
        narrow = startsOf<std::uint32_t>(text);
    else
        wide = startsOf<std::size_t>(text);
}

std::size_t LineStarts::lineOf(std::size_t position) const
{
    return wide.empty() ? lineHolding(narrow, position) : lineHolding(wide, position);
}

LineStarts lineStarts(std::string_view text)
{
    return LineStarts(text);
}

Comparison compared(std::string_view before, std::string_view after)
{
    return { before, after, LineStarts(before), LineStarts(after) };
}

namespace {

std::string_view lineText(std::string_view text, const LineStarts &starts, std::size_t line)
{
    return text.substr(starts[line], starts[line + 1] - starts[line]);
}

// Lines as numbers: equal lines get equal numbers, so that the comparison
// compares numbers, not bytes.
struct NumberedLines {
    std::vector<std::uint32_t> before;
    std::vector<std::uint32_t> after;
    std::size_t distinct = 0;
};

std::uint64_t hashOf(std::string_view text)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 32;
    }
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, text.size() - i);
    hash = (hash ^ word) * 0xC4CEB9FE1A85EC53ull;
    return hash ^ (hash >> 29);
}

std::size_t tableCapacity(std::size_t entries)
{
    std::size_t capacity = 16;
    while (capacity < 2 * entries)
        capacity *= 2;
    return capacity;
}

struct Range {
    std::size_t beforeFirst;
    std::size_t beforeEnd;
    std::size_t afterFirst;
    std::size_t afterEnd;
};

// The lines of range numbered from 0 on each side. An open table over the
// lines' hashes: a large stretch has hundreds of thousands of lines, which a
// node per line would scatter over the heap.
NumberedLines numbered(const Comparison &comparison, const Range &range)
{
    const std::size_t lineCount
        = range.beforeEnd - range.beforeFirst + range.afterEnd - range.afterFirst;
    const std::size_t capacity = tableCapacity(lineCount);
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t number = 0; // the line's number + 1; 0: empty
    };
    std::vector<Slot> slots(capacity);
    // By number, the line that first had it: its index, the top bit set for
    // the text after. Four bytes where a view of the line would take sixteen.
    constexpr std::uint32_t afterSide = 0x80000000u;
    std::vector<std::uint32_t> firstLines;
    firstLines.reserve(lineCount);
    const auto firstText = [&](std::uint32_t first) {
        return first & afterSide
            ? lineText(comparison.after, comparison.afterStarts, first & ~afterSide)
            : lineText(comparison.before, comparison.beforeStarts, first);
    };
    const auto number = [&](std::string_view text, const LineStarts &starts, std::size_t first,
                            std::size_t end, std::uint32_t side) {
        std::vector<std::uint32_t> result(end - first);
        for (std::size_t line = first; line < end; ++line) {
            const std::string_view lineText
                = text.substr(starts[line], starts[line + 1] - starts[line]);
            const std::uint64_t hash = hashOf(lineText);
            const auto tag = static_cast<std::uint32_t>(hash >> 32);
            for (std::size_t index = hash & (capacity - 1);; index = (index + 1) & (capacity - 1)) {
                Slot &slot = slots[index];
                if (slot.number == 0) {
                    firstLines.push_back(static_cast<std::uint32_t>(line) | side);
                    slot = { tag, static_cast<std::uint32_t>(firstLines.size()) };
                    result[line - first] = slot.number - 1;
                    break;
                }
                if (slot.tag == tag && firstText(firstLines[slot.number - 1]) == lineText) {
                    result[line - first] = slot.number - 1;
                    break;
                }
            }
        }
        return result;
    };
    NumberedLines lines;
    lines.before
        = number(comparison.before, comparison.beforeStarts, range.beforeFirst, range.beforeEnd, 0);
    lines.after = number(
        comparison.after, comparison.afterStarts, range.afterFirst, range.afterEnd, afterSide);
    lines.distinct = firstLines.size();
    return lines;
}

// A stretch of more differing lines than this counts as changed as a whole:
// the shortest edit's trace grows with their square.
constexpr std::size_t maxEditLength = 1000;

class Differ {
public:
    Differ(const NumberedLines &lines, std::size_t workLimit)
        : lines(lines), workLimit(workLimit), counts(lines.distinct)
    {
    }

    bool run(Range whole)
    {
        std::vector<Range> pending { whole };
        while (!pending.empty()) {
            Range range = pending.back();
            pending.pop_back();
            if (!trimmed(range))
                continue;
            if (!spend(range.beforeEnd - range.beforeFirst + range.afterEnd - range.afterFirst))
                return false;
            if (!splitAtUniqueLines(range, pending) && !shortestEdit(range))
                return false;
        }
        return true;
    }

    std::vector<Change> found;
    std::size_t spent() const { return work; }

private:
    bool spend(std::size_t steps)
    {
        work += steps;
        return work <= workLimit;
    }

    // Drops the lines both ends share; false when nothing is left to compare.
    bool trimmed(Range &range)
    {
        while (range.beforeFirst < range.beforeEnd && range.afterFirst < range.afterEnd
            && lines.before[range.beforeFirst] == lines.after[range.afterFirst]) {
            ++range.beforeFirst;
            ++range.afterFirst;
        }
        while (range.beforeFirst < range.beforeEnd && range.afterFirst < range.afterEnd
            && lines.before[range.beforeEnd - 1] == lines.after[range.afterEnd - 1]) {
            --range.beforeEnd;
            --range.afterEnd;
        }
        if (range.beforeFirst == range.beforeEnd || range.afterFirst == range.afterEnd) {
            if (range.beforeFirst != range.beforeEnd || range.afterFirst != range.afterEnd)
                add(range);
            return false;
        }
        return true;
    }

    void add(const Range &range)
    {
        found.push_back({ range.beforeFirst, range.beforeEnd - range.beforeFirst, range.afterFirst,
            range.afterEnd - range.afterFirst });
    }

    // Lines found once on each side, in the longest run that keeps their order
    // on both, cut the range into the stretches between them.
    bool splitAtUniqueLines(const Range &range, std::vector<Range> &pending)
    {
        // Counted by line number in a table kept from range to range; only
        // the entries of this range are cleared afterwards.
        for (std::size_t line = range.beforeFirst; line < range.beforeEnd; ++line) {
            Count &count = counts[lines.before[line]];
            ++count.before;
            count.beforeLine = static_cast<std::uint32_t>(line);
        }
        for (std::size_t line = range.afterFirst; line < range.afterEnd; ++line) {
            Count &count = counts[lines.after[line]];
            ++count.after;
            count.afterLine = static_cast<std::uint32_t>(line);
        }
        std::vector<std::pair<std::size_t, std::size_t>> unique;
        for (std::size_t line = range.beforeFirst; line < range.beforeEnd; ++line) {
            const Count &count = counts[lines.before[line]];
            if (count.before == 1 && count.after == 1)
                unique.emplace_back(line, count.afterLine);
        }
        for (std::size_t line = range.beforeFirst; line < range.beforeEnd; ++line)
            counts[lines.before[line]] = Count();
        for (std::size_t line = range.afterFirst; line < range.afterEnd; ++line)
            counts[lines.after[line]] = Count();
        if (unique.empty())
            return false;

        // The longest increasing run of after lines (patience sorting).
        std::vector<std::size_t> tails;
        std::vector<std::size_t> previous(unique.size());
        for (std::size_t i = 0; i < unique.size(); ++i) {
            const auto place = std::lower_bound(tails.begin(), tails.end(), unique[i].second,
                [&](std::size_t tail, std::size_t afterLine) {
                    return unique[tail].second < afterLine;
                });
            previous[i] = place == tails.begin() ? SIZE_MAX : *(place - 1);
            if (place == tails.end())
                tails.push_back(i);
            else
                *place = i;
        }
        std::vector<std::size_t> anchors;
        for (std::size_t i = tails.back(); i != SIZE_MAX; i = previous[i])
            anchors.push_back(i);
        std::reverse(anchors.begin(), anchors.end());

        std::size_t beforeFrom = range.beforeFirst;
        std::size_t afterFrom = range.afterFirst;
        for (std::size_t anchor : anchors) {
            pending.push_back(
                { beforeFrom, unique[anchor].first, afterFrom, unique[anchor].second });
            beforeFrom = unique[anchor].first + 1;
            afterFrom = unique[anchor].second + 1;
        }
        pending.push_back({ beforeFrom, range.beforeEnd, afterFrom, range.afterEnd });
        return true;
    }

    // Myers's shortest edit, for a range without lines unique on both sides.
    // False only when the work limit is reached.
    bool shortestEdit(const Range &range)
    {
        const auto n = static_cast<std::ptrdiff_t>(range.beforeEnd - range.beforeFirst);
        const auto m = static_cast<std::ptrdiff_t>(range.afterEnd - range.afterFirst);
        const std::ptrdiff_t maxD = std::min<std::ptrdiff_t>(n + m, maxEditLength);
        const std::ptrdiff_t offset = maxD + 1;
        std::vector<std::ptrdiff_t> v(static_cast<std::size_t>(2 * maxD + 3), 0);
        // The furthest points of every step before the last, for the way back.
        std::vector<std::vector<std::ptrdiff_t>> trace;
        const auto same = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
            return lines.before[range.beforeFirst + static_cast<std::size_t>(x)]
                == lines.after[range.afterFirst + static_cast<std::size_t>(y)];
        };
        std::ptrdiff_t length = -1;
        for (std::ptrdiff_t d = 0; d <= maxD && length < 0; ++d) {
            trace.emplace_back(v.begin() + (offset - d), v.begin() + (offset + d + 1));
            if (!spend(static_cast<std::size_t>(2 * d + 1)))
                return false;
            for (std::ptrdiff_t k = -d; k <= d; k += 2) {
                std::ptrdiff_t x = k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])
                    ? v[offset + k + 1]
                    : v[offset + k - 1] + 1;
                std::ptrdiff_t y = x - k;
                const std::ptrdiff_t start = x;
                while (x < n && y < m && same(x, y)) {
                    ++x;
                    ++y;
                }
                if (!spend(static_cast<std::size_t>(x - start)))
                    return false;
                v[offset + k] = x;
                if (x >= n && y >= m) {
                    length = d;
                    break;
                }
            }
        }
        if (length < 0) {
            add(range);
            return true;
        }

        // Back from the end: each step is one line dropped or added, after the
        // lines both share.
        std::vector<char> steps; // 's'hared, 'd'ropped, 'a'dded, last first
        std::ptrdiff_t x = n;
        std::ptrdiff_t y = m;
        for (std::ptrdiff_t d = length; d > 0; --d) {
            const std::vector<std::ptrdiff_t> &previousV = trace[static_cast<std::size_t>(d)];
            // previousV holds diagonals -d..d after step d - 1, from index 0.
            const auto at
                = [&](std::ptrdiff_t k) { return previousV[static_cast<std::size_t>(k + d)]; };
            const std::ptrdiff_t k = x - y;
            const bool added = k == -d || (k != d && at(k - 1) < at(k + 1));
            const std::ptrdiff_t previousK = added ? k + 1 : k - 1;
            const std::ptrdiff_t previousX = at(previousK);
            const std::ptrdiff_t previousY = previousX - previousK;
            const std::ptrdiff_t middleX = added ? previousX : previousX + 1;
            for (; x > middleX; --x, --y)
                steps.push_back('s');
            steps.push_back(added ? 'a' : 'd');
            x = previousX;
            y = previousY;
        }
        std::reverse(steps.begin(), steps.end());

        std::size_t beforeLine = range.beforeFirst + static_cast<std::size_t>(x);
        std::size_t afterLine = range.afterFirst + static_cast<std::size_t>(y);
        for (std::size_t i = 0; i < steps.size();) {
            if (steps[i] == 's') {
                ++beforeLine;
                ++afterLine;
                ++i;
                continue;
            }
            Range changed { beforeLine, beforeLine, afterLine, afterLine };
            for (; i < steps.size() && steps[i] != 's'; ++i) {
                if (steps[i] == 'd')
                    ++changed.beforeEnd;
                else
                    ++changed.afterEnd;
            }
            add(changed);
            beforeLine = changed.beforeEnd;
            afterLine = changed.afterEnd;
        }
        return true;
    }

    struct Count {
        std::uint32_t before = 0;
        std::uint32_t after = 0;
        std::uint32_t beforeLine = 0;
        std::uint32_t afterLine = 0;
    };

    const NumberedLines &lines;
    std::size_t workLimit;
    std::size_t work = 0;
    std::vector<Count> counts;
};

} // namespace

namespace {

std::string_view withoutBlanks(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return std::string_view();
    return line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
}

// A change of reindented lines is cut where lines match but for their blanks:
// each such line becomes a change of its own, so that a caret, a marker or a
// selection finds its line in it.
constexpr std::size_t maxRefinedLines = 20000;

void refine(const Comparison &comparison, const Change &change, std::vector<Change> &refined)
{
    if (change.beforeCount == 0 || change.afterCount == 0
        || (change.beforeCount == 1 && change.afterCount == 1)
        || change.beforeCount + change.afterCount > maxRefinedLines) {
        refined.push_back(change);
        return;
    }
    std::unordered_map<std::string_view, std::uint32_t> numbers;
    NumberedLines lines;
    const auto number = [&](std::string_view text, const LineStarts &starts, std::size_t first,
                            std::size_t count) {
        std::vector<std::uint32_t> result;
        for (std::size_t line = first; line < first + count; ++line)
            result.push_back(numbers
                                 .try_emplace(withoutBlanks(lineText(text, starts, line)),
                                     static_cast<std::uint32_t>(numbers.size()))
                                 .first->second);
        return result;
    };
    lines.before
        = number(comparison.before, comparison.beforeStarts, change.beforeLine, change.beforeCount);
    lines.after
        = number(comparison.after, comparison.afterStarts, change.afterLine, change.afterCount);
    lines.distinct = numbers.size();
    Differ differ(lines, workPerLine * (change.beforeCount + change.afterCount) + (1u << 16));
    if (!differ.run({ 0, change.beforeCount, 0, change.afterCount })) {
        refined.push_back(change);
        return;
    }
    std::sort(differ.found.begin(), differ.found.end(),
        [](const Change &a, const Change &b) { return a.beforeLine < b.beforeLine; });
    // Between the changes the differ found, lines pair up one to one.
    std::size_t before = 0;
    std::size_t after = 0;
    const auto pairUpTo = [&](std::size_t beforeEnd) {
        for (; before < beforeEnd; ++before, ++after) {
            const std::size_t oldLine = change.beforeLine + before;
            const std::size_t newLine = change.afterLine + after;
            if (lineText(comparison.before, comparison.beforeStarts, oldLine)
                != lineText(comparison.after, comparison.afterStarts, newLine))
                refined.push_back({ oldLine, 1, newLine, 1 });
        }
    };
    for (const Change &inner : differ.found) {
        pairUpTo(inner.beforeLine);
        refined.push_back({ change.beforeLine + inner.beforeLine, inner.beforeCount,
            change.afterLine + inner.afterLine, inner.afterCount });
        before += inner.beforeCount;
        after += inner.afterCount;
    }
    pairUpTo(change.beforeCount);
}

} // namespace

namespace {

// Where two texts of length bytes first differ; length when they do not.
std::size_t firstDifference(const char *one, const char *other, std::size_t length)
{
    std::size_t at = 0;
    for (std::size_t piece = 64; at < length; piece = std::min<std::size_t>(2 * piece, 1 << 16)) {
        std::size_t size = std::min(piece, length - at);
        if (std::memcmp(one + at, other + at, size) == 0) {
            at += size;
            continue;
        }
        while (size > 16) {
            const std::size_t half = size / 2;
            if (std::memcmp(one + at, other + at, half) == 0) {
                at += half;
                size -= half;
            } else {
                size = half;
            }
        }
        while (one[at] == other[at])
            ++at;
        return at;
    }
    return length;
}

// Lines alike from a pair on, this many of them or up to the ends of both
// texts: the texts are in step again there.
constexpr std::size_t stepLines = 4;
// Pairs this far apart or nearer are tried one by one, before lines are hashed.
constexpr std::size_t nearSteps = 8;
// Candidates looked at for each line of the text before in a window.
constexpr std::size_t maxCandidates = 16;

// The texts walked side by side, lines compared in place while they are alike,
// so that a document with few changes is neither hashed nor numbered whole.
// Between the places where they are in step, the differing stretches go to
// the Differ: the anchors of lines that occur once, the shortest edit.
class InPlace {
public:
    InPlace(const Comparison &comparison, std::size_t workLimit)
        : comparison(comparison), workLimit(workLimit)
    {
    }

    // False when the work limit is reached.
    bool run()
    {
        std::size_t before = 0;
        std::size_t after = 0;
        const std::size_t beforeLines = comparison.beforeLines();
        const std::size_t afterLines = comparison.afterLines();
        beforeEnd = beforeLines;
        afterEnd = afterLines;
        before = after = alikeFrom(0, 0);
        std::size_t suffix = 0;
        const std::size_t shorter = std::min(beforeLines - before, afterLines - after);
        while (suffix < shorter && same(beforeLines - 1 - suffix, afterLines - 1 - suffix))
            ++suffix;
        beforeEnd = beforeLines - suffix;
        afterEnd = afterLines - suffix;
        if (!spend(before + suffix))
            return false;
        while (before < beforeEnd || after < afterEnd) {
            const std::optional<Pair> next = nextInStep(before, after);
            if (!next)
                return false;
            if (next->mostDiffers) {
                found.push_back({ before, beforeEnd - before, after, afterEnd - after });
                return true;
            }
            if (!solve({ before, next->before, after, next->after }))
                return false;
            before = next->before;
            after = next->after;
            const std::size_t alike = alikeFrom(before, after);
            before += alike;
            after += alike;
            if (!spend(alike))
                return false;
        }
        return true;
    }

    std::vector<Change> found;

private:
    struct Pair {
        std::size_t before = 0;
        std::size_t after = 0;
        // Most of what is left differs: it is one change.
        bool mostDiffers = false;
    };

    bool spend(std::size_t steps)
    {
        work += steps;
        return work <= workLimit;
    }

    std::string_view beforeLine(std::size_t line) const
    {
        return lineText(comparison.before, comparison.beforeStarts, line);
    }

    std::string_view afterLine(std::size_t line) const
    {
        return lineText(comparison.after, comparison.afterStarts, line);
    }

    bool same(std::size_t before, std::size_t after) const
    {
        return beforeLine(before) == afterLine(after);
    }

    // The lines alike from the pair on, up to the ends: a few compared one by
    // one, then the bytes in bulk up to the first that differs.
    std::size_t alikeFrom(std::size_t before, std::size_t after) const
    {
        std::size_t alike = 0;
        for (;;) {
            const std::size_t stop = alike + nearSteps;
            while (alike < stop && before + alike < beforeEnd && after + alike < afterEnd
                && same(before + alike, after + alike))
                ++alike;
            if (alike < stop)
                return alike;
            const std::size_t beforeFrom = comparison.beforeStarts[before + alike];
            const std::size_t afterFrom = comparison.afterStarts[after + alike];
            const std::size_t differing = beforeFrom
                + firstDifference(comparison.before.data() + beforeFrom,
                    comparison.after.data() + afterFrom,
                    std::min(comparison.beforeStarts[beforeEnd] - beforeFrom,
                        comparison.afterStarts[afterEnd] - afterFrom));
            // The lines that end before that byte are alike; one that ends just
            // there only after an LF (after a CR, the other may go on with one).
            std::size_t end = comparison.beforeStarts.lineOf(differing);
            if (comparison.beforeStarts[end] == differing && differing > 0
                && comparison.before[differing - 1] != '\n')
                --end;
            alike = std::max(alike, end - before);
        }
    }

    bool inStep(std::size_t before, std::size_t after) const
    {
        std::size_t alike = 0;
        while (alike < stepLines && before + alike < beforeEnd && after + alike < afterEnd
            && same(before + alike, after + alike))
            ++alike;
        return alike == stepLines || (before + alike == beforeEnd && after + alike == afterEnd);
    }

    // The nearest pair from which the texts are in step (the ends of both at
    // the latest), for a pair whose lines differ.
    std::optional<Pair> nextInStep(std::size_t before, std::size_t after)
    {
        for (std::size_t distance = 1; distance <= nearSteps; ++distance) {
            if (!spend(distance + 1))
                return std::nullopt;
            // Lines dropped before lines added, as the shortest edit has it.
            for (std::size_t dropped = distance + 1; dropped-- > 0;) {
                const std::size_t b = before + dropped;
                const std::size_t a = after + (distance - dropped);
                if (b <= beforeEnd && a <= afterEnd && inStep(b, a))
                    return Pair { b, a };
            }
        }
        for (std::size_t width = 4 * nearSteps;; width *= 4) {
            const std::optional<Pair> pair = inStepWithin(before, after, width);
            if (!pair || pair->before != SIZE_MAX)
                return pair;
            if (width >= 4096 && (beforeEnd - before) + (afterEnd - after) > (1u << 16)
                && mostDiffers(before, after)) {
                Pair whole;
                whole.mostDiffers = true;
                return whole;
            }
        }
    }

    // Hashes the lines of the text after in [first, end) into the window's table.
    void hashAfter(std::size_t first, std::size_t end)
    {
        const std::size_t capacity = tableCapacity(end - first);
        heads.assign(capacity, none);
        links.resize(end - first);
        // From the last, so that each chain runs in ascending lines.
        for (std::size_t line = end; line-- > first;) {
            const std::size_t slot = hashOf(afterLine(line)) & (capacity - 1);
            links[line - first] = heads[slot];
            heads[slot] = static_cast<std::uint32_t>(line - first);
        }
    }

    // Within the first width lines of both from the pair: the pair in step
    // nearest to it, {SIZE_MAX, SIZE_MAX} where there is none; nullopt beyond
    // the work limit.
    std::optional<Pair> inStepWithin(std::size_t before, std::size_t after, std::size_t width)
    {
        const std::size_t beforeStop = std::min(beforeEnd, before + width);
        const std::size_t afterStop = std::min(afterEnd, after + width);
        if (!spend(beforeStop - before + afterStop - after))
            return std::nullopt;
        Pair best { SIZE_MAX, SIZE_MAX };
        std::size_t bestDistance = SIZE_MAX;
        if (beforeStop == beforeEnd && afterStop == afterEnd) {
            best = { beforeEnd, afterEnd };
            bestDistance = beforeEnd - before + afterEnd - after;
        }
        hashAfter(after, afterStop);
        const std::size_t mask = heads.size() - 1;
        for (std::size_t b = before; b < beforeStop && b - before < bestDistance; ++b) {
            const std::string_view text = beforeLine(b);
            std::size_t candidates = 0;
            for (std::uint32_t link = heads[hashOf(text) & mask];
                 link != none && candidates < maxCandidates; link = links[link]) {
                const std::size_t a = after + link;
                if (b - before + a - after >= bestDistance)
                    break;
                ++candidates;
                if (afterLine(a) == text && inStep(b, a)) {
                    best = { b, a };
                    bestDistance = b - before + a - after;
                }
            }
            if (!spend(candidates))
                return std::nullopt;
        }
        return best;
    }

    // Looked at in a few places spread over what is left: where hardly any
    // holds a line found near its place in the other text, most of it differs
    // and comparing it line by line would cost more than it keeps.
    bool mostDiffers(std::size_t before, std::size_t after)
    {
        constexpr std::size_t places = 16;
        constexpr std::size_t reach = 1024;
        constexpr std::size_t looked = 32;
        std::size_t alike = 0;
        for (std::size_t place = 1; place < places; ++place) {
            const std::size_t b = before + (beforeEnd - before) * place / places;
            const std::size_t a = after + (afterEnd - after) * place / places;
            const std::size_t afterFirst = std::max(after, a - std::min(a, reach));
            const std::size_t afterStop = std::min(afterEnd, a + reach);
            const std::size_t beforeStop = std::min(beforeEnd, b + looked);
            hashAfter(afterFirst, afterStop);
            work += afterStop - afterFirst + beforeStop - b;
            const std::size_t mask = heads.size() - 1;
            bool found = false;
            for (std::size_t line = b; line < beforeStop && !found; ++line) {
                const std::string_view text = beforeLine(line);
                for (std::uint32_t link = heads[hashOf(text) & mask]; link != none && !found;
                     link = links[link])
                    found = afterLine(afterFirst + link) == text;
            }
            alike += found;
        }
        return alike <= 2;
    }

    bool solve(const Range &range)
    {
        const std::size_t beforeCount = range.beforeEnd - range.beforeFirst;
        const std::size_t afterCount = range.afterEnd - range.afterFirst;
        if (beforeCount == 0 || afterCount == 0 || (beforeCount == 1 && afterCount == 1)) {
            found.push_back({ range.beforeFirst, beforeCount, range.afterFirst, afterCount });
            return true;
        }
        if (work > workLimit)
            return false;
        const NumberedLines lines = numbered(comparison, range);
        Differ differ(lines, workLimit - work);
        if (!differ.run({ 0, beforeCount, 0, afterCount }))
            return false;
        work += differ.spent();
        for (const Change &change : differ.found)
            found.push_back({ range.beforeFirst + change.beforeLine, change.beforeCount,
                range.afterFirst + change.afterLine, change.afterCount });
        return true;
    }

    static constexpr std::uint32_t none = 0xFFFFFFFFu;

    const Comparison &comparison;
    std::size_t workLimit;
    std::size_t work = 0;
    std::size_t beforeEnd = 0;
    std::size_t afterEnd = 0;
    // The window's table: the first line of each slot's chain, and each
    // line's next in its chain.
    std::vector<std::uint32_t> heads;
    std::vector<std::uint32_t> links;
};

} // namespace

std::optional<std::vector<Change>> changes(const Comparison &comparison, std::size_t workLimit)
{
    // A small text may always be compared line by line: a few milliseconds at most.
    if (workLimit == 0)
        workLimit = workPerLine * (comparison.beforeLines() + comparison.afterLines()) + (1u << 20);
    // Lines are numbered in 31 bits.
    if (comparison.beforeLines() + comparison.afterLines() >= 0x80000000u)
        return std::nullopt;
    InPlace walk(comparison, workLimit);
    if (!walk.run())
        return std::nullopt;
    std::vector<Change> found = std::move(walk.found);
    std::sort(found.begin(), found.end(),
        [](const Change &a, const Change &b) { return a.beforeLine < b.beforeLine; });
    // Changes that touch become one.
    std::vector<Change> merged;
    for (const Change &change : found) {
        if (!merged.empty()
            && merged.back().beforeLine + merged.back().beforeCount == change.beforeLine
            && merged.back().afterLine + merged.back().afterCount == change.afterLine) {
            merged.back().beforeCount += change.beforeCount;
            merged.back().afterCount += change.afterCount;
        } else {
            merged.push_back(change);
        }
    }
    std::vector<Change> refined;
    for (const Change &change : merged)
        refine(comparison, change, refined);
    return refined;
}

std::vector<Change> wholeChange(const Comparison &comparison)
{
    if (comparison.before == comparison.after)
        return {};
    return { { 0, comparison.beforeLines(), 0, comparison.afterLines() } };
}

std::vector<Change> changesWithin(
    const std::vector<Change> &changes, std::size_t firstLine, std::size_t endLine)
{
    std::vector<Change> within;
    for (const Change &change : changes) {
        const std::size_t changeEnd = change.beforeLine + change.beforeCount;
        if (change.beforeCount == 0) {
            if (firstLine < change.beforeLine && change.beforeLine < endLine)
                within.push_back(change);
        } else if (firstLine <= change.beforeLine && changeEnd <= endLine) {
            within.push_back(change);
        } else if (change.beforeCount == change.afterCount && change.beforeLine < endLine
            && firstLine < changeEnd) {
            const std::size_t from = std::max(firstLine, change.beforeLine);
            const std::size_t to = std::min(endLine, changeEnd);
            within.push_back(
                { from, to - from, change.afterLine + (from - change.beforeLine), to - from });
        }
    }
    return within;
}

namespace {

// A cut between two bytes splits no character where either is below 0x40:
// no code page uses such a byte inside a character of several (DBCS trail
// bytes start at 0x40). A CR LF stays whole.
bool cutsCleanly(std::string_view text, std::size_t at)
{
    if (at == 0 || at == text.size())
        return true;
    const auto before = static_cast<unsigned char>(text[at - 1]);
    const auto after = static_cast<unsigned char>(text[at]);
    return (before < 0x40 || after < 0x40) && !(before == '\r' && after == '\n');
}

std::size_t beforeStart(const Comparison &comparison, const Change &change)
{
    return comparison.beforeStarts[change.beforeLine];
}

std::size_t beforeEnd(const Comparison &comparison, const Change &change)
{
    return comparison.beforeStarts[change.beforeLine + change.beforeCount];
}

std::size_t afterStart(const Comparison &comparison, const Change &change)
{
    return comparison.afterStarts[change.afterLine];
}

std::size_t afterEnd(const Comparison &comparison, const Change &change)
{
    return comparison.afterStarts[change.afterLine + change.afterCount];
}

// What the change makes the text's length grow by.
std::ptrdiff_t growth(const Comparison &comparison, const Change &change)
{
    return static_cast<std::ptrdiff_t>(
               afterEnd(comparison, change) - afterStart(comparison, change))
        - static_cast<std::ptrdiff_t>(
            beforeEnd(comparison, change) - beforeStart(comparison, change));
}

} // namespace

std::vector<Replacement> replacements(
    const Comparison &comparison, const std::vector<Change> &changes)
{
    std::vector<Replacement> result;
    for (const Change &change : changes) {
        const std::string_view old = comparison.before.substr(beforeStart(comparison, change),
            beforeEnd(comparison, change) - beforeStart(comparison, change));
        const std::string_view now = comparison.after.substr(afterStart(comparison, change),
            afterEnd(comparison, change) - afterStart(comparison, change));
        const std::size_t shorter = std::min(old.size(), now.size());
        std::size_t prefix = 0;
        while (prefix < shorter && old[prefix] == now[prefix])
            ++prefix;
        while (prefix > 0 && !(cutsCleanly(old, prefix) && cutsCleanly(now, prefix)))
            --prefix;
        std::size_t suffix = 0;
        while (suffix < shorter - prefix
            && old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
            ++suffix;
        while (suffix > 0
            && !(cutsCleanly(old, old.size() - suffix) && cutsCleanly(now, now.size() - suffix)))
            --suffix;
        if (old.size() == now.size() && prefix == old.size())
            continue;
        // What is kept of a text changed nearly whole is put back with the
        // rest: the editor renews its line tables at once for its whole text,
        // but removes a range's lines one by one.
        if (old.size() == comparison.before.size() && (prefix + suffix) * 100 < old.size()) {
            result.push_back({ 0, old.size(), now });
            continue;
        }
        result.push_back(
            { beforeStart(comparison, change) + prefix, beforeEnd(comparison, change) - suffix,
                now.substr(prefix, now.size() - prefix - suffix) });
    }
    return result;
}

std::string applied(std::string_view before, const std::vector<Replacement> &replacements)
{
    std::string text;
    std::size_t from = 0;
    for (const Replacement &replacement : replacements) {
        text.append(before.substr(from, replacement.start - from));
        text.append(replacement.text);
        from = replacement.end;
    }
    text.append(before.substr(from));
    return text;
}

std::size_t lineOf(const Comparison &comparison, std::size_t position)
{
    return comparison.beforeStarts.lineOf(position);
}

namespace {

// The change holding line, if any, with the growth in bytes and lines of the
// changes before it (or before line).
struct Place {
    const Change *change = nullptr;
    std::ptrdiff_t bytes = 0;
    std::ptrdiff_t lines = 0;
};

Place placeOf(const Comparison &comparison, const std::vector<Change> &changes, std::size_t line)
{
    Place place;
    for (const Change &change : changes) {
        if (change.beforeLine > line || (change.beforeLine == line && change.beforeCount > 0)) {
            if (change.beforeLine <= line && line < change.beforeLine + change.beforeCount)
                place.change = &change;
            break;
        }
        if (line < change.beforeLine + change.beforeCount) {
            place.change = &change;
            break;
        }
        place.bytes += growth(comparison, change);
        place.lines += static_cast<std::ptrdiff_t>(change.afterCount)
            - static_cast<std::ptrdiff_t>(change.beforeCount);
    }
    return place;
}

std::size_t contentLength(std::string_view line)
{
    std::size_t length = line.size();
    if (length > 0 && line[length - 1] == '\n')
        --length;
    if (length > 0 && line[length - 1] == '\r')
        --length;
    return length;
}

} // namespace

std::size_t mappedPosition(const Comparison &comparison, const std::vector<Change> &changes,
    std::size_t position, bool utf8)
{
    if (position >= comparison.before.size()) {
        std::ptrdiff_t grown = 0;
        for (const Change &change : changes)
            grown += growth(comparison, change);
        return static_cast<std::size_t>(
            static_cast<std::ptrdiff_t>(comparison.before.size()) + grown);
    }
    const std::size_t line = lineOf(comparison, position);
    const Place place = placeOf(comparison, changes, line);
    if (!place.change)
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(position) + place.bytes);

    const Change &change = *place.change;
    const std::size_t newStart = static_cast<std::size_t>(
        static_cast<std::ptrdiff_t>(beforeStart(comparison, change)) + place.bytes);
    if (change.afterCount == 0)
        return newStart;
    const std::size_t newLine
        = change.afterLine + std::min(line - change.beforeLine, change.afterCount - 1);
    const std::string_view oldText = lineText(comparison.before, comparison.beforeStarts, line);
    const std::string_view newText = lineText(comparison.after, comparison.afterStarts, newLine);
    const std::size_t oldLength = contentLength(oldText);
    const std::size_t newLength = contentLength(newText);
    std::size_t column = std::min(position - comparison.beforeStarts[line], oldLength);
    std::size_t shared = 0;
    while (shared < std::min(oldLength, newLength)
        && oldText[oldLength - 1 - shared] == newText[newLength - 1 - shared])
        ++shared;
    if (oldLength - column <= shared) {
        column = newLength - (oldLength - column);
    } else {
        column = std::min(column, newLength);
        while (utf8 && column > 0 && column < newLength
            && (static_cast<unsigned char>(newText[column]) & 0xC0) == 0x80)
            --column;
    }
    return newStart + (comparison.afterStarts[newLine] - afterStart(comparison, change)) + column;
}

std::size_t mappedLine(
    const Comparison &comparison, const std::vector<Change> &changes, std::size_t line)
{
    const Place place = placeOf(comparison, changes, line);
    if (!place.change)
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line) + place.lines);
    const Change &change = *place.change;
    const auto newFirst
        = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(change.beforeLine) + place.lines);
    return newFirst
        + std::min(line - change.beforeLine, change.afterCount > 0 ? change.afterCount - 1 : 0);
}

std::size_t lineEndBefore(
    const Comparison &comparison, const std::vector<Change> &changes, std::size_t position)
{
    // The text once changed, byte by byte, as the stretches it is made of.
    const auto byteAt = [&](std::size_t at) -> char {
        std::size_t oldFrom = 0;
        std::size_t newFrom = 0;
        for (const Change &change : changes) {
            const std::size_t kept = beforeStart(comparison, change) - oldFrom;
            if (at < newFrom + kept)
                return comparison.before[oldFrom + (at - newFrom)];
            newFrom += kept;
            const std::size_t length
                = afterEnd(comparison, change) - afterStart(comparison, change);
            if (at < newFrom + length)
                return comparison.after[afterStart(comparison, change) + (at - newFrom)];
            newFrom += length;
            oldFrom = beforeEnd(comparison, change);
        }
        const std::size_t index = oldFrom + (at - newFrom);
        return index < comparison.before.size() ? comparison.before[index] : '\0';
    };
    if (position == 0)
        return 0;
    const char last = byteAt(position - 1);
    if (last == '\r')
        return 1;
    if (last != '\n')
        return 0;
    return position >= 2 && byteAt(position - 2) == '\r' ? 2 : 1;
}

} // namespace LineDiff
