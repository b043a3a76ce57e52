/*
 * Feeds oversized, malformed and misleading files to IndentHandler and VeskSettings and checks
 * what they make of them. Each test builds a temporary TestTree, writes its files there, then
 * constructs the object, because the files are read during construction. Results are read through
 * IndentHandlerTestAccess, and a ReportRecorder created before the handler collects the messages a
 * user would see. Durations are logged, not compared.
 */
#include "TestSupport.h"
#include "VeskSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBox>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Content = std::function<QByteArray()>;

// Decimal megabytes, signed like the sizes of QByteArray they are compared with.
constexpr qsizetype tenMegabytes = 10 * 1000 * 1000;
constexpr qsizetype fiftyMegabytes = 50 * 1000 * 1000;

// A missing fixture ends the whole run. Returning empty bytes instead would let the rows that
// expect no definition pass for the wrong reason.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(QUENFOLD_TEST_DATA_DIR "/hostile/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// True only when the full content was accepted. The file is closed on return, so its bytes are on
// disk before the caller builds a handler.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

// The smallest definition that loads with a name. The extra text lands inside the header section,
// so it has to consist of complete lines.
QByteArray header(const QByteArray &extra = QByteArray())
{
    return "[header]\nindenterName=Hostile\nindenterFileName=hostile\n" + extra;
}

// Produces sections s0, s1 and so on that share one body, under three categories, which is why the
// rows built from it expect three pages.
QByteArray manySections(int count, const QByteArray &body)
{
    QByteArray content = header("categories=A|B|C\n");
    // Sixteen bytes per section cover the bracketed name and line break; "[s99999]" with its line
    // break takes nine. Reserving up front avoids repeated copying while the content grows.
    content.reserve(content.size() + count * (body.size() + 16));
    for (int i = 0; i < count; ++i)
        content += "[s" + QByteArray::number(i) + "]\n" + body;
    return content;
}

// What the user meets once a definition is loaded.
struct Loaded {
    // Copies of what the handler showed, since the handler itself is gone by the time a test
    // compares them.
    QStringList names;
    int pages = 0;
    int parameters = 0;
    // Holds the recorded messages and also the complaints that load() adds about spin boxes.
    QStringList reports;
    qint64 milliseconds = 0;
};

// Builds a handler on the files already written to the current tree and returns a summary of it.
// The recorder is declared first, so it catches messages from the constructor and outlives the
// handler.
Loaded load()
{
    Loaded loaded;
    ReportRecorder recorder;
    QElapsedTimer clock;
    clock.start();
    IndentHandler handler(0);
    // Stopped right after construction, so the time covers reading the definition and building its
    // widgets but none of the queries below.
    loaded.milliseconds = clock.elapsed();
    IndentHandlerTestAccess access(handler);
    loaded.names = handler.listIndenterNames();
    loaded.pages = access.toolBox()->count();
    // The four kinds of parameter are added up, so a row can state a single expected number.
    loaded.parameters = int(access.booleanParameters().size() + access.numericParameters().size()
        + access.stringParameters().size() + access.multipleParameters().size());
    // A value outside its range becomes one more report. Its title is in no row's expected list,
    // so such a value fails the row without a check of its own.
    for (const ParameterEditor &p : access.numericParameters()) {
        if (p.spinBox->value() < p.spinBox->minimum() || p.spinBox->value() > p.spinBox->maximum())
            loaded.reports.append(QStringLiteral("spin box value out of its range"));
    }
    loaded.reports += recorder.reports();
    return loaded;
}

// Keeps the part before the first ": ", so a row need not repeat the details of a message. A
// report without that separator is kept whole.
QStringList titles(const QStringList &reports)
{
    QStringList result;
    for (const QString &report : reports)
        result.append(report.section(QStringLiteral(": "), 0, 0));
    return result;
}

// Lists hidden and system files too, so that a stray file of any kind shows up. The paths are
// relative and sorted because the iterator promises no order and two listings are compared.
QStringList filesBelow(const QString &directory)
{
    QStringList found;
    QDirIterator it(
        directory, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(directory).relativeFilePath(it.next()));
    found.sort();
    return found;
}

} // namespace

// Lets the generator be a test column. The rows store functions instead of bytes, so the large
// contents are built one row at a time.
Q_DECLARE_METATYPE(Content)

// Definition files, configuration files, settings files and indenter
// directories as nobody should write them: each loads in bounded time, with the
// fallbacks the user would expect, and without a crash.
class tst_HostileFiles : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test and data row. A remaining override cursor would mean that loading set a
    // wait cursor and did not restore it on some path.
    void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

    void definitions_data();
    void definitions();
    void traversalNamesStayInTheirDirectories_data();
    void traversalNamesStayInTheirDirectories();
    void ranges();
    void configurationFiles_data();
    void configurationFiles();
    void settingsFileOfWrongTypes();
    void selectedIndenterOutOfRange();
    void manyFilesInTheIndentersDirectory_data();
    void manyFilesInTheIndentersDirectory();
};

// Each row pairs a content with what loading should yield: the indenters listed, the pages, the
// parameters and the titles of the reports. An empty list of titles means the oddity is accepted
// silently.
void tst_HostileFiles::definitions_data()
{
    QTest::addColumn<Content>("content");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("parameters");
    QTest::addColumn<QStringList>("reportTitles");

    const QStringList hostile { QStringLiteral("Hostile") };
    const QStringList faultyHeader { QStringLiteral("Indenter ini file header error") };
    const QStringList tooManyParameters { QStringLiteral("Indenter ini file parameter error") };
    const QStringList noDefinition { QStringLiteral("No indenter ini files") };

    QTest::newRow("10 MB description") << Content([] {
        return header() + "[p]\nEditorType=boolean\nTrueFalse=-a|-b\nDescription="
            + QByteArray(tenMegabytes, 'd') + "\n";
    }) << hostile << 1 << 1 << QStringList();
    // Text before the first section is passed over, so the header behind it still supplies the
    // name.
    QTest::newRow("10 MB line before the name")
        << Content([] { return QByteArray(tenMegabytes, 'x') + "\n" + header(); }) << hostile << 1
        << 0 << QStringList();
    QTest::newRow("10 MB line of equals signs")
        << Content([] { return header() + "[p]\n" + QByteArray(tenMegabytes, '=') + "\n"; })
        << hostile << 1 << 0 << QStringList();
    // The length of a section name does not matter: its string parameter is created like any
    // other.
    QTest::newRow("10 MB section name") << Content([] {
        return header() + "[" + QByteArray(tenMegabytes, 's')
            + "]\nEditorType=string\nCallName=-s\nValueDefault=v\n";
    }) << hostile << 1 << 1 << QStringList();
    // The name is expected in full in the list, not cut to some length.
    QTest::newRow("10 MB indenter name") << Content([] {
        return "[header]\nindenterFileName=hostile\nindenterName=" + QByteArray(tenMegabytes, 'n')
            + "\n";
    }) << QStringList { QString(tenMegabytes, QLatin1Char('n')) }
                                         << 1 << 0 << QStringList();
    // "category|" has 9 bytes, so the loop ends after 1111112 entries. 1000 pages are kept and a
    // single report covers the rest.
    QTest::newRow("10 MB of categories") << Content([] {
        QByteArray categories;
        while (categories.size() < tenMegabytes)
            categories += "category|";
        return header("categories=" + categories + "\n");
    }) << hostile << 1000 << 0 << faultyHeader;
    // A section without an editor type creates no parameter, so the limit on parameters is not
    // reached and nothing is reported.
    QTest::newRow("100 000 sections without editors")
        << Content([] { return manySections(100000, "Category=1\n"); }) << hostile << 3 << 0
        << QStringList();
    // Of 100000 valid sections 5000 become parameters, and the surplus leads to one report instead
    // of 95000.
    QTest::newRow("100 000 boolean sections") << Content([] {
        return manySections(100000, "Category=2\nEditorType=boolean\nTrueFalse=-a|-b\n");
    }) << hostile << 3 << 5000 << tooManyParameters;
    // Sections that share a name are not merged: the same limit of 5000 applies as with distinct
    // names.
    QTest::newRow("100 000 sections of one name") << Content([] {
        QByteArray content = header();
        for (int i = 0; i < 100000; ++i)
            content += "[same]\nEditorType=numeric\nCallName=-n\n";
        return content;
    }) << hostile << 1 << 5000 << tooManyParameters;
    // The length 10 is given because the expected name contains a NUL, at which the string would
    // otherwise end.
    QTest::newRow("NUL bytes") << Content([] {
        return fixture(QStringLiteral("vesk_nul-bytes.ini"));
    }) << QStringList { QString::fromLatin1("Nul\0 bytes", 10) }
                               << 2 << 3 << QStringList();
    // The expected name takes each byte as one Latin-1 character, so bytes that are not UTF-8 stay
    // visible instead of making the definition unusable.
    QTest::newRow("invalid UTF-8")
        << Content([] { return fixture(QStringLiteral("vesk_invalid-utf8.ini")); })
        << QStringList { QString::fromLatin1("Invalid \xff\xfe\xc3 UTF-8 \xe2\x82") } << 2 << 2
        << QStringList();
    // In UTF-16 a zero byte stands beside each plain letter, so the header is not recognised. The
    // file then counts as no definition, and the user gets one report about that.
    QTest::newRow("UTF-16 with byte-order mark")
        << Content([] { return fixture(QStringLiteral("vesk_utf16-bom.ini")); }) << QStringList()
        << 0 << 0 << noDefinition;
    QTest::newRow("UTF-16 without byte-order mark")
        << Content([] { return fixture(QStringLiteral("vesk_utf16-no-bom.ini")); }) << QStringList()
        << 0 << 0 << noDefinition;
    // Category numbers beyond the list cost no parameter: all six appear on the three pages and
    // nothing is reported.
    QTest::newRow("huge Category numbers")
        << Content([] { return fixture(QStringLiteral("vesk_categories.ini")); })
        << QStringList { QStringLiteral("Huge categories") } << 3 << 6 << QStringList();
}

void tst_HostileFiles::definitions()
{
    QFETCH(Content, content);
    QFETCH(QStringList, names);
    QFETCH(int, pages);
    QFETCH(int, parameters);
    QFETCH(QStringList, reportTitles);

    TestTree tree;
    // The content is generated here, when the row runs, and has to be on disk before load()
    // constructs the handler.
    QVERIFY(writeFile(tree.indentersDir() + QStringLiteral("/vesk_hostile.ini"), content()));
    const Loaded loaded = load();
    qInfo("%s: loaded in %lld ms, %d pages, %d parameters, %lld reports", QTest::currentDataTag(),
        loaded.milliseconds, loaded.pages, loaded.parameters, qsizetype(loaded.reports.size()));

    QCOMPARE(loaded.names, names);
    QCOMPARE(loaded.pages, pages);
    QCOMPARE(loaded.parameters, parameters);
    // Titles are compared as a list, so both the number of reports and their order count.
    QCOMPARE(titles(loaded.reports), reportTitles);
}

void tst_HostileFiles::traversalNamesStayInTheirDirectories_data()
{
    QTest::addColumn<QString>("fixtureName");
    // How many names in the fixture the handler has to turn down, each with a header error of its
    // own.
    QTest::addColumn<int>("refused");
    QTest::newRow("up and out, absolute, backslashes") << QStringLiteral("vesk_traversal.ini") << 4;
    QTest::newRow("dots and drives") << QStringLiteral("vesk_traversal-dots.ini") << 4;
}

void tst_HostileFiles::traversalNamesStayInTheirDirectories()
{
    QFETCH(QString, fixtureName);
    QFETCH(int, refused);

    TestTree tree;
    const QString definitionPath = tree.indentersDir() + QLatin1Char('/') + fixtureName;
    // ROOT becomes the path of this run's tree, so the absolute names in the fixture point into
    // the directory that is listed before and after.
    QVERIFY(writeFile(definitionPath, fixture(fixtureName).replace("ROOT", tree.root().toUtf8())));
    // Something to call, so that a run writes whatever files it would write.
    tree.addIndenterFile(QStringLiteral("escaped-indenter"), "#!/bin/sh\nexit 0\n", true);
    // Taken once the definition and the program are in place, so any difference later comes from
    // the handler.
    const QStringList before = filesBelow(tree.root());
    {
        // The inner block destroys the handler before the second listing, so files it would store
        // on destruction are noticed too.
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        // A refused name is emptied, not shortened to its last part, which might name an existing
        // file.
        QCOMPARE(access.indenterFileName(), QString());
        const CommandLineValues header = handler.commandLineValues();
        QCOMPARE(header.configFilename, QString());
        QCOMPARE(header.inputFileName, QString());
        QCOMPARE(header.outputFileName, QString());
        const QString text = QStringLiteral("int x;\n");
        // With no usable program name the run has to hand the text back unchanged.
        QCOMPARE(handler.runIndenter(text, QStringLiteral("cpp")), text);

        const QStringList reported = titles(recorder.reports());
        // One header error more than there are refused names: with 4 refused, 5 are expected. The
        // report that comes last is of a different kind, about the definition as a whole.
        QCOMPARE(reported.count(QStringLiteral("Indenter ini file header error")), refused + 1);
        QCOMPARE(reported.last(), QStringLiteral("Faulty indenter definition"));
    }
    // Nothing written anywhere, and no stored configuration under a borrowed name.
    QCOMPARE(filesBelow(tree.root()), before);
}

// The limits and defaults in the fixture contradict each other or exceed an integer. Each box must
// still end up with an ordered range and a value inside it.
void tst_HostileFiles::ranges()
{
    TestTree tree;
    QVERIFY(writeFile(tree.indentersDir() + QStringLiteral("/vesk_ranges.ini"),
        fixture(QStringLiteral("vesk_ranges.ini"))));
    ReportRecorder recorder;
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);

    // None of the faulty parameters may be dropped; the checks by index below depend on all three
    // being there.
    QCOMPARE(access.numericParameters().size(), 3);
    for (const ParameterEditor &p : access.numericParameters()) {
        QVERIFY2(p.spinBox->minimum() <= p.spinBox->maximum(), qPrintable(p.definition.name));
        QVERIFY2(p.spinBox->value() >= p.spinBox->minimum(), qPrintable(p.definition.name));
        QVERIFY2(p.spinBox->value() <= p.spinBox->maximum(), qPrintable(p.definition.name));
    }
    // Beyond the range, the nearest bound; a number too large for an integer reads as 0.
    QCOMPARE(access.numericParameters().at(1).spinBox->value(), 10);
    QCOMPARE(access.numericParameters().at(2).spinBox->minimum(), 0);

    // Whatever the boxes hold, the parameter string is built, and once loaded it
    // loads back as itself.
    const QString stored = tree.root() + QStringLiteral("/stored.cfg");
    // The first round trip may still change values, so its result is taken as the reference. The
    // second must reproduce it exactly, which shows that storing and loading have settled.
    IndentHandler::writeIndenterConfigFile(stored, handler.composeParameterString());
    QVERIFY(handler.applyConfigFile(stored));
    const QString loaded = handler.composeParameterString();
    IndentHandler::writeIndenterConfigFile(stored, loaded);
    QVERIFY(handler.applyConfigFile(stored));
    QCOMPARE(handler.composeParameterString(), loaded);
    QCOMPARE(recorder.reports(), QStringList());
}

// Each row repeats one short piece up to 50 MB and pairs it with the ending that closes a
// parameter's value in the file.
void tst_HostileFiles::configurationFiles_data()
{
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<Content>("content");

    // The piece is captured by value because the generator runs long after this function has
    // returned. It must not be empty, or the loop would never end.
    const auto repeated = [](const QByteArray &piece) {
        return Content([piece] {
            QByteArray content;
            // The loop stops at the first size that reaches the limit, so it overshoots by less
            // than one piece. "nothing here " has 13 bytes and ends at 50000002.
            content.reserve(fiftyMegabytes + piece.size());
            while (content.size() < fiftyMegabytes)
                content += piece;
            return content;
        });
    };
    QTest::newRow("50 MB matching nothing") << QByteArray("cr") << repeated("nothing here ");
    // No line break follows, so a value that starts at the first option has no ending anywhere in
    // the file.
    QTest::newRow("50 MB of one line") << QByteArray("cr") << repeated("--name=");
    QTest::newRow("50 MB of one option, line by line")
        << QByteArray("cr") << repeated("--name=x\n");
    QTest::newRow("50 MB of every option")
        << QByteArray("cr") << repeated("--name=a\n--indent=3\n--style=kr\n--no-brackets\n");
    QTest::newRow("50 MB of line ends") << QByteArray("cr") << repeated("\n");
    QTest::newRow("50 MB with an empty ending") << QByteArray() << repeated("--name=x ");
    // Built from a count and a character because a string literal would stop at the NUL and give
    // an empty piece.
    QTest::newRow("50 MB of NUL bytes") << QByteArray("\" \"") << repeated(QByteArray(1, '\0'));
}

// The definition has parameters of all four kinds, so one file exercises each way a value is
// searched for.
void tst_HostileFiles::configurationFiles()
{
    QFETCH(QByteArray, ending);
    QFETCH(Content, content);

    TestTree tree;
    // An empty call name is found everywhere in a file; the other names often.
    QVERIFY(writeFile(tree.indentersDir() + QStringLiteral("/vesk_hostile.ini"),
        header("cfgFileParameterEnding=" + ending + "\n")
            + "[name]\nEditorType=string\nCallName=--name=\nValueDefault=n\n"
              "[anything]\nEditorType=string\nCallName=\nValueDefault=a\n"
              "[indent]\nEditorType=numeric\nCallName=--indent=\nMaxVal=8\nValueDefault=2\n"
              "[every place]\nEditorType=numeric\nCallName=\nValueDefault=1\n"
              "[brackets]\nEditorType=boolean\nTrueFalse=--brackets|--no-brackets\n"
              "[style]\nEditorType=multiple\nChoices=--style=gnu|--style=kr\n"));
    // Generated once and kept, so the time measured below does not include building the 50 MB.
    const QByteArray bytes = content();
    // The file carries the header's indenterFileName, hostile, and so counts as this indenter's
    // stored configuration.
    QVERIFY(writeFile(tree.settingsDir() + QStringLiteral("/hostile.cfg"), bytes));

    ReportRecorder recorder;
    QElapsedTimer clock;
    clock.start();
    // The stored configuration is loaded while the window is built.
    auto handler = std::make_unique<IndentHandler>(0);
    const qint64 loading = clock.elapsed();
    IndentHandlerTestAccess access(*handler);
    // Both string parameters exist, the one with the empty call name included, so the definition
    // was accepted as a whole.
    QCOMPARE(access.stringParameters().size(), 2);
    for (const ParameterEditor &p : access.numericParameters())
        QVERIFY(p.spinBox->value() >= p.spinBox->minimum()
            && p.spinBox->value() <= p.spinBox->maximum());
    // Composed before the handler is destroyed; afterwards only its length is logged.
    const QString parameters = handler->composeParameterString();
    // Restarted so that the second time covers the destructor alone.
    clock.restart();
    handler.reset(); // stores the configuration again
    qInfo("%s: loaded in %lld ms, stored again in %lld ms, parameter string of %lld characters",
        QTest::currentDataTag(), loading, clock.elapsed(), parameters.size());
    // Checked after the destruction, so problems while storing would be included.
    QCOMPARE(recorder.reports(), QStringList());
}

// The fixture gives settings values of the wrong kind. Each must fall back to a value of its
// proper type, so that code reading a setting never has to check it.
void tst_HostileFiles::settingsFileOfWrongTypes()
{
    TestTree tree;
    QVERIFY(writeFile(tree.settingsDir() + QStringLiteral("/Quenfold.ini"),
        fixture(QStringLiteral("Quenfold.ini"))));
    VeskSettings settings(tree.settingsDir(), tree.root());

    // Every setting holds a value of its own type, whatever the file said.
    const QList<QPair<const char *, QMetaType::Type>> types {
        { "VersionInSettingsFile", QMetaType::QString }, { "WindowIsMaximized", QMetaType::Bool },
        { "WindowPosition", QMetaType::QPoint }, { "WindowSize", QMetaType::QSize },
        { "FileEncoding", QMetaType::QString }, { "RecentlyOpenedListSize", QMetaType::Int },
        { "LoadLastOpenedFileOnStartup", QMetaType::Bool },
        { "LastOpenedFiles", QMetaType::QString }, { "SelectedIndenter", QMetaType::Int },
        { "SyntaxHighlightningEnabled", QMetaType::Bool },
        { "WhiteSpaceIsVisible", QMetaType::Bool },
        { "IndenterParameterTooltipsEnabled", QMetaType::Bool }, { "TabWidth", QMetaType::Int },
        { "Language", QMetaType::Int }, { "CheckForUpdate", QMetaType::Bool },
        { "LastUpdateCheck", QMetaType::QDate }, { "MainWindowState", QMetaType::QByteArray }
    };
    // Equal counts keep the table complete: a setting added later fails here until its type is
    // listed.
    QCOMPARE(settings.settingNames().size(), types.size());
    for (const auto &[name, type] : types) {
        const QVariant value = settings.value(QLatin1String(name));
        // The stored type is compared, not a conversion: toInt on a text would succeed and hide
        // the wrong type.
        QVERIFY2(value.metaType().id() == type,
            qPrintable(QStringLiteral("%1 holds %2")
                           .arg(QLatin1String(name), QLatin1String(value.metaType().name()))));
    }
    // The type alone is not enough, so the values after the fallback are checked too: 0 for a
    // choice or a count, -1 for the language.
    QCOMPARE(settings.value(QStringLiteral("SelectedIndenter")).toInt(), 0);
    QCOMPARE(settings.value(QStringLiteral("RecentlyOpenedListSize")).toInt(), 0);
    QCOMPARE(settings.value(QStringLiteral("Language")).toInt(), -1);
    // The setting is still a QDate, but a null one, which is how a date that could not be read
    // shows.
    QVERIFY(!settings.value(QStringLiteral("LastUpdateCheck")).toDate().isValid());
}

void tst_HostileFiles::selectedIndenterOutOfRange()
{
    TestTree tree;
    // Two definitions make 0 and 1 the valid indexes.
    for (const char *name : { "a", "b" }) {
        QVERIFY(writeFile(tree.indentersDir() + QStringLiteral("/vesk_") + QLatin1String(name)
                + QStringLiteral(".ini"),
            "[header]\nindenterName=" + QByteArray(name) + "\nindenterFileName=" + name + "\n"));
    }
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    VeskSettings *settings = VeskSettings::instance();
    // Indexes above the range select the last indenter and negative ones the first: 2147483647 and
    // 2 give b, the smallest integer and -1 give a. The final 1 is valid and shows that selection
    // still works. The smallest integer is written as a subtraction because 2147483648 does not
    // fit an int.
    for (const int index : { 2147483647, 2, -2147483647 - 1, -1, 1 }) {
        settings->changeValue(QStringLiteral("SelectedIndenter"), index);
        // Sent after the value has been changed, so that the handler acts on the new index.
        settings->notifyChange(QStringLiteral("SelectedIndenter"));
        QCOMPARE(access.indenterFileName(), index > 0 ? QStringLiteral("b") : QStringLiteral("a"));
    }
}

// One row has many real definitions, the other many unrelated files beside a single definition, so
// both reading and sorting out are put under load.
void tst_HostileFiles::manyFilesInTheIndentersDirectory_data()
{
    QTest::addColumn<int>("definitions");
    QTest::addColumn<int>("others");
    QTest::newRow("5 000 definitions") << 5000 << 0;
    QTest::newRow("5 000 other files and one definition") << 1 << 5000;
}

void tst_HostileFiles::manyFilesInTheIndentersDirectory()
{
    QFETCH(int, definitions);
    QFETCH(int, others);

    TestTree tree;
    for (int i = 0; i < definitions; ++i) {
        // Padded to four digits, so 7 becomes 0007 and the order of the names equals the order of
        // the numbers. Without it, 10 would sort before 2 and the last entry would not be 4999.
        const QByteArray number = QByteArray::number(i).rightJustified(4, '0');
        QVERIFY(writeFile(tree.indentersDir() + QStringLiteral("/vesk_") + QLatin1String(number)
                + QStringLiteral(".ini"),
            "[header]\nindenterName=Indenter " + number + "\nindenterFileName=none" + number
                + "\n[p]\nEditorType=boolean\nTrueFalse=-a|-b\n"));
    }
    for (int i = 0; i < others; ++i) {
        // The text looks like a header entry, but the file is not named like a definition, so it
        // must not show up in the list.
        QVERIFY(writeFile(tree.indentersDir() + QStringLiteral("/other_%1.txt").arg(i),
            "indenterName=not a definition\n"));
    }

    ReportRecorder recorder;
    QElapsedTimer clock;
    clock.start();
    IndentHandler handler(0);
    const qint64 building = clock.elapsed();
    IndentHandlerTestAccess access(handler);
    // An exact count: no definition is missing and none of the other files was taken for one.
    QCOMPARE(access.indenterSelectionCombobox()->count(), definitions);
    clock.restart();
    // Goes to the last entry, index 4999 in the first row and 0 in the second, where there is just
    // one.
    access.setIndenter(definitions - 1);
    const qint64 switching = clock.elapsed();
    qInfo("%s: window built in %lld ms, switched to the last in %lld ms", QTest::currentDataTag(),
        building, switching);
    // The last of 5000 is none4999, the single one none0000.
    QCOMPARE(access.indenterFileName(),
        QStringLiteral("none")
            + QString::number(definitions - 1).rightJustified(4, QLatin1Char('0')));
    // Each definition has one boolean parameter, so a count of 1 shows that switching replaced the
    // old parameters instead of adding to them.
    QCOMPARE(access.booleanParameters().size(), 1);
    // None of the named programs was put into the tree, and building and switching still give no
    // report.
    QCOMPARE(recorder.reports(), QStringList());
}

// The handler is a widget, so the main function has to create a QApplication.
QTEST_MAIN(tst_HostileFiles)
#include "tst_HostileFiles.moc"
