#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Indenters write the line ends of their own platform or of their output
// channel; the user's document keeps its own when it has one kind throughout.
namespace LineEnds {

// A line end is a line feed together with the carriage returns right before it;
// a carriage return before anything else belongs to the line.
enum class Style {
    None, // no line end at all
    Lf,
    CrLf,
    Cr, // carriage returns, but no line feed
    Mixed, // more than one kind, or a line feed after several carriage returns
};

Style styleOf(QStringView text);
// The same for a document's bytes, UTF-8 or one byte per character.
Style styleOf(QByteArrayView bytes);

// The text with every line end in the given style; None and Mixed leave it as it is.
// Towards Cr, a line feed and the carriage returns before it become one carriage return.
QString converted(const QString &text, Style style);
QByteArray converted(const QByteArray &bytes, Style style);

// The text of a document of that style with line feeds alone, as every tool is
// handed it: a tool reads a carriage return without a line feed as a blank or a
// character, and a CRLF text differently by platform.
QString withLineFeeds(QString text, Style style);
QByteArray withLineFeeds(QByteArray bytes, Style style);

// A selection's result, to stand where the selection stood in a document whose
// line end is documentStyle: a selection without a line end at its end gets
// none (tools end every text with one), and the line ends a tool adds to a
// selection that had none are the document's.
QString fittedToSelection(QString result, QStringView selection, Style documentStyle);

} // namespace LineEnds
