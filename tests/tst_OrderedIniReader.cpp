/*
 * Checks how OrderedIniReader turns INI bytes into section names and key values, and how IniValues
 * reads a value's text as a number or a truth value. Qt Test calls the slot ending in _data first
 * and then runs its partner once per row, so the column names and types there must match the
 * QFETCH lines. The parsing tests build a reader and hand the bytes to parse(), which keeps them
 * off the disk; two other tests rely on the constructor alone to load a path. Values are looked up
 * as section, slash, key, or as the bare key when no section applies.
 */
#include "IniValues.h"
#include "OrderedIniReader.h"

#include <QTemporaryDir>
#include <QtTest>

using KeyValues = QList<QPair<QString, QString>>;
// The alias has to come first: the macro takes one argument, and the comma inside QPair<QString,
// QString> would split it. Test table cells travel through Qt's metatype system, so the column
// type is declared to it here.
Q_DECLARE_METATYPE(KeyValues)

class tst_OrderedIniReader : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void sections_data();
    void sections();
    void skippedLinesAreLogged_data();
    void skippedLinesAreLogged();
    void absentKeyGivesDefault();
    void missingFileGivesEmptyReader();
    void readsFileFromDisk();
    void byteOrderMark();
    void localEightBitText();
    void integers_data();
    void integers();
    void booleans_data();
    void booleans();
};

void tst_OrderedIniReader::lines_data()
{
    QTest::addColumn<QByteArray>("content");
    // Holds the keys to look up, not the full contents of the reader: a stored key that isn't
    // listed goes unnoticed. An entry with an empty value is met by an absent key as well as by an
    // empty one, and several rows use this to show that nothing was stored under a name.
    QTest::addColumn<KeyValues>("expected");

    const auto kv = [](const char *key, const char *value) {
        return qMakePair(QString::fromLatin1(key), QString::fromLatin1(value));
    };

    QTest::newRow("plain") << QByteArray("[s]\nKey=Value\n") << KeyValues { kv("s/Key", "Value") };
    QTest::newRow("line stripped")
        << QByteArray("  [s]  \n\t Key=Value \t\n") << KeyValues { kv("s/Key", "Value") };
    QTest::newRow("windows line ends")
        << QByteArray("[s]\r\nKey=Value\r\n") << KeyValues { kv("s/Key", "Value") };
    // The line is stripped as a whole, not its two halves, so the blanks next to the equals sign
    // survive: the key is "Key " with a trailing blank and the value is " Value" with a leading
    // one.
    QTest::newRow("blanks around equals kept")
        << QByteArray("[s]\nKey = Value\n") << KeyValues { kv("s/Key ", " Value") };
    QTest::newRow("first equals splits")
        << QByteArray("[s]\nKey=a=b=\n") << KeyValues { kv("s/Key", "a=b=") };
    QTest::newRow("empty value") << QByteArray("[s]\nKey=\n") << KeyValues { kv("s/Key", "") };
    // Looks in both places where a nameless key could have landed: under the section as "s/" and
    // as a bare empty key.
    QTest::newRow("empty key skipped")
        << QByteArray("[s]\n=Value\n") << KeyValues { kv("s/", ""), kv("", "") };
    QTest::newRow("line without equals ignored") << QByteArray(
        "[s]\njust words\nKey=1\n") << KeyValues { kv("s/just words", ""), kv("s/Key", "1") };
    // The semicolon becomes part of the key, so the value sits under "s/;Key" and nothing is found
    // under "s/Key".
    QTest::newRow("semicolon is no comment")
        << QByteArray("[s]\n;Key=1\n") << KeyValues { kv("s/;Key", "1"), kv("s/Key", "") };
    QTest::newRow("hash is no comment")
        << QByteArray("[s]\n#Key=1\n") << KeyValues { kv("s/#Key", "1") };
    QTest::newRow("quotes removed")
        << QByteArray("[s]\nKey=\"a b\"\n") << KeyValues { kv("s/Key", "a b") };
    // Compare with the next row: quotes are the way to keep a blank at the end of a value, because
    // the line is stripped before the quotes come off.
    QTest::newRow("quoted blank") << QByteArray("[s]\nKey=\" \"\n")
                                  << KeyValues { kv("s/Key", " ") };
    QTest::newRow("unquoted blank stripped")
        << QByteArray("[s]\nKey= \n") << KeyValues { kv("s/Key", "") };
    // Just the outermost quotes go: "a"b" loses its first and last character and leaves a"b.
    QTest::newRow("inner quote kept")
        << QByteArray("[s]\nKey=\"a\"b\"\n") << KeyValues { kv("s/Key", "a\"b") };
    QTest::newRow("only one pair removed")
        << QByteArray("[s]\nKey=\"\"x\"\"\n") << KeyValues { kv("s/Key", "\"x\"") };
    // A lone quote is both the first and the last character of the value. It must end up as empty
    // text, so code that cuts one character from each end has to cope with length one.
    QTest::newRow("single quote character")
        << QByteArray("[s]\nKey=\"\n") << KeyValues { kv("s/Key", "") };
    QTest::newRow("two quote characters")
        << QByteArray("[s]\nKey=\"\"\n") << KeyValues { kv("s/Key", "") };
    QTest::newRow("opening quote only kept")
        << QByteArray("[s]\nKey=\"abc\n") << KeyValues { kv("s/Key", "\"abc") };
    QTest::newRow("key quotes kept")
        << QByteArray("[s]\n\"Key\"=1\n") << KeyValues { kv("s/\"Key\"", "1") };
    QTest::newRow("later duplicate replaces")
        << QByteArray("[s]\nKey=1\nKey=2\n") << KeyValues { kv("s/Key", "2") };
    QTest::newRow("keys compare with case")
        << QByteArray("[s]\nKey=1\nkey=2\n") << KeyValues { kv("s/Key", "1"), kv("s/key", "2") };
    // Keys ahead of the first heading are stored without a slash. The second entry shows that they
    // aren't moved into the section that follows.
    QTest::newRow("bare key before first section")
        << QByteArray("Key=1\n[header]\nother=2\n")
        << KeyValues { kv("Key", "1"), kv("header/Key", ""), kv("header/other", "2") };
    // Coming back to [s] continues the same set of keys: A is replaced by 2, while B keeps the 1
    // from the first block and t/A is untouched.
    QTest::newRow("repeated section shares keys")
        << QByteArray("[s]\nA=1\nB=1\n[t]\nA=t\n[s]\nA=2\n")
        << KeyValues { kv("s/A", "2"), kv("s/B", "1"), kv("t/A", "t") };
    QTest::newRow("blanks inside brackets part of the name")
        << QByteArray("[ s ]\nKey=1\n") << KeyValues { kv(" s /Key", "1"), kv("s/Key", "") };
    // The bracket test must come before the split at the equals sign, or this heading would be
    // stored as a key "[a" with the value "b]".
    QTest::newRow("bracket line with equals is a section")
        << QByteArray("[a=b]\nKey=1\n") << KeyValues { kv("a=b/Key", "1") };
    // A heading needs the closing bracket as the last character of the line. Here it is followed
    // by text, so the line falls through to the key rule, and without a section the key is the
    // bare "[s]x".
    QTest::newRow("bracket not at end is a key line")
        << QByteArray("[s]x=1\n") << KeyValues { kv("[s]x", "1") };
    // An empty heading leads back to bare keys: B is found as "B", not as "/B" and not in the
    // section before it.
    QTest::newRow("empty section name stores bare keys")
        << QByteArray("[s]\nA=1\n[]\nB=2\n") << KeyValues { kv("s/A", "1"), kv("B", "2") };
    QTest::newRow("last line without line feed")
        << QByteArray("[s]\nKey=end") << KeyValues { kv("s/Key", "end") };
}

void tst_OrderedIniReader::lines()
{
    QFETCH(QByteArray, content);
    QFETCH(KeyValues, expected);

    // The path is empty because the content comes from parse() below; the same holds for the other
    // readers here that are built this way.
    OrderedIniReader reader { QString() };
    reader.parse(content);
    for (const auto &[key, value] : expected)
        QCOMPARE(reader.value(key).toString(), value);
}

void tst_OrderedIniReader::skippedLinesAreLogged_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("messages");

    // Blank lines and a line starting with a semicolon must stay silent. The semicolon line counts
    // as an ordinary key line, so there is nothing to report.
    QTest::newRow("clean file") << QByteArray("[s]\n\n  \nKey=1\n;x=2\n") << QStringList();
    QTest::newRow("words") << QByteArray("[s]\nKey=1\njust words\n")
                           << QStringList { QStringLiteral(
                                  "In file /defs/vesk_x.ini, line 3: neither a section nor a key "
                                  "line, line skipped") };
    QTest::newRow("empty key, counted over empty and CRLF lines")
        << QByteArray("[s]\r\n\r\n=Value\r\n[t\r\n")
        << QStringList { QStringLiteral(
                             "In file /defs/vesk_x.ini, line 3: empty key, line skipped"),
               QStringLiteral("In file /defs/vesk_x.ini, line 4: neither a section nor a key "
                              "line, line skipped") };
}

void tst_OrderedIniReader::skippedLinesAreLogged()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, messages);

    // Makes a warning with any text fail the test unless it was announced with ignoreMessage,
    // which in turn fails the row if its message doesn't arrive. Together they demand exactly the
    // listed messages. This is set before the reader is built, so a warning from the constructor
    // would count too.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    for (const QString &message : messages)
        QTest::ignoreMessage(QtWarningMsg, message.toUtf8().constData());
    OrderedIniReader reader { QStringLiteral("/defs/vesk_x.ini") };
    reader.parse(content);
}

void tst_OrderedIniReader::sections_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("file order") << QByteArray("[header]\n[b]\n[a]\n")
                                << QStringList { QStringLiteral("header"), QStringLiteral("b"),
                                       QStringLiteral("a") };
    // The list follows the headings, not the distinct names, although both [a] blocks share one
    // set of keys. A caller that loops over it meets such a section twice.
    QTest::newRow("duplicates listed twice")
        << QByteArray("[a]\n[b]\n[a]\n")
        << QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a") };
    QTest::newRow("case kept") << QByteArray("[Header]\n[header]\n")
                               << QStringList { QStringLiteral("Header"),
                                      QStringLiteral("header") };
    QTest::newRow("inner blanks kept")
        << QByteArray("  [ a b ]  \n") << QStringList { QStringLiteral(" a b ") };
    QTest::newRow("no sections") << QByteArray("a=1\nb=2\n") << QStringList();
}

void tst_OrderedIniReader::sections()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);

    OrderedIniReader reader { QString() };
    reader.parse(content);
    QCOMPARE(reader.sectionNames(), expected);
}

void tst_OrderedIniReader::absentKeyGivesDefault()
{
    OrderedIniReader reader { QString() };
    reader.parse("[header]\nempty=\n");
    QCOMPARE(reader.value(QStringLiteral("header/missing"), QStringLiteral("pio")).toString(),
        QStringLiteral("pio"));
    // A key that is present but empty yields its empty text, not the default; the default stands
    // in for absence alone.
    QCOMPARE(
        reader.value(QStringLiteral("header/empty"), QStringLiteral("pio")).toString(), QString());
    // Without a default, an absent key still gives a QVariant that holds a string, so callers can
    // tell nothing about absence from the type.
    QCOMPARE(reader.value(QStringLiteral("header/missing")).typeId(), QMetaType::QString);
}

void tst_OrderedIniReader::missingFileGivesEmptyReader()
{
    const QString path = QStringLiteral("/nonexistent/dir/vesk_none.ini");
    // A path that can't be opened leaves a usable reader: it keeps the path, lists no sections and
    // answers lookups with empty text.
    OrderedIniReader reader(path);
    QCOMPARE(reader.filePath(), path);
    QVERIFY(reader.sectionNames().isEmpty());
    QCOMPARE(reader.value(QStringLiteral("header/indenterFileName")).toString(), QString());
}

// Writes the content to a fixed name inside dir and returns the path. The QFile is closed when the
// function returns, so the bytes are on disk before a reader opens them. A second call with the
// same dir would overwrite the first file.
static QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("vesk_test.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

void tst_OrderedIniReader::readsFileFromDisk()
{
    // Must outlive the reader's construction, as the directory and its file are deleted when this
    // object goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = writeFile(dir, "[header]\r\nindenterFileName=astyle\r\n[p]\r\nA=1\r\n");
    OrderedIniReader reader(path);
    QCOMPARE(reader.filePath(), path);
    QCOMPARE(
        reader.sectionNames(), (QStringList { QStringLiteral("header"), QStringLiteral("p") }));
    QCOMPARE(reader.value(QStringLiteral("header/indenterFileName")).toString(),
        QStringLiteral("astyle"));
}

void tst_OrderedIniReader::byteOrderMark()
{
    OrderedIniReader reader { QString() };
    // The first three bytes are the UTF-8 byte order mark. If they stayed in the text, the first
    // line wouldn't begin with a bracket and the heading would be lost. The bytes C3 A9 must
    // decode to one é.
    reader.parse("\xEF\xBB\xBF[header]\nname=caf\xC3\xA9\n");
    QCOMPARE(reader.sectionNames(), QStringList { QStringLiteral("header") });
    QCOMPARE(reader.value(QStringLiteral("header/name")).toString(), QStringLiteral(u"café"));
}

void tst_OrderedIniReader::localEightBitText()
{
    OrderedIniReader reader { QString() };
    // Encodes with the same local 8-bit codec that the running system uses, so the bytes depend on
    // the machine: on a UTF-8 system they are UTF-8, elsewhere they may be a one-byte code page.
    const QByteArray encoded = QStringLiteral(u"[s]\nDescription=Größe\n").toLocal8Bit();
    reader.parse(encoded);
    QCOMPARE(reader.value(QStringLiteral("s/Description")).toString(), QStringLiteral(u"Größe"));
}

void tst_OrderedIniReader::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain") << QStringLiteral("42") << 42;
    QTest::newRow("negative") << QStringLiteral("-10") << -10;
    QTest::newRow("blanks around") << QStringLiteral("  7 ") << 7;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("words") << QStringLiteral("two") << 0;
    // A number has to fill the whole text apart from blanks around it: "3px" gives 0, not 3.
    QTest::newRow("trailing letters") << QStringLiteral("3px") << 0;
    QTest::newRow("hex is no base 10") << QStringLiteral("0x10") << 0;
    QTest::newRow("leading zero is decimal") << QStringLiteral("010") << 10;
    // The value lies beyond the largest 32-bit int, 2147483647, and gives 0 instead of a clamped
    // or wrapped number.
    QTest::newRow("too large") << QStringLiteral("99999999999") << 0;
}

void tst_OrderedIniReader::integers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(IniValues::toInteger(text), expected);
    // The QString and QVariant forms must agree for the same text.
    QCOMPARE(IniValues::toInteger(QVariant(text)), expected);
}

void tst_OrderedIniReader::booleans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("zero") << QStringLiteral("0") << false;
    QTest::newRow("false") << QStringLiteral("false") << false;
    QTest::newRow("False") << QStringLiteral("False") << false;
    QTest::newRow("FALSE") << QStringLiteral("FALSE") << false;
    QTest::newRow("one") << QStringLiteral("1") << true;
    QTest::newRow("true") << QStringLiteral("true") << true;
    // Truth is the fallback: whatever isn't empty, "0" or a spelling of "false" counts as true,
    // even "no".
    QTest::newRow("any word") << QStringLiteral("no") << true;
    // Unlike toInteger, toBoolean doesn't ignore blanks, so "0 " is no longer the text "0" and
    // reads as true.
    QTest::newRow("zero with blank") << QStringLiteral("0 ") << true;
    QTest::newRow("double zero") << QStringLiteral("00") << true;
}

void tst_OrderedIniReader::booleans()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IniValues::toBoolean(text), expected);
    QCOMPARE(IniValues::toBoolean(QVariant(text)), expected);
}

// Runs the slots under a QCoreApplication, with no window system needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_OrderedIniReader)
#include "tst_OrderedIniReader.moc"
