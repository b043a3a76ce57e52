/*
 * Runs DocumentExtension::forIndenter over a table of host extensions and compares the result with
 * the expected one. One leading dot is dropped, and letters and plus signs pass. Input that is
 * empty or holds a blank, a quote, a slash, a second dot or too many characters gives "cpp"
 * instead. The test needs no application object.
 */
#include "DocumentExtension.h"

#include <QTest>

class tst_DocumentExtension : public QObject {
    Q_OBJECT

private slots:
    void forIndenter_data();
    void forIndenter();
};

void tst_DocumentExtension::forIndenter_data()
{
    QTest::addColumn<QString>("hostExtension");
    QTest::addColumn<QString>("expected");

    QTest::newRow("dot and letters") << QStringLiteral(".java") << QStringLiteral("java");
    QTest::newRow("plus signs") << QStringLiteral(".c++") << QStringLiteral("c++");
    QTest::newRow("without dot") << QStringLiteral("py") << QStringLiteral("py");
    QTest::newRow("none") << QString() << QStringLiteral("cpp");
    QTest::newRow("only a dot") << QStringLiteral(".") << QStringLiteral("cpp");
    QTest::newRow("blank") << QStringLiteral(".c pp") << QStringLiteral("cpp");
    QTest::newRow("quote") << QStringLiteral(".c\"") << QStringLiteral("cpp");
    QTest::newRow("directory") << QStringLiteral("./../x") << QStringLiteral("cpp");
    QTest::newRow("second dot") << QStringLiteral(".tar.gz") << QStringLiteral("cpp");
    // 33 letters after the dot are already too many. The other rows stay far below that, so the
    // exact limit is not pinned here.
    QTest::newRow("too long") << QLatin1Char('.') + QString(33, QLatin1Char('a'))
                              << QStringLiteral("cpp");
}

void tst_DocumentExtension::forIndenter()
{
    QFETCH(QString, hostExtension);
    QFETCH(QString, expected);
    QCOMPARE(DocumentExtension::forIndenter(hostExtension), expected);
}

QTEST_APPLESS_MAIN(tst_DocumentExtension)
#include "tst_DocumentExtension.moc"
