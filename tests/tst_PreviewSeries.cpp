#include "PreviewSeries.h"

#include <QTest>

#include <string>

// When auto update's next run goes on with the series' original and when the
// document as it stands starts a new series.
class tst_PreviewSeries : public QObject {
    Q_OBJECT

private slots:
    void textToFormat_data()
    {
        QTest::addColumn<qintptr>("bufferId");
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<QByteArray>("sent");
        // The series' first run left "> a;\n" in document 7, from "a;\n".
        QTest::newRow("what the last run left")
            << qintptr(7) << QByteArray("> a;\n") << false << QByteArray("a;\n");
        QTest::newRow("edited, same length")
            << qintptr(7) << QByteArray("> b;\n") << false << QByteArray("> b;\n");
        QTest::newRow("edited, longer")
            << qintptr(7) << QByteArray("> a;\n\n") << false << QByteArray("> a;\n\n");
        QTest::newRow("another document, same text")
            << qintptr(8) << QByteArray("> a;\n") << false << QByteArray("> a;\n");
        QTest::newRow("series ended")
            << qintptr(7) << QByteArray("> a;\n") << true << QByteArray("> a;\n");
    }
    void textToFormat()
    {
        QFETCH(qintptr, bufferId);
        QFETCH(QByteArray, document);
        QFETCH(bool, ended);
        QFETCH(QByteArray, sent);
        PreviewSeries series;
        QCOMPARE(series.textToFormat(7, "a;\n"), std::string("a;\n"));
        series.left("> a;\n", true);
        if (ended)
            series.end();
        const std::string text = series.textToFormat(bufferId, document.toStdString());
        QCOMPARE(QByteArray::fromStdString(text), sent);
        // A new series has no undo step of its own yet, and goes on from there.
        QCOMPARE(series.hasUndoStep(), sent == "a;\n");
        QCOMPARE(
            QByteArray::fromStdString(series.textToFormat(bufferId, document.toStdString())), sent);
    }
};

QTEST_MAIN(tst_PreviewSeries)
#include "tst_PreviewSeries.moc"
