/*
 * Tests three functions with tables of rows: parseHostCommandLine, asksForBatchMode and
 * keySequenceFor. A test slot runs once for each row its _data slot adds, and QFETCH reads the
 * columns by name, so a column's name and type have to be the same in both slots. Arguments go in
 * as a list without the program name and come back as a HostCommandLine, whose mode decides which
 * other fields are compared. The rows share no state, so their order does not matter.
 */
#include "HostCommandLine.h"
#include "ShortcutKeys.h"

#include <QTest>

// Lets the enum be a column type: addColumn and QFETCH match values by their metatype.
Q_DECLARE_METATYPE(HostCommandLine::Mode)

// The host's command line, which scripts and tests rely on, and the shortcuts
// it builds from plugins' shortcut records.
class tst_HostCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void batchModeIsSeenBeforeQtStarts_data();
    void batchModeIsSeenBeforeQtStarts();
    void shortcuts_data();
    void shortcuts();
};

void tst_HostCommandLine::parse_data()
{
    using Mode = HostCommandLine::Mode;
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("hasSelection");
    // The rows write 0ll because QTest checks each streamed value against its column's type at run
    // time; a plain 0 is an int and would not match qint64.
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<bool>("modern");

    const QString file = QStringLiteral("a.cpp");
    QTest::newRow("nothing") << QStringList() << Mode::Interactive << QString() << false << 0ll
                             << 0ll << false;
    QTest::newRow("a file") << QStringList { file } << Mode::Interactive << file << false << 0ll
                            << 0ll << false;
    QTest::newRow("modern, interactive")
        << QStringList { QStringLiteral("--modern-scintilla"), file } << Mode::Interactive << file
        << false << 0ll << 0ll << true;
    QTest::newRow("format") << QStringList { QStringLiteral("--format"), file } << Mode::Format
                            << file << false << 0ll << 0ll << false;
    QTest::newRow("format with selection") << QStringList { QStringLiteral("--format"), file,
        QStringLiteral("--selection"), QStringLiteral("4:19") }
                                           << Mode::Format << file << true << 4ll << 19ll << false;
    // Options may come in any order. The range 0:0 also shows why hasSelection is a field of its
    // own: start and end are 0 without a selection too.
    QTest::newRow("selection first, modern last")
        << QStringList { QStringLiteral("--selection"), QStringLiteral("0:0"),
               QStringLiteral("--format"), file, QStringLiteral("--modern-scintilla") }
        << Mode::Format << file << true << 0ll << 0ll << true;
    // What follows -- is a file name even when it looks like an option.
    QTest::newRow("file named like an option after --")
        << QStringList { QStringLiteral("--"), QStringLiteral("--format") } << Mode::Interactive
        << QStringLiteral("--format") << false << 0ll << 0ll << false;
    // There is no column for --ansi; parse() derives the expected value from the arguments.
    QTest::newRow("ANSI documents")
        << QStringList { QStringLiteral("--format"), file, QStringLiteral("--ansi") }
        << Mode::Format << file << false << 0ll << 0ll << false;
    QTest::newRow("help") << QStringList { QStringLiteral("--help") } << Mode::Help << QString()
                          << false << 0ll << 0ll << false;
    // Help wins over a file given before it, and the file is dropped.
    QTest::newRow("short help") << QStringList { file, QStringLiteral("-h") } << Mode::Help
                                << QString() << false << 0ll << 0ll << false;
    QTest::newRow("file named -h after --")
        << QStringList { QStringLiteral("--"), QStringLiteral("-h") } << Mode::Interactive
        << QStringLiteral("-h") << false << 0ll << 0ll << false;

    // An error row needs only a name and arguments. The other columns are filled because a row
    // must have a value for each, but parse() returns before it compares them.
    const auto error = [&](const char *name, const QStringList &arguments) {
        QTest::newRow(name) << arguments << Mode::UsageError << QString() << false << 0ll << 0ll
                            << false;
    };
    error("format without file", { QStringLiteral("--format") });
    error("unknown option", { QStringLiteral("--frobnicate"), file });
    error("two files", { file, QStringLiteral("b.cpp") });
    error("format and another file", { QStringLiteral("--format"), file, QStringLiteral("b.cpp") });
    error(
        "selection without format", { file, QStringLiteral("--selection"), QStringLiteral("1:2") });
    error("selection without value",
        { QStringLiteral("--format"), file, QStringLiteral("--selection") });
    error("selection not a range",
        { QStringLiteral("--format"), file, QStringLiteral("--selection"), QStringLiteral("1-2") });
    // A range needs 0 <= start <= end: -1:2 breaks the first part, 5:2 below the second, while 0:0
    // above is accepted.
    error("negative selection",
        { QStringLiteral("--format"), file, QStringLiteral("--selection"),
            QStringLiteral("-1:2") });
    error("selection backwards",
        { QStringLiteral("--format"), file, QStringLiteral("--selection"), QStringLiteral("5:2") });
}

void tst_HostCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(HostCommandLine::Mode, mode);
    QFETCH(QString, file);
    QFETCH(bool, hasSelection);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(bool, modern);

    const HostCommandLine parsed = parseHostCommandLine(arguments);
    QCOMPARE(parsed.mode, mode);
    // After an error only the presence of a message is checked, so its wording can change without
    // touching this test.
    if (mode == HostCommandLine::Mode::UsageError) {
        QVERIFY(!parsed.error.isEmpty());
        return;
    }
    QCOMPARE(parsed.file, file);
    QCOMPARE(parsed.hasSelection, hasSelection);
    QCOMPARE(parsed.selectionStart, start);
    QCOMPARE(parsed.selectionEnd, end);
    QCOMPARE(parsed.modernScintilla, modern);
    QCOMPARE(parsed.ansi, arguments.contains(QStringLiteral("--ansi")));
}

void tst_HostCommandLine::batchModeIsSeenBeforeQtStarts_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("batch");
    QTest::newRow("format") << QStringList { QStringLiteral("--format"), QStringLiteral("a.cpp") }
                            << true;
    QTest::newRow("interactive") << QStringList { QStringLiteral("a.cpp") } << false;
    // Must agree with the row of the same arguments in parse_data(), where the mode is
    // Interactive: both functions have to stop reading options at --.
    QTest::newRow("after --") << QStringList { QStringLiteral("--"), QStringLiteral("--format") }
                              << false;
}

void tst_HostCommandLine::batchModeIsSeenBeforeQtStarts()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, batch);
    QCOMPARE(asksForBatchMode(arguments), batch);
}

void tst_HostCommandLine::shortcuts_data()
{
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("key");
    QTest::addColumn<QKeySequence>("expected");

    // The int() is needed because the column is int, while 'T' alone is a char.
    QTest::newRow("Ctrl+Alt+Shift+T") << true << true << true << int('T')
                                      << QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_T);
    QTest::newRow("Ctrl+Alt+Shift+J") << true << true << true << int('J')
                                      << QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_J);
    QTest::newRow("digit") << true << false << false << int('5')
                           << QKeySequence(Qt::CTRL | Qt::Key_5);
    QTest::newRow("F5") << false << false << true << 0x74 << QKeySequence(Qt::SHIFT | Qt::Key_F5);
    QTest::newRow("Delete") << false << true << false << 0x2E
                            << QKeySequence(Qt::ALT | Qt::Key_Delete);
    // A key code without a Qt key gives an empty sequence, not one of bare modifiers, although
    // ctrl is set.
    QTest::newRow("no Qt key") << true << false << false << 0xFF << QKeySequence();
}

void tst_HostCommandLine::shortcuts()
{
    QFETCH(bool, ctrl);
    QFETCH(bool, alt);
    QFETCH(bool, shift);
    QFETCH(int, key);
    QFETCH(QKeySequence, expected);

    // Filled by position: the three modifiers, then the key code narrowed to one byte.
    const ShortcutKey record { ctrl, alt, shift, UCHAR(key) };
    QCOMPARE(keySequenceFor(&record), expected);
    // A null record is accepted and means no shortcut.
    QCOMPARE(keySequenceFor(nullptr), QKeySequence());
}

QTEST_GUILESS_MAIN(tst_HostCommandLine)
#include "tst_HostCommandLine.moc"
