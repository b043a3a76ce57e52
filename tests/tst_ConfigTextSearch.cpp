/*
 * Puts one key into every kind of definition, reads them all from the text with a single
 * readConfigText call, and compares each entry found with what the matching single search returns.
 * No row names an expected value: the single searches are the reference, so a change that alters
 * both sides alike passes here. The results are read back by the position at which each definition
 * was appended.
 */
#include "ParameterString.h"

#include <QTest>

// Reading a whole configuration text searches a folded copy of it once,
// while the single searches ignore case as QString does; both must find the
// same, for any letters a definition or a file may hold.
class tst_ConfigTextSearch : public QObject {
    Q_OBJECT

private slots:
    void sameAsSingleSearches_data();
    void sameAsSingleSearches();
};

void tst_ConfigTextSearch::sameAsSingleSearches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key"); // every kind's search text at once

    QTest::newRow("plain letters in another case")
        << QStringLiteral("--INDENT=4\n--Mode=Wide\n") << QStringLiteral("--indent=");
    QTest::newRow("accented capitals of Latin-1")
        << QStringLiteral("--\u00C9T\u00C9=1\n") << QStringLiteral("--\u00E9t\u00E9=");
    // U+00B5 and U+03BC are different characters, but both fold to U+03BC.
    QTest::newRow("micro sign and Greek mu")
        << QStringLiteral("--\u00B5s=3\n") << QStringLiteral("--\u03BCs=");
    QTest::newRow("Kelvin sign and k") << QStringLiteral("--k=2\n") << QStringLiteral("--\u212A=");
    // Simple folding maps U+1E9E to U+00DF, one for one; full folding to "ss" would change the
    // length and shift positions.
    QTest::newRow("sharp s and its capital")
        << QStringLiteral("--stra\u00DFe=5\n") << QStringLiteral("--STRA\u1E9EE=");
    // The full lower case of U+0130 is two characters, so lowering a whole text could lengthen it.
    QTest::newRow("dotted capital I") << QStringLiteral("--\u0130=6\n") << QStringLiteral("--i=");
    // U+10400 folds to U+10428, and each takes two UTF-16 units.
    QTest::newRow("surrogate pairs in the text")
        << QStringLiteral("--\U0001F600=7\n--\U00010400x=8\n") << QStringLiteral("--\U00010428X=");
    QTest::newRow("surrogate pair only in the key")
        << QStringLiteral("--a=9\n") << QStringLiteral("--\U00010400=");
    QTest::newRow("key at the very end") << QStringLiteral("a\nB") << QStringLiteral("b");
    QTest::newRow("empty key") << QStringLiteral("x=1\n") << QString();
}

void tst_ConfigTextSearch::sameAsSingleSearches()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    const QString ending = QStringLiteral("\n");

    ParameterString::Values keys;
    keys.booleans.append({ key, QStringLiteral("--none"), false });
    keys.booleans.append({ QStringLiteral("-"), key, false });
    keys.numerics.append({ key, true, 0 });
    keys.strings.append({ key, true, QString() });
    // No row's text holds "--absent", so only the second choice can match.
    keys.multiples.append({ { QStringLiteral("--absent"), key }, true, 0 });

    const ParameterString::FoundValues found = ParameterString::readConfigText(text, ending, keys);
    QCOMPARE(
        found.booleans.at(0), ParameterString::findBoolean(text, key, QStringLiteral("--none")));
    QCOMPARE(found.booleans.at(1), ParameterString::findBoolean(text, QStringLiteral("-"), key));
    QCOMPARE(found.numerics.at(0), ParameterString::findNumeric(text, key, ending));
    QCOMPARE(found.strings.at(0), ParameterString::findString(text, key, ending));
    QCOMPARE(found.multiples.at(0),
        ParameterString::findChoice(text, { QStringLiteral("--absent"), key }));
}

QTEST_APPLESS_MAIN(tst_ConfigTextSearch)
#include "tst_ConfigTextSearch.moc"
