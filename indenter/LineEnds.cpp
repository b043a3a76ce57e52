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
    if (style == Style::None || style == Style::Mixed || styleOf(text) == style)
        return text;
    const QStringView view(text);
    const QStringView lineEnd = style == Style::CrLf ? u"\r\n" : style == Style::Cr ? u"\r" : u"\n";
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

QString withLineFeeds(QString text, Style style)
{
    switch (style) {
    case Style::CrLf:
        return converted(text, Style::Lf);
    case Style::Cr:
        // Without any line feed, every carriage return ends a line.
        return text.replace(u'\r', u'\n');
    case Style::None:
    case Style::Lf:
    case Style::Mixed:
        break;
    }
    return text;
}

QString fittedToSelection(QString result, QStringView selection, Style documentStyle)
{
    const bool endsWithLineEnd = selection.endsWith(u'\n') || selection.endsWith(u'\r');
    if (!endsWithLineEnd) {
        qsizetype end = result.size();
        while (end > 0 && (result.at(end - 1) == u'\n' || result.at(end - 1) == u'\r'))
            --end;
        result.truncate(end);
    }
    if (styleOf(selection) == Style::None)
        return converted(result, documentStyle);
    return result;
}

} // namespace LineEnds
