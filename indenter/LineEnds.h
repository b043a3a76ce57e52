#pragma once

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

// The text with every line end in the given style; None, Cr and Mixed leave it as it is.
QString converted(const QString &text, Style style);

} // namespace LineEnds
