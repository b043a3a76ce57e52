/*
 * Checks how ParameterDefinitions::read turns the sections of a parsed INI text into
 * ParameterDefinition entries. Each test lets OrderedIniReader parse bytes from memory and passes
 * the reader on with a limit on the number of parameters. The result carries the entries in file
 * order and a flag that tells whether the limit left some out. Three tables cover the fields of
 * one entry, the choice of sections that count as parameters, and the limit.
 */
#include "OrderedIniReader.h"
#include "ParameterDefinitions.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using Kind = ParameterDefinition::Kind;
// Lets the enum be used as a column type in the table below.
Q_DECLARE_METATYPE(Kind)

// What one definition's parameter sections read as, field by field.
class tst_ParameterDefinitions : public QObject {
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void sections_data();
    void sections();
    void limit_data();
    void limit();
};

void tst_ParameterDefinitions::fields_data()
{
    // Each row must stream its cells in this column order and with these exact types. A row gives
    // all thirteen cells, so it also fixes what the fields hold that its kind of parameter has no
    // use for.
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("callName");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("valueDefault");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("texts"); // true text, false text
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<QStringList>("readableChoices");
    QTest::addColumn<QStringList>("shownChoices");

    // The one row that sets all the keys of a numeric parameter. The cells after "enabled" show
    // the rest state: two empty texts, one empty choice, no readable choices.
    QTest::newRow("numeric, all keys")
        << "EditorType=numeric\nCallName=--indent=\nCategory=2\nDescription=How far\n"
           "MinVal=-5\nMaxVal=80\nValueDefault=4\nEnabled=true\n"_ba
        << Kind::Numeric << u"--indent="_s << 2 << u"How far"_s << -5 << 80 << u"4"_s << true
        << QStringList { QString(), QString() } << QStringList { QString() } << QStringList()
        << QStringList { QString() };
    // Without MinVal and MaxVal the range is 0 to 2000. The default stays raw text, so "x" is kept
    // though the parameter is numeric, and a missing Enabled key means false.
    QTest::newRow("numeric, range left out")
        << "EditorType=numeric\nValueDefault=x\n"_ba << Kind::Numeric << QString() << 0 << QString()
        << 0 << 2000 << u"x"_s << false << QStringList { QString(), QString() }
        << QStringList { QString() } << QStringList() << QStringList { QString() };
    // "low" can't be read as a number and gives 0. For MaxVal the blanks are harmless and 12 is
    // read, so a bad lower bound doesn't affect the upper one.
    QTest::newRow("numeric, range that is no number")
        << "EditorType=numeric\nMinVal=low\nMaxVal= 12 \n"_ba << Kind::Numeric << QString() << 0
        << QString() << 0 << 12 << QString() << false << QStringList { QString(), QString() }
        << QStringList { QString() } << QStringList() << QStringList { QString() };
    // TrueFalse is split at the bar: the part before it is the text for true, the part after it
    // the text for false. The category may be negative.
    QTest::newRow("boolean, both texts")
        << "EditorType=boolean\nTrueFalse=--tabs|--spaces\nValueDefault=1\nCategory=-3\n"_ba
        << Kind::Boolean << QString() << -3 << QString() << 0 << 2000 << u"1"_s << false
        << QStringList { u"--tabs"_s, u"--spaces"_s } << QStringList { QString() } << QStringList()
        << QStringList { QString() };
    // With no bar there is no second part, and the false text must come out empty instead of
    // failing.
    QTest::newRow("boolean, true text only")
        << "EditorType=boolean\nTrueFalse=--tabs\n"_ba << Kind::Boolean << QString() << 0
        << QString() << 0 << 2000 << QString() << false << QStringList { u"--tabs"_s, QString() }
        << QStringList { QString() } << QStringList() << QStringList { QString() };
    QTest::newRow("string")
        << "EditorType=string\nCallName=--name=\nValueDefault=a b\nEnabled=0\n"_ba << Kind::String
        << u"--name="_s << 0 << QString() << 0 << 2000 << u"a b"_s << false
        << QStringList { QString(), QString() } << QStringList { QString() } << QStringList()
        << QStringList { QString() };
    // The two lists treat empty parts differently. Choices keeps the one between the double bar,
    // giving four entries, since positions matter there; ChoicesReadable drops it, giving A and B.
    // As readable texts exist, they are the ones shown.
    QTest::newRow("multiple, readable texts shown")
        << "EditorType=multiple\nChoices=-a|-b||-c\nChoicesReadable=A||B\nValueDefault=2\n"_ba
        << Kind::Multiple << QString() << 0 << QString() << 0 << 2000 << u"2"_s << false
        << QStringList { QString(), QString() }
        << QStringList { u"-a"_s, u"-b"_s, QString(), u"-c"_s } << QStringList { u"A"_s, u"B"_s }
        << QStringList { u"A"_s, u"B"_s };
    // A lone bar splits into two empty parts, both dropped, so the readable list is empty and
    // shownChoices() falls back to the raw choices.
    QTest::newRow("multiple, choices shown without readable texts")
        << "EditorType=multiple\nChoices=-a|-b\nChoicesReadable=|\n"_ba << Kind::Multiple
        << QString() << 0 << QString() << 0 << 2000 << QString() << false
        << QStringList { QString(), QString() } << QStringList { u"-a"_s, u"-b"_s } << QStringList()
        << QStringList { u"-a"_s, u"-b"_s };
}

void tst_ParameterDefinitions::fields()
{
    QFETCH(QByteArray, section);
    QFETCH(Kind, kind);
    QFETCH(QString, callName);
    QFETCH(int, category);
    QFETCH(QString, description);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(QString, valueDefault);
    QFETCH(bool, enabled);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, choices);
    QFETCH(QStringList, readableChoices);
    QFETCH(QStringList, shownChoices);

    OrderedIniReader reader { u":/none"_s };
    // Puts the row's lines under a single heading, after a header section that must not show up as
    // a parameter. The heading text is what the name field is checked against.
    reader.parse("[header]\nindenterFileName=x\n[The name]\n" + section);
    // The limit lies well above the one parameter expected, so it can't influence the fields and
    // cutShort has to stay false.
    const ParameterDefinitions::Reading reading = ParameterDefinitions::read(reader, 10);
    QCOMPARE(reading.parameters.size(), 1);
    QVERIFY(!reading.cutShort);
    const ParameterDefinition &p = reading.parameters.first();
    QCOMPARE(p.kind, kind);
    QCOMPARE(p.name, u"The name"_s);
    QCOMPARE(p.callName, callName);
    QCOMPARE(p.category, category);
    QCOMPARE(p.description, description);
    QCOMPARE(p.minimum, minimum);
    QCOMPARE(p.maximum, maximum);
    QCOMPARE(p.valueDefault, valueDefault);
    QCOMPARE(p.enabled, enabled);
    QCOMPARE((QStringList { p.trueText, p.falseText }), texts);
    QCOMPARE(p.choices, choices);
    QCOMPARE(p.readableChoices, readableChoices);
    QCOMPARE(p.shownChoices(), shownChoices);
}

void tst_ParameterDefinitions::sections_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");

    // The header section is left out because of its name: it has a valid editor type here and is
    // still skipped.
    QTest::newRow("file order, header skipped")
        << "[b]\nEditorType=string\n[header]\nEditorType=string\n[a]\nEditorType=boolean\n"_ba
        << QStringList { u"b"_s, u"a"_s };
    // The editor type is compared exactly. "Boolean" fails by its capital letter and " numeric" by
    // the blank after the equals sign, [b] has no type at all, and so [d] alone remains.
    QTest::newRow("unknown and missing editor types are none")
        << "[a]\nEditorType=Boolean\n[b]\n[c]\nEditorType= numeric\n[d]\nEditorType=multiple\n"_ba
        << QStringList { u"d"_s };
    // The reader lists [t] twice but keeps one set of keys for it. The second [t] has no
    // EditorType line of its own and still counts, because it sees the one from the first block.
    QTest::newRow("a repeated section is read twice")
        << "[t]\nEditorType=boolean\n[u]\nEditorType=string\n[t]\nValueDefault=1\n"_ba
        << QStringList { u"t"_s, u"u"_s, u"t"_s };
    QTest::newRow("no sections") << "EditorType=boolean\n"_ba << QStringList();
}

void tst_ParameterDefinitions::sections()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);

    OrderedIniReader reader { u":/none"_s };
    reader.parse(content);
    QStringList read;
    for (const ParameterDefinition &p : ParameterDefinitions::read(reader, 10).parameters)
        read.append(p.name);
    QCOMPARE(read, names);
}

void tst_ParameterDefinitions::limit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("cutShort");

    // Three parameters and a section that is none at the end.
    QTest::newRow("above") << 4 << 3 << false;
    // The limit is used up before [d] is reached, yet nothing was lost, as [d] is no parameter.
    // The flag therefore means that a real parameter was left out, not that sections remained.
    QTest::newRow("exactly") << 3 << 3 << false;
    // Two of three fit, so the list stops at two and the flag reports the third.
    QTest::newRow("below") << 2 << 2 << true;
    // A limit of 0 is taken literally and doesn't mean unlimited: the list is empty and the flag
    // is set.
    QTest::newRow("none allowed") << 0 << 0 << true;
}

void tst_ParameterDefinitions::limit()
{
    QFETCH(int, limit);
    QFETCH(int, count);
    QFETCH(bool, cutShort);

    OrderedIniReader reader { u":/none"_s };
    reader.parse("[a]\nEditorType=boolean\n[b]\nEditorType=numeric\n[c]\nEditorType=string\n"
                 "[d]\nEditorType=none\n");
    const ParameterDefinitions::Reading reading = ParameterDefinitions::read(reader, limit);
    QCOMPARE(reading.parameters.size(), count);
    QCOMPARE(reading.cutShort, cutShort);
}

// Reading definitions needs no GUI, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_ParameterDefinitions)
#include "tst_ParameterDefinitions.moc"
