#include "LineEnds.h"

#include <QtTest>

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
        QTest::newRow("CRLF document, mixed result")
            << crlf << QStringLiteral("x\ny\r\nz") << QStringLiteral("x\r\ny\r\nz");
        QTest::newRow("LF document, mixed result")
            << lf << QStringLiteral("x\ny\r\nz") << QStringLiteral("x\ny\nz");
        QTest::newRow("CRLF document, doubled carriage return in the result")
            << crlf << QStringLiteral("x\r\r\ny\r\n") << QStringLiteral("x\r\ny\r\n");
        QTest::newRow("CRLF document without a final line end")
            << QStringLiteral("a\r\nb") << QStringLiteral("x\ny") << QStringLiteral("x\r\ny");
        QTest::newRow("carriage return inside a line stays")
            << crlf << QStringLiteral("x\ry\n\r") << QStringLiteral("x\ry\r\n\r");
        QTest::newRow("LF document with a carriage return inside a line")
            << QStringLiteral("a\rb\n") << QStringLiteral("x\ry\r\n") << QStringLiteral("x\ry\n");
        QTest::newRow("mixed document: result as it is") << QStringLiteral(
            "a\r\nb\n") << QStringLiteral("x\ny\r\n") << QStringLiteral("x\ny\r\n");
        QTest::newRow("document with a doubled carriage return: result as it is") << QStringLiteral(
            "a\r\r\nb\r\n") << QStringLiteral("x\r\r\ny\n") << QStringLiteral("x\r\r\ny\n");
        QTest::newRow("no line end: result as it is")
            << QStringLiteral("a b") << QStringLiteral("x\ny\r\n") << QStringLiteral("x\ny\r\n");
        QTest::newRow("CR-only document: result as it is")
            << QStringLiteral("a\rb\r") << QStringLiteral("x\ny\r\n") << QStringLiteral("x\ny\r\n");
        QTest::newRow("empty document")
            << QString() << QStringLiteral("x\r\n") << QStringLiteral("x\r\n");
        QTest::newRow("empty result") << crlf << QString() << QString();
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
    }
};

QTEST_MAIN(tst_LineEnds)
#include "tst_LineEnds.moc"
