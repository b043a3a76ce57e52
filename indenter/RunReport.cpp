/*
 * Turns an indenter's raw output into HTML for a report. The bytes of each stream are decoded,
 * then split into lines, from which the key lines are picked; lines are escaped one by one before
 * they are joined with breaks. The call string is built separately, from the command line and the
 * document's path.
 */
#include "RunReport.h"

#include "HtmlText.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringDecoder>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RunReport", text);
}

QStringList linesOf(const QString &text)
{
    // An empty text splits into one empty line, which is dropped below, so it gives no lines;
    // "a\r\nb\n" gives "a" and "b".
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // The break after the last line starts no line of its own.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

QString joined(const QStringList &lines, bool preformatted)
{
    QStringList escaped;
    escaped.reserve(lines.size());
    for (const QString &line : lines)
        escaped.append(HtmlText::escaped(line));
    return escaped.join(preformatted ? QStringLiteral("\n") : QStringLiteral("<br>"));
}

bool namesAny(const QString &line, const QStringList &names)
{
    // Every line contains the empty string, so an empty name is skipped or it would match them
    // all.
    for (const QString &name : names) {
        if (!name.isEmpty() && line.contains(name))
            return true;
    }
    return false;
}

bool blank(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            return false;
    }
    return true;
}

} // namespace

QString RunReport::decodedOutput(const QByteArray &bytes)
{
    // Stateless makes a character cut off at the end of the bytes an error instead of a remainder
    // kept for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens in this conversion to QString, so hasError() has an answer only after it.
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLocal8Bit(bytes) : text;
}

QStringList RunReport::keyLines(
    const QString &standardOutput, const QString &standardError, const QStringList &inputNames)
{
    const QStringList output = linesOf(standardOutput);
    const QStringList errors = linesOf(standardError);
    if (output.size() + errors.size() <= keyLinesShown)
        return {};
    QStringList naming;
    // Both streams share one limit: 15 matching error lines leave room for 5 from the output.
    for (const QStringList *stream : { &errors, &output }) {
        for (const QString &line : *stream) {
            if (naming.size() < keyLinesShown && namesAny(line, inputNames))
                naming.append(line);
        }
    }
    if (!naming.isEmpty())
        return naming;
    const QStringList &last = blank(errors) ? output : errors;
    // Of 30 lines this skips 10 and keeps the last 20; with fewer than 20 the start is held at 0,
    // so all are kept.
    return last.mid(qMax<qsizetype>(0, last.size() - keyLinesShown));
}

QString RunReport::outputHtml(const Output &output)
{
    const QString standardOutput = decodedOutput(output.standardOutput);
    const QString standardError = decodedOutput(output.standardError);
    QString html;
    const QStringList key = keyLines(standardOutput, standardError, output.inputNames);
    if (!key.isEmpty()) {
        // The first line is enough to tell the two kinds apart: keyLines falls back to the last
        // lines only when no line names an input.
        const bool naming = namesAny(key.constFirst(), output.inputNames);
        html += (naming ? tr("<b>Lines that name the input file:</b>")
                        : tr("<b>The last lines:</b>"))
            + QStringLiteral("<br>") + joined(key, output.preformatted) + QStringLiteral("<br><br>")
            + tr("<b>The whole output:</b>") + QStringLiteral("<br>");
    }
    const auto addStream = [&](const char *heading, const QString &text) {
        if (text.isEmpty())
            return;
        html += QLatin1String(heading) + joined(linesOf(text), output.preformatted)
            + QStringLiteral("<br>");
    };
    addStream("(STDOUT):", standardOutput);
    addStream("(STDERR):", standardError);
    // Reached with nothing written only when both streams are empty.
    if (html.isEmpty())
        html = tr("(none)") + QStringLiteral("<br>");
    return html;
}

QString RunReport::callStringHtml(const QString &commandLine, const QString &documentPath)
{
    QString html = HtmlText::escaped(commandLine);
    if (!documentPath.isEmpty())
        html += QStringLiteral("<br>") + tr("<b>Document:</b> ")
            + HtmlText::escaped(QDir::toNativeSeparators(documentPath));
    return html;
}
