/*
 * Checks how RunReport turns a tool's output and call into the text of a report. Each _data
 * function lists inputs with the exact result expected, and the test of the same name makes one
 * call per row and compares. The rows follow the path of an output: bytes are decoded, telling
 * lines are picked from a long output, and the whole is escaped and laid out as HTML. No tool is
 * run and no state is kept between rows, so they can be changed one by one.
 */
#include "RunReport.h"

#include <QDir>
#include <QTest>

// What a report shows of an indenter's output: readable text, no empty
// headings, and in a long output the lines that carry the error first.
class tst_RunReport : public QObject {
    Q_OBJECT

private slots:
    void decodedOutput_data();
    void decodedOutput();
    void keyLines_data();
    void keyLines();
    void outputHtml_data();
    void outputHtml();
    void callString_data();
    void callString();
};

namespace {

// count lines "PREFIX1" ... "PREFIXcount", each ended by a line feed.
QString numberedLines(const QString &prefix, int count, int from = 1)
{
    QString text;
    for (int i = from; i < from + count; ++i)
        text += prefix + QString::number(i) + QLatin1Char('\n');
    return text;
}

// Both ends are included, so 11 to 30 gives 20 entries. They carry no line feeds, as keyLines()
// returns its lines without them.
QStringList numbered(const QString &prefix, int from, int to)
{
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines.append(prefix + QString::number(i));
    return lines;
}

} // namespace

void tst_RunReport::decodedOutput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << QByteArray("plain") << QStringLiteral("plain");
    // Covers sequences of two, three and four bytes; the last one becomes a surrogate pair in the
    // QString.
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80")
                           << QStringLiteral("caf\u00E9 \u2014 \U0001F600");
    // A lone E9 byte at the end is not valid UTF-8. The expected text is computed with
    // fromLocal8Bit(), so the row holds under any local code page.
    QTest::newRow("no UTF-8: the local code page")
        << QByteArray("caf\xE9") << QString::fromLocal8Bit("caf\xE9");
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_RunReport::decodedOutput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(RunReport::decodedOutput(bytes), text);
}

void tst_RunReport::keyLines_data()
{
    QTest::addColumn<QString>("standardOutput");
    QTest::addColumn<QString>("standardError");
    QTest::addColumn<QStringList>("expected");

    const QString noise = numberedLines(QStringLiteral("noise "), 30);
    // These 20 lines in all count as short, while the 25 lines in outputHtml_data() already have
    // lines picked from them.
    QTest::newRow("short: nothing picked")
        << numberedLines(QStringLiteral("out "), 10) << numberedLines(QStringLiteral("err "), 10)
        << QStringList();
    // The line from standard error comes first although standard output is the first argument.
    // "trace" does not name the input and is left out, and the "\r" of the line ends is gone.
    QTest::newRow("lines naming the input, errors first")
        << noise + QStringLiteral("in.rb:3:1: C: Layout\n")
        << QStringLiteral("trace\r\n/tmp/Quenfold/in.rb:1: syntax error\r\n")
        << QStringList { QStringLiteral("/tmp/Quenfold/in.rb:1: syntax error"),
               QStringLiteral("in.rb:3:1: C: Layout") };
    QTest::newRow("a tool reading standard input")
        << QString() << noise + QStringLiteral("<stdin>:4:2: error: expected ';'\n")
        << QStringList { QStringLiteral("<stdin>:4:2: error: expected ';'") };
    // Of too many naming lines the first 20 are kept, whereas without a name the last 20 are.
    QTest::newRow("at most 20 naming lines")
        << QString() << numberedLines(QStringLiteral("in.rb:"), 50)
        << numbered(QStringLiteral("in.rb:"), 1, 20);
    // The last 20 of 30 lines start at 30 - 20 + 1 = 11. Standard output is passed over, though it
    // is the longer one.
    QTest::newRow("no name: the last 20 lines of standard error")
        << numberedLines(QStringLiteral("out "), 40) << numberedLines(QStringLiteral("err "), 30)
        << numbered(QStringLiteral("err "), 11, 30);
    // Lines of nothing but white space count as no error output, so the choice falls to standard
    // output: 40 - 20 + 1 = 21.
    QTest::newRow("blank standard error: the last 20 of standard output")
        << numberedLines(QStringLiteral("out "), 40) << QStringLiteral("\n \n")
        << numbered(QStringLiteral("out "), 21, 40);
    // The name is looked for anywhere in the line, and this single hit is enough to leave out all
    // the noise.
    QTest::newRow("a name only inside a longer word is still its name")
        << noise << QStringLiteral("main.in.rb.bak\n")
        << QStringList { QStringLiteral("main.in.rb.bak") };
}

void tst_RunReport::keyLines()
{
    QFETCH(QString, standardOutput);
    QFETCH(QString, standardError);
    QFETCH(QStringList, expected);
    const QStringList names { QStringLiteral("in.rb"), QStringLiteral("<stdin>") };
    QCOMPARE(RunReport::keyLines(standardOutput, standardError, names), expected);
}

void tst_RunReport::outputHtml_data()
{
    QTest::addColumn<QByteArray>("standardOutput");
    QTest::addColumn<QByteArray>("standardError");
    QTest::addColumn<bool>("preformatted");
    QTest::addColumn<QString>("html");

    // A "\r\n" becomes one <br>, and each stream ends with exactly one, whether its last line had
    // a line feed ("c") or not ("d & e").
    QTest::newRow("both streams") << QByteArray("a <b>\r\nc\n") << QByteArray("d & e") << false
                                  << QStringLiteral(
                                         "(STDOUT):a &lt;b&gt;<br>c<br>(STDERR):d &amp; e<br>");
    QTest::newRow("standard output only")
        << QByteArray("out") << QByteArray() << false << QStringLiteral("(STDOUT):out<br>");
    // Preformatted text keeps its inner line feeds; only the end of the stream is still marked
    // with <br>. The empty standard output gets no heading.
    QTest::newRow("standard error only, preformatted")
        << QByteArray() << QByteArray("e1\ne2\n") << true << QStringLiteral("(STDERR):e1\ne2<br>");
    QTest::newRow("nothing") << QByteArray() << QByteArray() << false
                             << QStringLiteral("(none)<br>");
    // The "x" ends the escape before it because it is no hexadecimal digit; a letter from a to f
    // there would be read as part of the escape.
    QTest::newRow("UTF-8 kept") << QByteArray() << QByteArray("\xE2\x80\x98x\xE2\x80\x99") << false
                                << QStringLiteral("(STDERR):\u2018x\u2019<br>");

    QByteArray long1;
    for (int i = 1; i <= 25; ++i)
        long1 += "line " + QByteArray::number(i) + '\n';
    QString whole;
    for (int i = 1; i <= 25; ++i)
        whole += QStringLiteral("line %1<br>").arg(i);
    // Takes off the last "<br>", 4 characters, since the expected texts below add the one that
    // closes the stream.
    whole.chop(4);
    // The naming line appears twice, picked out at the top and again in its place in the whole
    // output.
    QTest::newRow("long: the line naming the input, then all")
        << long1 << QByteArray("in.rb:9: bad\n") << false
        << QStringLiteral("<b>Lines that name the input file:</b><br>in.rb:9: bad<br><br>"
                          "<b>The whole output:</b><br>(STDOUT):")
            + whole + QStringLiteral("<br>(STDERR):in.rb:9: bad<br>");
    QString last;
    // The last 20 of the 25 lines, so the count starts at 6.
    for (int i = 6; i <= 25; ++i)
        last += QStringLiteral("line %1<br>").arg(i);
    last.chop(4);
    QTest::newRow("long: the last lines, then all") << long1 << QByteArray() << false
                                                    << QStringLiteral("<b>The last lines:</b><br>")
            + last + QStringLiteral("<br><br><b>The whole output:</b><br>(STDOUT):") + whole
            + QStringLiteral("<br>");
}

void tst_RunReport::outputHtml()
{
    QFETCH(QByteArray, standardOutput);
    QFETCH(QByteArray, standardError);
    QFETCH(bool, preformatted);
    QFETCH(QString, html);
    // The braces fill the argument by position. Both streams have the same type, so swapping them
    // would compile and only the rows would show it.
    QCOMPARE(RunReport::outputHtml(
                 { standardOutput, standardError, { QStringLiteral("in.rb") }, preformatted }),
        html);
}

void tst_RunReport::callString_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("html");

    QTest::newRow("no document") << QString() << QStringLiteral("fmt &lt;in.rb");
    // The separators are converted as they would be on the running platform. The path is already
    // escaped here, which does no harm because "&amp;" contains no slash.
    QTest::newRow("a document") << QStringLiteral("/home/u/a&b.rb")
                                << QStringLiteral("fmt &lt;in.rb<br><b>Document:</b> ")
            + QDir::toNativeSeparators(QStringLiteral("/home/u/a&amp;b.rb"));
}

void tst_RunReport::callString()
{
    QFETCH(QString, document);
    QFETCH(QString, html);
    QCOMPARE(RunReport::callStringHtml(QStringLiteral("fmt <in.rb"), document), html);
}

// These functions work on bytes and strings alone, so the test runs without a display.
QTEST_GUILESS_MAIN(tst_RunReport)
#include "tst_RunReport.moc"
