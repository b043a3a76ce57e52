#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The parts of a report on an indenter's run that show what it wrote and what
// it ran on, composed so that the line the user needs comes first.
namespace RunReport {

// A longer output starts with its key lines, at most this many.
constexpr qsizetype keyLinesShown = 20;

// What an indenter wrote: UTF-8 when its bytes are UTF-8, else the local 8-bit
// code page's reading of them.
QString decodedOutput(const QByteArray &bytes);

// The lines of an output longer than keyLinesShown that carry its error: the
// first ones that name one of inputNames (standard error before standard
// output), else the last lines of standard error, or of standard output when
// standard error holds nothing. Empty for a shorter output.
QStringList keyLines(
    const QString &standardOutput, const QString &standardError, const QStringList &inputNames);

struct Output {
    QByteArray standardOutput;
    QByteArray standardError;
    // The names the indenter knows the document by (its input file).
    QStringList inputNames;
    // Inside <pre> the lines keep their own breaks; elsewhere each becomes "<br>".
    bool preformatted = false;
};

// The key lines of a longer output, then "(STDOUT):" and "(STDERR):" each with
// its stream, a stream that holds nothing without its heading.
QString outputHtml(const Output &output);

// The command line, and the document it was run on when there is one: the
// command names only the copy of it in the temporary folder.
QString callStringHtml(const QString &commandLine, const QString &documentPath);

} // namespace RunReport
