/*
 * Tells which line ends a text uses and rewrites them, by the same templates for QString text and
 * QByteArray bytes. The search goes from line feed to line feed: carriage returns directly before
 * one belong to its line end, and others count only where the text has no line feed at all. The
 * style found this way decides whether a conversion has work to do, and withLineFeeds takes it
 * from its caller, so it must be the style of that same text. No state is kept between calls.
 */
#include "LineEnds.h"

namespace LineEnds {

namespace {

// The same rules over text and over bytes: line ends are ASCII, so a UTF-8 or
// Latin-1 document's bytes read as its characters do.
template <typename Char> struct Units;
template <> struct Units<char16_t> {
    using View = QStringView;
    using Text = QString;
    static constexpr const char16_t *crLf = u"\r\n";
    static constexpr const char16_t *cr = u"\r";
    static constexpr const char16_t *lf = u"\n";
};
template <> struct Units<char> {
    using View = QByteArrayView;
    using Text = QByteArray;
    static constexpr const char *crLf = "\r\n";
    static constexpr const char *cr = "\r";
    static constexpr const char *lf = "\n";
};

// Where the line end that finishes with the line feed at lineFeed begins;
// from is the start of its line.
template <typename View> qsizetype lineEndStart(View text, qsizetype from, qsizetype lineFeed)
{
    // Stopping at from keeps the index from going below 0. In "a\r\r\n" the line feed is at 3 and
    // the result is 1, so the whole run of carriage returns counts.
    qsizetype start = lineFeed;
    while (start > from && text.at(start - 1) == u'\r')
        --start;
    return start;
}

// "a\nb\r\n" is Mixed, "a\r\nb\r\n" is CrLf. A carriage return away from a line feed has no say
// once there is one: "a\rb\n" is Lf.
template <typename Char> Style styleIn(typename Units<Char>::View text)
{
    qsizetype lineFeed = text.indexOf(Char('\n'));
    if (lineFeed < 0)
        return text.contains(Char('\r')) ? Style::Cr : Style::None;
    bool bare = false;
    bool single = false;
    for (qsizetype from = 0; lineFeed >= 0; lineFeed = text.indexOf(Char('\n'), from)) {
        const qsizetype carriageReturns = lineFeed - lineEndStart(text, from, lineFeed);
        // A doubled carriage return may be the user's own; taking it away would
        // change more than the line ends.
        if (carriageReturns > 1)
            return Style::Mixed;
        (carriageReturns == 0 ? bare : single) = true;
        from = lineFeed + 1;
    }
    if (bare && single)
        return Style::Mixed;
    return bare ? Style::Lf : Style::CrLf;
}

template <typename Char>
typename Units<Char>::Text convertedIn(const typename Units<Char>::Text &text, Style style)
{
    using View = typename Units<Char>::View;
    // None and Mixed name no single line end to write, so they leave the text as it is.
    if (style == Style::None || style == Style::Mixed || styleIn<Char>(text) == style)
        return text;
    const View view(text);
    const View lineEnd(style == Style::CrLf ? Units<Char>::crLf
            : style == Style::Cr            ? Units<Char>::cr
                                            : Units<Char>::lf);
    typename Units<Char>::Text result;
    // Going to CrLf adds at most one unit for each line feed; the other styles never lengthen the
    // text.
    result.reserve(text.size() + (style == Style::CrLf ? view.count(Char('\n')) : 0));
    qsizetype from = 0;
    for (qsizetype lineFeed = view.indexOf(Char('\n')); lineFeed >= 0;
         lineFeed = view.indexOf(Char('\n'), from)) {
        // Copies the line without its line end. Carriage returns inside it stay, so a text without
        // line feeds comes out unchanged.
        result.append(view.sliced(from, lineEndStart(view, from, lineFeed) - from));
        result.append(lineEnd);
        from = lineFeed + 1;
    }
    // What follows the last line feed, which is empty when the text ends with one.
    result.append(view.sliced(from));
    return result;
}

// With Cr given for a text that does hold line feeds, "\r\n" would become two line ends.
template <typename Char>
typename Units<Char>::Text withLineFeedsIn(typename Units<Char>::Text text, Style style)
{
    switch (style) {
    case Style::CrLf:
        return convertedIn<Char>(text, Style::Lf);
    case Style::Cr:
        // Without any line feed, every carriage return ends a line.
        return text.replace(Char('\r'), Char('\n'));
    case Style::None:
    case Style::Lf:
    case Style::Mixed:
        break;
    }
    return text;
}

} // namespace

Style styleOf(QStringView text)
{
    return styleIn<char16_t>(text);
}

Style styleOf(QByteArrayView bytes)
{
    return styleIn<char>(bytes);
}

QString converted(const QString &text, Style style)
{
    return convertedIn<char16_t>(text, style);
}

QByteArray converted(const QByteArray &bytes, Style style)
{
    return convertedIn<char>(bytes, style);
}

QString withLineFeeds(QString text, Style style)
{
    return withLineFeedsIn<char16_t>(std::move(text), style);
}

QByteArray withLineFeeds(QByteArray bytes, Style style)
{
    return withLineFeedsIn<char>(std::move(bytes), style);
}

// Line ends at the end of the result are all dropped unless the selection ends with one; none is
// added if the result lacks it. For the selection "a" and the result "a;\r\n", "a;" is left.
QString fittedToSelection(QString result, QStringView selection, Style documentStyle)
{
    const bool endsWithLineEnd = selection.endsWith(u'\n') || selection.endsWith(u'\r');
    if (!endsWithLineEnd) {
        qsizetype end = result.size();
        while (end > 0 && (result.at(end - 1) == u'\n' || result.at(end - 1) == u'\r'))
            --end;
        result.truncate(end);
    }
    // A selection within one line shows no style of its own, so the document's is used; otherwise
    // the result keeps the line ends it came with.
    if (styleOf(selection) == Style::None)
        return converted(result, documentStyle);
    return result;
}

} // namespace LineEnds
