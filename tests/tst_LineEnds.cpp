/*
 * Checks that text returned by a formatter gets the line ends of the text it was made from. The
 * style is read from the source text first and then handed to the conversions, since a converted
 * text no longer shows it. Two of the tests also demand the way back: a text converted to its own
 * style must come out unchanged. They repeat their checks on UTF-8 bytes, so both forms must
 * agree. Qt Test fills each table from the slot ending in _data, then runs the slot of the plain
 * name once per row.
 */
#include "LineEnds.h"

#include <QtTest>

// Lets a Style travel through QVariant, which the documentStyle column and its QFETCH need.
Q_DECLARE_METATYPE(LineEnds::Style)

class tst_LineEnds : public QObject {
    Q_OBJECT

private slots:
    void toStyleOf_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("expected");

        const QString crlf = QStringLiteral("a\r\nb\r\n");
        const QString lf = QStringLiteral("a\nb\n");
        QTest::newRow("CRLF document, LF result")
            << crlf << QStringLiteral("x\n\ny\n") << QStringLiteral("x\r\n\r\ny\r\n");
        QTest::newRow("LF document, CRLF result")
            << lf << QStringLiteral("x\r\n\r\ny\r\n") << QStringLiteral("x\n\ny\n");
        // The "\r\n" already there must not turn into "\r\r\n", and the unended "z" gains no line
        // end.
        QTest::newRow("CRLF document, mixed result")
            << crlf << QStringLiteral("x\ny\r\nz") << QStringLiteral("x\r\ny\r\nz");
        QTest::newRow("LF document, mixed result")
            << lf << QStringLiteral("x\ny\r\nz") << QStringLiteral("x\ny\nz");
        // All carriage returns directly before a line feed belong to that one line end, so
        // "\r\r\n" shrinks to "\r\n" and no extra line appears.
        QTest::newRow("CRLF document, doubled carriage return in the result")
            << crlf << QStringLiteral("x\r\r\ny\r\n") << QStringLiteral("x\r\ny\r\n");
        QTest::newRow("CRLF document without a final line end")
            << QStringLiteral("a\r\nb") << QStringLiteral("x\ny") << QStringLiteral("x\r\ny");
        // Only a line feed, with what carriage returns stand right before it, is a line end here.
        // The "\r" between x and y and the one after the last "\n" are text and stay.
        QTest::newRow("carriage return inside a line stays")
            << crlf << QStringLiteral("x\ry\n\r") << QStringLiteral("x\ry\r\n\r");
        QTest::newRow("LF document with a carriage return inside a line")
            << QStringLiteral("a\rb\n") << QStringLiteral("x\ry\r\n") << QStringLiteral("x\ry\n");
        // One "\r\n" and one "\n" give no single style to follow, so even the result's own mixture
        // is left alone.
        QTest::newRow("mixed document: result as it is") << QStringLiteral(
            "a\r\nb\n") << QStringLiteral("x\ny\r\n") << QStringLiteral("x\ny\r\n");
        // Unlike in a result, "\r\r\n" in the document counts as a style of its own kind: nothing
        // is converted, although the second line ends in a plain "\r\n".
        QTest::newRow("document with a doubled carriage return: result as it is") << QStringLiteral(
            "a\r\r\nb\r\n") << QStringLiteral("x\r\r\ny\n") << QStringLiteral("x\r\r\ny\n");
        QTest::newRow("no line end: result as it is")
            << QStringLiteral("a b") << QStringLiteral("x\ny\r\n") << QStringLiteral("x\ny\r\n");
        QTest::newRow("CR-only document, LF and CRLF result")
            << QStringLiteral("a\rb\r") << QStringLiteral("x\ny\r\n") << QStringLiteral("x\ry\r");
        QTest::newRow("empty document")
            << QString() << QStringLiteral("x\r\n") << QStringLiteral("x\r\n");
        QTest::newRow("empty result") << crlf << QString() << QString();
        // The characters take two and three bytes in UTF-8, so the byte checks show that
        // conversion inserts only around line ends and never splits a character.
        QTest::newRow("non-ASCII text stays")
            << crlf << QString::fromUtf8("\xc3\xa4\n\xe2\x82\xac\n")
            << QString::fromUtf8("\xc3\xa4\r\n\xe2\x82\xac\r\n");
    }
    void toStyleOf()
    {
        QFETCH(QString, sent);
        QFETCH(QString, result);
        QFETCH(QString, expected);
        // What an indenter made of the sent text gets the sent text's line ends.
        const LineEnds::Style style = LineEnds::styleOf(sent);
        QCOMPARE(LineEnds::converted(result, style), expected);
        // A failed run hands the sent text back: whatever its line ends, it must stay exact.
        QCOMPARE(LineEnds::converted(sent, style), sent);
        // The same rules over the text's UTF-8 bytes.
        QCOMPARE(LineEnds::styleOf(QByteArrayView(sent.toUtf8())), style);
        QCOMPARE(LineEnds::converted(result.toUtf8(), style), expected.toUtf8());
        QCOMPARE(LineEnds::converted(sent.toUtf8(), style), sent.toUtf8());
    }

    void withLineFeeds_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("sent");

        QTest::newRow("CRLF") << QStringLiteral("a\r\n\r\nb") << QStringLiteral("a\n\nb");
        // GNU indent takes a lone carriage return for a blank and ends the text with a line feed.
        QTest::newRow("CR only") << QStringLiteral("a\r\rb\r") << QStringLiteral("a\n\nb\n");
        QTest::newRow("LF") << QStringLiteral("a\nb\n") << QStringLiteral("a\nb\n");
        QTest::newRow("mixed: as it is")
            << QStringLiteral("a\r\nb\rc\n") << QStringLiteral("a\r\nb\rc\n");
        QTest::newRow("no line end") << QStringLiteral("a\tb") << QStringLiteral("a\tb");
    }
    void withLineFeeds()
    {
        QFETCH(QString, document);
        QFETCH(QString, sent);
        // Taken from the document, not from the sent text: after "a\r\r" has become "a\n\n", only
        // this value still tells that carriage returns have to come back.
        const LineEnds::Style style = LineEnds::styleOf(document);
        QCOMPARE(LineEnds::withLineFeeds(document, style), sent);
        // A failed run gives the sent text back: the document must come back exactly.
        QCOMPARE(LineEnds::converted(sent, style), document);
        // The view points into the temporary made by toUtf8(), which lives until the whole
        // comparison is done. A view kept in a variable of its own would outlive its bytes.
        QCOMPARE(LineEnds::styleOf(QByteArrayView(document.toUtf8())), style);
        QCOMPARE(LineEnds::withLineFeeds(document.toUtf8(), style), sent.toUtf8());
        QCOMPARE(LineEnds::converted(sent.toUtf8(), style), document.toUtf8());
    }

    void fittedToSelection_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("result");
        QTest::addColumn<LineEnds::Style>("documentStyle");
        QTest::addColumn<QString>("expected");

        using LineEnds::Style;
        // Black ends every text with a line feed: "x = 1\n\r\n" in a CRLF document.
        QTest::newRow("no line end in a CRLF document")
            << QStringLiteral("x=1") << QStringLiteral("x = 1\n") << Style::CrLf
            << QStringLiteral("x = 1");
        // The selection has no line end to copy, so the inner "\n" takes the document's "\r\n",
        // while the final one, which the selection lacked, goes.
        QTest::newRow("split by the tool, in a CRLF document")
            << QStringLiteral("f(a,b)") << QStringLiteral("f(a,\n  b)\n") << Style::CrLf
            << QStringLiteral("f(a,\r\n  b)");
        QTest::newRow("split by the tool, in a CR document")
            << QStringLiteral("f(a,b)") << QStringLiteral("f(a,\n  b)\r\n") << Style::Cr
            << QStringLiteral("f(a,\r  b)");
        // All line ends at the end are dropped, here two, but the one after "a;" stays.
        QTest::newRow("ends in the middle of a line after a line end")
            << QStringLiteral("a;\r\nb") << QStringLiteral("a;\r\nb;\r\n\r\n") << Style::CrLf
            << QStringLiteral("a;\r\nb;");
        // A selection that ends with a line end keeps it; dropping it would join the next line of
        // the document to this one.
        QTest::newRow("own line end kept")
            << QStringLiteral("x=1\r\n") << QStringLiteral("x = 1\r\n") << Style::CrLf
            << QStringLiteral("x = 1\r\n");
        QTest::newRow("own CR kept") << QStringLiteral("x=1\r") << QStringLiteral("x = 1\r")
                                     << Style::Cr << QStringLiteral("x = 1\r");
        QTest::newRow("LF document") << QStringLiteral("x=1") << QStringLiteral("x = 1\n")
                                     << Style::Lf << QStringLiteral("x = 1");
    }
    void fittedToSelection()
    {
        QFETCH(QString, selection);
        QFETCH(QString, result);
        QFETCH(LineEnds::Style, documentStyle);
        QFETCH(QString, expected);
        // The result goes first and the selection second, the reverse of the columns. Both are
        // QString, so a swap would still compile.
        QCOMPARE(LineEnds::fittedToSelection(result, selection, documentStyle), expected);
    }
};

QTEST_MAIN(tst_LineEnds)
#include "tst_LineEnds.moc"
