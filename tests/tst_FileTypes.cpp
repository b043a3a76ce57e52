/*
 * Runs tables of file names against FileTypes: pattern matching, the choice of an indenter by its
 * index, and the key a file name is reduced to. A _data method fills the rows, and Qt Test calls
 * the method of the same name once per row.
 */
#include "FileTypes.h"

#include <QTest>

class tst_FileTypes : public QObject {
    Q_OBJECT

private slots:
    void matches_data();
    void matches();
    void chosenIndenter_data();
    void chosenIndenter();
    void typeKey_data();
    void typeKey();
};

void tst_FileTypes::matches_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("fileTypes");
    QTest::addColumn<bool>("expected");

    const QString c = QStringLiteral("*.c|*.cpp|*.h");
    QTest::newRow("first pattern") << QStringLiteral("a.c") << c << true;
    QTest::newRow("last pattern") << QStringLiteral("a.h") << c << true;
    QTest::newRow("other extension") << QStringLiteral("a.py") << c << false;
    // The pattern has to cover the whole name: *.cpp fits the start of a.cpp.orig but leaves .orig
    // over.
    QTest::newRow("extension inside the name") << QStringLiteral("a.cpp.orig") << c << false;
    QTest::newRow("letter case") << QStringLiteral("MAIN.CPP") << c << true;
    QTest::newRow("whole name") << QStringLiteral("CMakeLists.txt")
                                << QStringLiteral("CMakeLists.txt|*.cmake") << true;
    QTest::newRow("whole name, other file")
        << QStringLiteral("notes.txt") << QStringLiteral("CMakeLists.txt|*.cmake") << false;
    QTest::newRow("name without extension")
        << QStringLiteral("Rakefile") << QStringLiteral("*.rb|Rakefile") << true;
    QTest::newRow("plus signs") << QStringLiteral("a.c++") << QStringLiteral("*.c++") << true;
    QTest::newRow("blanks around patterns")
        << QStringLiteral("a.go") << QStringLiteral(" *.rs | *.go ") << true;
    QTest::newRow("no patterns") << QStringLiteral("a.json") << QString() << false;
    // Splitting at the bars leaves only empty patterns, and those match nothing.
    QTest::newRow("empty patterns") << QStringLiteral("a.json") << QStringLiteral("||") << false;
    // Even the pattern that takes any name gives false for an empty one.
    QTest::newRow("no name") << QString() << QStringLiteral("*") << false;
}

void tst_FileTypes::matches()
{
    QFETCH(QString, fileName);
    QFETCH(QString, fileTypes);
    QFETCH(bool, expected);
    QCOMPARE(FileTypes::matches(fileName, fileTypes), expected);
}

void tst_FileTypes::chosenIndenter_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<int>("expected");

    // Entries 1 and 3 both list *.py, and the lower index wins.
    QTest::newRow("first matching definition") << QStringLiteral("a.py") << QString() << 1;
    QTest::newRow("remembered before matching")
        << QStringLiteral("a.py") << QStringLiteral("vesk_yapf.ini") << 3;
    QTest::newRow("remembered without a match")
        << QStringLiteral("a.txt") << QStringLiteral("vesk_black.ini") << 1;
    QTest::newRow("remembered, letter case")
        << QStringLiteral("a.py") << QStringLiteral("VESK_YAPF.INI") << 3;
    // vesk_gone.ini is not among the definitions, so the patterns decide after all, and *.cpp
    // gives 0.
    QTest::newRow("remembered definition gone")
        << QStringLiteral("a.cpp") << QStringLiteral("vesk_gone.ini") << 0;
    // Nothing matches a.txt, and entry 2 has no patterns, so the 2 can only be the last argument
    // handed back.
    QTest::newRow("no match keeps the chooser's") << QStringLiteral("a.txt") << QString() << 2;
}

void tst_FileTypes::chosenIndenter()
{
    QFETCH(QString, fileName);
    QFETCH(QString, remembered);
    QFETCH(int, expected);
    // The two lists run in parallel: entry n of fileTypes holds the patterns of definition n. The
    // expected numbers are indexes into both, so a change of order has to reach both lists and the
    // rows.
    const QStringList definitions { QStringLiteral("vesk_astyle.ini"),
        QStringLiteral("vesk_black.ini"), QStringLiteral("vesk_jq.ini"),
        QStringLiteral("vesk_yapf.ini") };
    const QStringList fileTypes { QStringLiteral("*.cpp|*.h"), QStringLiteral("*.py|*.pyi"),
        QString(), QStringLiteral("*.py") };
    QCOMPARE(FileTypes::chosenIndenter(fileName, remembered, definitions, fileTypes, 2), expected);
}

void tst_FileTypes::typeKey_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("expected");

    QTest::newRow("extension") << QStringLiteral("/src/main.CPP") << QStringLiteral("cpp");
    QTest::newRow("last extension") << QStringLiteral("a.tar.gz") << QStringLiteral("gz");
    // Without a dot the whole file name becomes the key, in lower case and without its directory.
    QTest::newRow("no extension") << QStringLiteral("/p/Makefile") << QStringLiteral("makefile");
    // The extension would be c=d, but an equals sign ends the key in an INI line, so the result is
    // empty.
    QTest::newRow("key breaking an INI line") << QStringLiteral("a.c=d") << QString();
    QTest::newRow("blank") << QStringLiteral("new 1") << QString();
    QTest::newRow("none") << QString() << QString();
}

void tst_FileTypes::typeKey()
{
    QFETCH(QString, fileName);
    QFETCH(QString, expected);
    QCOMPARE(FileTypes::typeKey(fileName), expected);
}

QTEST_APPLESS_MAIN(tst_FileTypes)
#include "tst_FileTypes.moc"
