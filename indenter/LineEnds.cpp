#include "LineEnds.h"

namespace LineEnds {

namespace {

// Where the line end that finishes with the line feed at lineFeed begins;
// from is the start of its line.
qsizetype lineEndStart(QStringView text, qsizetype from, qsizetype lineFeed)
{
    qsizetype start = lineFeed;
    while (start > from && text.at(start - 1) == u'\r')
        --start;
    return start;
}

} // namespace

Style styleOf(QStringView text)
{
    qsizetype lineFeed = text.indexOf(u'\n');
    if (lineFeed < 0)
        return text.contains(u'\r') ? Style::Cr : Style::None;
    bool bare = false;
    bool single = false;
    for (qsizetype from = 0; lineFeed >= 0; lineFeed = text.indexOf(u'\n', from)) {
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

QString converted(const QString &text, Style style)
{
    if ((style != Style::Lf && style != Style::CrLf) || styleOf(text) == style)
        return text;
    const QStringView view(text);
    const QStringView lineEnd = style == Style::CrLf ? u"\r\n" : u"\n";
    QString result;
    result.reserve(text.size() + (style == Style::CrLf ? text.count(u'\n') : 0));
    qsizetype from = 0;
    for (qsizetype lineFeed = view.indexOf(u'\n'); lineFeed >= 0;
         lineFeed = view.indexOf(u'\n', from)) {
        result.append(view.sliced(from, lineEndStart(view, from, lineFeed) - from));
        result.append(lineEnd);
        from = lineFeed + 1;
    }
    result.append(view.sliced(from));
    return result;
}

} // namespace LineEnds
