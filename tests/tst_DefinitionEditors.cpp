/*
 * Builds the parameter editors of an IndentHandler from definition files and checks the header
 * values, the toolbox pages, the rows of widgets and the changes these report. Each test that
 * needs a handler makes an EmptyWindow, lets it read one definition, either written inline or
 * copied from a fixture, and looks inside through IndentHandlerTestAccess. What the reading
 * reports is gathered by a ReportRecorder and compared as text. Changes are counted by a hook that
 * raises a global counter, in places also by a signal spy, so a test using the counter sets it to
 * zero first.
 */
#include "OrderedIniReader.h"
#include "SafeFileName.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QToolBox>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Compared word for word with the tool tip of each enable box, so a change of wording has to be
// made in both places.
const QString enableToolTip = QStringLiteral(
    "Enables/disables the parameter. If disabled the indenters default value will be used.");
const QString headerErrorTitle = QStringLiteral("Indenter ini file header error");

// QUENFOLD_TEST_DATA_DIR has to be a string literal, because it is joined with the literal beside
// it at compile time.
QString fixturePath(const char *name)
{
    return QStringLiteral(QUENFOLD_TEST_DATA_DIR "/definitions/") + QLatin1String(name);
}

// Builds the report as the recorder returns it, title and text joined by a colon and a blank. The
// comparison is exact, down to the closing quote that "has" follows directly.
QString faultyHeaderReport(const QString &path)
{
    return headerErrorTitle + QStringLiteral(": The loaded indenter ini file \"") + path
        + QStringLiteral("\"has a faulty header. At least the indenters file name is not set.");
}

// The hook is a plain function without any data of its own, so its count lives here. It carries
// over from test to test until one resets it.
int hookCalls = 0;
void countingHook()
{
    ++hookCalls;
}

// Remembers which objects reached the host window's filter.
class HostWindow : public QWidget {
public:
    QList<QObject *> watched;

protected:
    // Returning false lets the event go on to its object, so watching does not change how the
    // editors behave.
    bool eventFilter(QObject *object, QEvent *) override
    {
        if (!watched.contains(object))
            watched.append(object);
        return false;
    }
};

// A window over an indenters directory without definitions, so that each test
// reads exactly the definition it names.
struct EmptyWindow {
    explicit EmptyWindow(QWidget *hostWindow = nullptr)
        : handler(std::make_unique<IndentHandler>(0, hostWindow)), access(*handler)
    {
        // Drops whatever was reported while the handler was built, so that the tests see only the
        // reports of the definition they read.
        recorder.clear();
    }
    // Writes the definition into the tree and reads it.
    void read(const QByteArray &content, const QString &name = QStringLiteral("vesk_test.ini"))
    {
        // The path is kept because the faulty header report quotes it and the reader has to name
        // it as its file.
        path = tree.addIndenterFile(name, content);
        handler->readIndentIniFile(path);
    }
    void readFixture(const char *name) { read(fixtureBytes(name), QLatin1String(name)); }
    static QByteArray fixtureBytes(const char *name)
    {
        // QVERIFY returns without a value and so cannot be used in a function that returns bytes;
        // qFatal ends the whole program instead of letting a test run on empty content.
        QFile file(fixturePath(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing fixture %s", name);
        return file.readAll();
    }

    // The order of these members matters. They are built from top to bottom, so the tree and the
    // recorder exist before the handler, and the handler before the access object that refers to
    // it. They are destroyed in reverse, so the handler goes while its tree is still there.
    TestTree tree;
    ReportRecorder recorder;
    std::unique_ptr<IndentHandler> handler;
    IndentHandlerTestAccess access;
    QString path;
};

QStringList pageTitles(QToolBox *toolBox)
{
    QStringList titles;
    for (int i = 0; i < toolBox->count(); ++i)
        titles.append(toolBox->itemText(i));
    return titles;
}

// The widgets of a page's rows in order, a row layout as the list of its widgets.
QList<QList<QWidget *>> pageRows(const CategoryPage &page)
{
    // An item that is neither a widget nor a layout, such as the closing stretch, is left out.
    // Within a row nothing is skipped: a spacer there would appear as a null pointer and make the
    // comparison fail.
    QList<QList<QWidget *>> rows;
    for (int i = 0; i < page.layout->count(); ++i) {
        QLayoutItem *item = page.layout->itemAt(i);
        if (item->widget()) {
            rows.append({ item->widget() });
        } else if (QLayout *row = item->layout()) {
            QList<QWidget *> widgets;
            for (int j = 0; j < row->count(); ++j)
                widgets.append(row->itemAt(j)->widget());
            rows.append(widgets);
        }
    }
    return rows;
}

// Returns the first record of that name, or null if there is none. The pointer leads into the list
// passed in, so it is good only while that list exists unchanged.
template <typename Record>
const Record *recordNamed(const QList<Record> &records, const QString &name)
{
    for (const Record &record : records) {
        if (record.definition.name == name)
            return &record;
    }
    return nullptr;
}

// A failed check here returns from this helper only: the failure is recorded, but the calling test
// goes on with its next line.
void verifyEnableBox(QCheckBox *box, QWidget *page, bool checked)
{
    QVERIFY(box);
    QCOMPARE(box->parentWidget(), page);
    // The box carries no text of its own; where a row shows the parameter's name, a separate label
    // does it.
    QVERIFY(box->text().isEmpty());
    QCOMPARE(box->isChecked(), checked);
    QCOMPARE(box->toolTip(), enableToolTip);
    QCOMPARE(box->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(box->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(box->contentsMargins().right(), 0);
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot that has a partner ending in
// _data once for each row the partner adds.
class tst_DefinitionEditors : public QObject {
    Q_OBJECT

private slots:
    void headerWithOnlyFileName();
    void fullHeader();
    void headerValues_data();
    void headerValues();
    void faultyHeader_data();
    void faultyHeader();
    void capitalHeaderIsAParameter();
    void categories_data();
    void categories();
    void pageShape();
    void bareFileNames_data();
    void bareFileNames();
    void unsafeHeaderFileNames_data();
    void unsafeHeaderFileNames();

    void recordsInFileOrder();
    void rowsOnTheirPages();
    void booleanEditor();
    void numericEditors();
    void stringEditor();
    void multipleEditors();
    void skippedSections();
    void duplicatedSection();
    void buildingReportsNoChange();
    void userEditsReportChanges();
    void typingReportsOnceAfterPause_data();
    void typingReportsOnceAfterPause();
    void hostWindowFiltersEditorEvents();
    void noFilterWithoutHostWindow();
    void rowsSitAtTheTop();
};

void tst_DefinitionEditors::headerWithOnlyFileName()
{
    EmptyWindow w;
    w.readFixture("vesk_headeronly.ini");
    QCOMPARE(w.access.indenterFileName(), QStringLiteral("qftest_headeronly"));
    const CommandLineValues header = w.handler->commandLineValues();
    // "pio" is the order used when the header does not give one, as the headerValues rows without
    // a parameterOrder line show too.
    QCOMPARE(header.parameterOrder, QStringLiteral("pio"));
    for (const QString &value :
        { header.configFilename, header.useCfgFileParameter, w.access.cfgFileParameterEnding(),
            w.access.showHelpParameter(), header.inputFileParameter, header.inputFileName,
            header.outputFileParameter, header.outputFileName })
        QCOMPARE(value, QString());
    QCOMPARE(pageTitles(w.access.toolBox()), QStringList { QStringLiteral("General") });
    QCOMPARE(w.access.definitionReader()->filePath(), w.path);
    QCOMPARE(w.recorder.reports(), QStringList());
}

void tst_DefinitionEditors::fullHeader()
{
    EmptyWindow w;
    w.readFixture("vesk_fullheader.ini");
    QCOMPARE(w.access.indenterFileName(), QStringLiteral("qftest_full"));
    const CommandLineValues header = w.handler->commandLineValues();
    QCOMPARE(header.configFilename, QStringLiteral("full.cfg"));
    QCOMPARE(header.useCfgFileParameter, QStringLiteral("--options="));
    QCOMPARE(w.access.cfgFileParameterEnding(), QStringLiteral("\n"));
    QCOMPARE(w.access.showHelpParameter(), QStringLiteral("--version"));
    QCOMPARE(header.parameterOrder, QStringLiteral("ipo"));
    QCOMPARE(header.inputFileParameter, QStringLiteral("-i"));
    QCOMPARE(header.inputFileName, QStringLiteral("indentinput"));
    QCOMPARE(header.outputFileParameter, QStringLiteral("-o"));
    QCOMPARE(header.outputFileName, QStringLiteral("indentoutput"));
    // The reader lists the header among the sections, although no editor is built for it.
    QCOMPARE(w.access.definitionSectionNames(), QStringList { QStringLiteral("header") });
    QCOMPARE(w.recorder.reports(), QStringList());
}

void tst_DefinitionEditors::headerValues_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("order");

    QTest::newRow("cr is a line feed")
        << QByteArray("cfgFileParameterEnding=cr") << u"\n"_s << u"pio"_s;
    // The quotes keep the blank; without them, as in the next row, the value is trimmed to
    // nothing.
    QTest::newRow("quoted blank") << QByteArray("cfgFileParameterEnding=\" \"") << u" "_s
                                  << u"pio"_s;
    QTest::newRow("unquoted blank is empty")
        << QByteArray("cfgFileParameterEnding= ") << QString() << u"pio"_s;
    // The word cr is matched with its case, so CR is taken as the two letters themselves.
    QTest::newRow("CR in capitals stays")
        << QByteArray("cfgFileParameterEnding=CR") << u"CR"_s << u"pio"_s;
    // The quotes are gone before the value is compared with cr, so quoting does not keep the two
    // letters.
    QTest::newRow("quoted cr is a line feed")
        << QByteArray("cfgFileParameterEnding=\"cr\"") << u"\n"_s << u"pio"_s;
    // The default order stands in for a missing key only; a key with an empty value overrides it
    // with nothing.
    QTest::newRow("empty order stays empty")
        << QByteArray("parameterOrder=") << QString() << QString();
    // The order is taken over as written, without a check of its letters.
    QTest::newRow("other order kept") << QByteArray("parameterOrder=xyz") << QString() << u"xyz"_s;
}

void tst_DefinitionEditors::headerValues()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, ending);
    QFETCH(QString, order);

    EmptyWindow w;
    // The file name comes first so that the header is complete and only the line under test
    // differs from row to row.
    w.read("[header]\nindenterFileName=qftest\n" + lines + '\n');
    QCOMPARE(w.access.cfgFileParameterEnding(), ending);
    QCOMPARE(w.handler->commandLineValues().parameterOrder, order);
}

void tst_DefinitionEditors::faultyHeader_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("key missing") << QByteArray("[header]\nconfigFilename=x.cfg\n");
    QTest::newRow("value empty") << QByteArray("[header]\nindenterFileName=\n");
    // The blanks are trimmed, which leaves the same empty value as in the row before.
    QTest::newRow("value only blanks") << QByteArray("[header]\nindenterFileName=   \n");
    // A key above the first section line belongs to no section, so it does not count as the
    // header's.
    QTest::newRow("bare key only") << QByteArray("indenterFileName=astyle\n[header]\n");
    QTest::newRow("empty file") << QByteArray();
}

void tst_DefinitionEditors::faultyHeader()
{
    QFETCH(QByteArray, content);

    EmptyWindow w;
    // The section added here gives every row one boolean parameter, the proof below that reading
    // continued. It also means that the "empty file" row tests a file without any header section,
    // not one of zero length.
    w.read(content + "[p]\nEditorType=boolean\nTrueFalse=--p|--no-p\n");
    QCOMPARE(w.recorder.reports(), QStringList { faultyHeaderReport(w.path) });
    QCOMPARE(w.access.indenterFileName(), QString());
    // Reading goes on after the report.
    QCOMPARE(w.access.booleanParameters().size(), 1);
}

void tst_DefinitionEditors::capitalHeaderIsAParameter()
{
    EmptyWindow w;
    // Section names are matched with their case. [Header] is therefore an ordinary parameter
    // section: its indenterFileName is not used, the real header counts as faulty, and a boolean
    // editor named "Header" appears.
    w.read("[Header]\nindenterFileName=astyle\nEditorType=boolean\nTrueFalse=--h|\n");
    QCOMPARE(w.access.indenterFileName(), QString());
    QCOMPARE(w.recorder.reports(), QStringList { faultyHeaderReport(w.path) });
    QCOMPARE(w.access.booleanParameters().size(), 1);
    QCOMPARE(w.access.booleanParameters().at(0).definition.name, QStringLiteral("Header"));
}

void tst_DefinitionEditors::categories_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("missing") << QByteArray() << QStringList { u"General"_s };
    // An empty value is treated like a missing key and gives the one page "General", not a page
    // with an empty title.
    QTest::newRow("empty") << QByteArray("categories=") << QStringList { u"General"_s };
    QTest::newRow("one") << QByteArray("categories=Style") << QStringList { u"Style"_s };
    QTest::newRow("three") << QByteArray("categories=A|B|C")
                           << QStringList { u"A"_s, u"B"_s, u"C"_s };
    // The empty part keeps its page, so the pages after it hold the position they have in the
    // text: C is at index 3, not 2.
    QTest::newRow("empty middle part")
        << QByteArray("categories=A|B||C") << QStringList { u"A"_s, u"B"_s, QString(), u"C"_s };
    // A single bar splits into two empty parts, which makes two untitled pages; the fallback to
    // "General" applies only when the whole value is empty.
    QTest::newRow("only a bar") << QByteArray("categories=|")
                                << QStringList { QString(), QString() };
    // The parts are not trimmed, so the blanks around the bar become part of the titles.
    QTest::newRow("blanks kept") << QByteArray("categories=Blank lines | Braces")
                                 << QStringList { u"Blank lines "_s, u" Braces"_s };
}

void tst_DefinitionEditors::categories()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, titles);

    EmptyWindow w;
    // In the "missing" row the line is empty, so the header ends with a blank line that must not
    // count for anything.
    w.read("[header]\nindenterFileName=qftest\n" + line + '\n');
    QCOMPARE(pageTitles(w.access.toolBox()), titles);
    QCOMPARE(w.access.categoryPages().size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        const CategoryPage &page = w.access.categoryPages().at(i);
        // The toolbox and categoryPages() have to run in step, since other tests use an index into
        // categoryPages() to name a page.
        QCOMPARE(w.access.toolBox()->widget(i), page.page);
        QCOMPARE(page.page->objectName(), titles.at(i));
        QCOMPARE(page.layout->objectName(), titles.at(i));
        QVERIFY(w.access.toolBox()->itemIcon(i).isNull());
    }
}

void tst_DefinitionEditors::pageShape()
{
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    // The shape is checked on every page, since the layout is set up anew for each of them.
    for (const CategoryPage &page : w.access.categoryPages()) {
        QCOMPARE(page.page->layout(), page.layout);
        QCOMPARE(page.page->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
        QCOMPARE(page.page->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
        QCOMPARE(page.layout->spacing(), 6);
        QCOMPARE(page.layout->contentsMargins(), QMargins(9, 9, 9, 9));
        // The closing stretch keeps the rows at the top.
        QLayoutItem *last = page.layout->itemAt(page.layout->count() - 1);
        // The stretch must be the last item on the page, so a row added to the layout has to go in
        // before it.
        QVERIFY(last->spacerItem());
        QVERIFY(last->expandingDirections() & Qt::Vertical);
    }
}

void tst_DefinitionEditors::bareFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bare");

    // An empty name passes here because a header may leave names unset; that indenterFileName is
    // required is checked elsewhere, by the faulty header report.
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("plain") << u"astyle"_s << true;
    QTest::newRow("with suffix") << u"x.php"_s << true;
    QTest::newRow("with blanks") << u"my indenter"_s << true;
    QTest::newRow("several dots") << u"uncrustify.0.72.cfg"_s << true;
    QTest::newRow("leading dot") << u".astylerc"_s << true;
    // A colon counts against a name only in second place, after a single character that could be a
    // drive letter. In "ab:c" it is the third character, so the name passes.
    QTest::newRow("colon later") << u"ab:c"_s << true;
    QTest::newRow("slash") << u"sub/x"_s << false;
    // A backslash is refused on each platform, also where it would be an ordinary character in a
    // file name, since definitions are shared between systems.
    QTest::newRow("backslash") << u"sub\\x"_s << false;
    QTest::newRow("parent") << u".."_s << false;
    QTest::newRow("current") << u"."_s << false;
    // Windows drops dots and blanks at the end of a name, so a name made of nothing else does not
    // name a file there.
    QTest::newRow("only dots") << u"..."_s << false;
    QTest::newRow("only blanks") << u"  "_s << false;
    QTest::newRow("parent then name") << u"../x"_s << false;
    QTest::newRow("absolute unix") << u"/etc/passwd"_s << false;
    QTest::newRow("absolute windows") << u"C:\\Windows\\x"_s << false;
    // Without a separator this still leaves the directory: Windows reads it as x.cfg in the
    // current directory of drive C.
    QTest::newRow("drive relative") << u"c:x.cfg"_s << false;
    QTest::newRow("drive alone") << u"D:"_s << false;
    QTest::newRow("unc") << u"\\\\server\\share"_s << false;
}

void tst_DefinitionEditors::bareFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, bare);
    QCOMPARE(SafeFileName::isBareFileName(name), bare);
}

void tst_DefinitionEditors::unsafeHeaderFileNames_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("indenterFileName") << u"indenterFileName"_s << u"../../victim"_s;
    QTest::newRow("configFilename") << u"configFilename"_s << u"/etc/passwd"_s;
    QTest::newRow("inputFileName") << u"inputFileName"_s << u"..\\input"_s;
    QTest::newRow("outputFileName") << u"outputFileName"_s << u"C:out"_s;
}

void tst_DefinitionEditors::unsafeHeaderFileNames()
{
    QFETCH(QString, key);
    QFETCH(QString, value);

    // The header gets a plain indenterFileName unless that key is the one under test. Otherwise
    // the faulty header report would join the expected one, and a single report could not be
    // demanded at the end.
    QByteArray content = "[header]\n";
    if (key != QLatin1String("indenterFileName"))
        content += "indenterFileName=qftest\n";
    content += key.toLatin1() + '=' + value.toLatin1() + '\n';

    EmptyWindow w;
    w.read(content);
    // The first report must carry the header error title and name both the key and the refused
    // value, so that the user can find the line in the definition.
    const QStringList reports = w.recorder.reports();
    QVERIFY(!reports.isEmpty());
    QVERIFY2(reports.at(0).startsWith(headerErrorTitle + QStringLiteral(": ")),
        qPrintable(reports.at(0)));
    QVERIFY2(reports.at(0).contains(key), qPrintable(reports.at(0)));
    QVERIFY2(reports.at(0).contains(value), qPrintable(reports.at(0)));

    const CommandLineValues header = w.handler->commandLineValues();
    // Picks the value that belongs to the key of this row. A refused name is dropped whole:
    // "../../victim" must not come through shortened to "victim".
    const QString kept = key == QLatin1String("indenterFileName") ? w.access.indenterFileName()
        : key == QLatin1String("configFilename")                  ? header.configFilename
        : key == QLatin1String("inputFileName")                   ? header.inputFileName
                                                                  : header.outputFileName;
    QCOMPARE(kept, QString());
    // An empty indenterFileName is a faulty header as well.
    if (key == QLatin1String("indenterFileName"))
        QCOMPARE(reports, (QStringList { reports.at(0), faultyHeaderReport(w.path) }));
    else
        QCOMPARE(reports.size(), 1);
}

void tst_DefinitionEditors::recordsInFileOrder()
{
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");

    // Generic, so that it takes whatever record list the access object returns for a kind.
    const auto names = [](const auto &records) {
        QStringList list;
        for (const auto &record : records)
            list.append(record.definition.name);
        return list;
    };
    // The order follows the file within each kind. "Twice" stands in it two times, once for each
    // of its sections, with another parameter between them.
    QCOMPARE(names(w.access.booleanParameters()),
        (QStringList { u"Use tabs"_s, u"Beyond last page"_s, u"Category in words"_s,
            u"Negative category"_s, u"Twice"_s, u"Only true text"_s, u"Twice"_s }));
    QCOMPARE(names(w.access.numericParameters()),
        (QStringList { u"Indent width"_s, u"Offset"_s, u"Line length"_s }));
    QCOMPARE(names(w.access.stringParameters()), QStringList { u"Comment name"_s });
    QCOMPARE(names(w.access.multipleParameters()),
        (QStringList { u"Brace style"_s, u"Readable choices"_s, u"Default beyond items"_s }));
    // Skipped section types, a repeated section and defaults outside their range all occur in this
    // fixture, and none of them is reported.
    QCOMPARE(w.recorder.reports(), QStringList());
}

void tst_DefinitionEditors::rowsOnTheirPages()
{
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    // The short names keep the table below readable. Their indexes follow the lists in
    // recordsInFileOrder: b[1] is "Beyond last page", b[2] "Category in words" and b[3] "Negative
    // category".
    const auto &b = w.access.booleanParameters();
    const auto &n = w.access.numericParameters();
    const auto &s = w.access.stringParameters();
    const auto &m = w.access.multipleParameters();
    const CategoryPage basic = w.access.categoryPages().at(0);
    const CategoryPage advanced = w.access.categoryPages().at(1);

    // Rows in file order whatever their kind; the last item is the stretch.
    using Row = QList<QWidget *>;
    // A row runs enable box, editor, label; a multiple choice has no label and a boolean is only
    // its check box. Both b[2], whose category is in words, and b[3], whose category is negative,
    // land on this first page.
    QCOMPARE(pageRows(basic),
        (QList<Row> { { b[0].checkBox }, { n[0].enableBox, n[0].spinBox, n[0].label },
            { s[0].enableBox, s[0].lineEdit, s[0].label }, { m[0].enableBox, m[0].comboBox },
            { b[2].checkBox }, { b[3].checkBox } }));
    // b[1], whose category lies beyond the last page, is put on this page instead of being
    // dropped, at its place in file order after the multiple choices.
    QCOMPARE(pageRows(advanced),
        (QList<Row> { { n[1].enableBox, n[1].spinBox, n[1].label },
            { n[2].enableBox, n[2].spinBox, n[2].label }, { m[1].enableBox, m[1].comboBox },
            { m[2].enableBox, m[2].comboBox }, { b[1].checkBox }, { b[4].checkBox },
            { b[5].checkBox }, { b[6].checkBox } }));
}

void tst_DefinitionEditors::booleanEditor()
{
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    QWidget *basic = w.access.categoryPages().at(0).page;

    // parameters() holds the editors of all kinds in one list, so the same lookup serves this test
    // and those of the other kinds.
    const ParameterEditor *tabs = recordNamed(w.access.parameters(), u"Use tabs"_s);
    QVERIFY(tabs);
    QCOMPARE(tabs->definition.trueText, QStringLiteral("--tabs"));
    QCOMPARE(tabs->definition.falseText, QStringLiteral("--no-tabs"));
    QCOMPARE(tabs->checkBox->parentWidget(), basic);
    // The check box shows the parameter's name itself, which is why a boolean row needs no label.
    QCOMPARE(tabs->checkBox->text(), QStringLiteral("Use tabs"));
    QCOMPARE(tabs->checkBox->toolTip(), QStringLiteral("Indent with tab characters"));
    QVERIFY(tabs->checkBox->isChecked());

    const ParameterEditor *beyond = recordNamed(w.access.parameters(), u"Beyond last page"_s);
    QCOMPARE(beyond->definition.falseText, QString());
    QVERIFY(!beyond->checkBox->isChecked());
    QVERIFY(beyond->checkBox->toolTip().isEmpty());

    // Without a "|" there is no unchecked text.
    const ParameterEditor *only = recordNamed(w.access.parameters(), u"Only true text"_s);
    QCOMPARE(only->definition.trueText, QStringLiteral("--only"));
    QCOMPARE(only->definition.falseText, QString());
    QVERIFY(only->checkBox->isChecked());

    const ParameterEditor *words = recordNamed(w.access.parameters(), u"Category in words"_s);
    QVERIFY(!words->checkBox->isChecked());
}

void tst_DefinitionEditors::numericEditors()
{
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    QWidget *basic = w.access.categoryPages().at(0).page;
    QWidget *advanced = w.access.categoryPages().at(1).page;

    const ParameterEditor *width = recordNamed(w.access.parameters(), u"Indent width"_s);
    QVERIFY(width);
    QCOMPARE(width->definition.callName, QStringLiteral("--indent="));
    verifyEnableBox(width->enableBox, basic, true);
    QCOMPARE(width->spinBox->parentWidget(), basic);
    QCOMPARE(width->spinBox->minimum(), 0);
    QCOMPARE(width->spinBox->maximum(), 2000);
    QCOMPARE(width->spinBox->value(), 4);
    // At its width the box's text field holds the range's longest number whole,
    // with the line edit's margins of 2 pixels a side and the cursor.
    QVERIFY(width->spinBox->minimumWidth() >= 50);
    // The handler is not shown here, so the spin box has no final geometry to measure. The style
    // is asked instead how much room the text field would have if the box were exactly as wide as
    // its minimum width.
    QStyleOptionSpinBox option;
    option.initFrom(width->spinBox);
    option.rect = QRect(0, 0, width->spinBox->minimumWidth(), width->spinBox->sizeHint().height());
    // Frame, button symbols and the visible parts all take space from the text field, so they have
    // to match the real box for the result to hold.
    option.frame = width->spinBox->hasFrame();
    option.buttonSymbols = width->spinBox->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField
        | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    const QRect field = width->spinBox->style()->subControlRect(
        QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, width->spinBox);
    // The 5 is made up of the two margins of 2 pixels and 1 pixel for the cursor. The digits are
    // measured in the box's own font, so the check holds for any font size.
    const int needed = width->spinBox->fontMetrics().horizontalAdvance(QStringLiteral("2000")) + 5;
    QVERIFY2(field.width() >= needed,
        qPrintable(QStringLiteral("%1 < %2").arg(field.width()).arg(needed)));
    QCOMPARE(width->spinBox->toolTip(), QStringLiteral("Blanks per indent level"));
    QCOMPARE(width->label->text(), QStringLiteral("Indent width"));
    // The buddy ties the label to its editor, so that a mnemonic in the label's text would move
    // the focus there.
    QCOMPARE(width->label->buddy(), width->spinBox);
    QCOMPARE(width->label->toolTip(), QStringLiteral("Blanks per indent level"));
    QCOMPARE(width->label->sizePolicy(), QLabel().sizePolicy());

    // MinVal -10 with an empty MaxVal; the default below the range is raised to it.
    const ParameterEditor *offset = recordNamed(w.access.parameters(), u"Offset"_s);
    // The enable box is unchecked although the spin box has a value: whether a parameter is used
    // is kept apart from what its editor shows.
    verifyEnableBox(offset->enableBox, advanced, false);
    QCOMPARE(offset->spinBox->minimum(), -10);
    QCOMPARE(offset->spinBox->maximum(), 2000);
    QCOMPARE(offset->spinBox->value(), -10);

    const ParameterEditor *length = recordNamed(w.access.parameters(), u"Line length"_s);
    verifyEnableBox(length->enableBox, advanced, false);
    QCOMPARE(length->spinBox->minimum(), 0);
    QCOMPARE(length->spinBox->maximum(), 50);
    QCOMPARE(length->spinBox->value(), 50);
}

void tst_DefinitionEditors::stringEditor()
{
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    QWidget *basic = w.access.categoryPages().at(0).page;

    const ParameterEditor *name = recordNamed(w.access.parameters(), u"Comment name"_s);
    QVERIFY(name);
    QCOMPARE(name->definition.callName, QStringLiteral("--name="));
    verifyEnableBox(name->enableBox, basic, true);
    QCOMPARE(name->lineEdit->parentWidget(), basic);
    QCOMPARE(name->lineEdit->text(), QStringLiteral("abc"));
    QVERIFY(name->lineEdit->minimumWidth() >= 50);
    // A longer text widens the field, so that it shows from its start.
    const QString longer = QStringLiteral("a name of thirty-two characters!");
    name->lineEdit->setText(longer);
    // QLineEdit::setText leaves the cursor at the end of the text, so position 0 shows that the
    // editor moves it back after each change; otherwise a long text would show its tail.
    QCOMPARE(name->lineEdit->cursorPosition(), 0);
    // The minimum has to exceed the bare width of the text, since the frame and margins of the
    // field need room as well.
    QVERIFY2(
        name->lineEdit->minimumWidth() > name->lineEdit->fontMetrics().horizontalAdvance(longer),
        qPrintable(QString::number(name->lineEdit->minimumWidth())));
    name->lineEdit->setText(QStringLiteral("abc"));
    QCOMPARE(name->lineEdit->toolTip(), QStringLiteral("Name written into comments"));
    QCOMPARE(name->label->text(), QStringLiteral("Comment name"));
    QCOMPARE(name->label->buddy(), name->lineEdit);
    QCOMPARE(name->label->toolTip(), QStringLiteral("Name written into comments"));
    QCOMPARE(name->lineEdit->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

void tst_DefinitionEditors::multipleEditors()
{
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    QWidget *basic = w.access.categoryPages().at(0).page;
    QWidget *advanced = w.access.categoryPages().at(1).page;
    // Reads the texts as the user sees them, to be compared with the choices or with their
    // readable forms.
    const auto items = [](QComboBox *box) {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list.append(box->itemText(i));
        return list;
    };

    // No readable texts: the real choices are shown, the empty last one included.
    const ParameterEditor *brace = recordNamed(w.access.parameters(), u"Brace style"_s);
    QVERIFY(brace);
    verifyEnableBox(brace->enableBox, basic, true);
    QCOMPARE(brace->comboBox->parentWidget(), basic);
    const QStringList braceChoices { u"--style=allman"_s, u"--style=kr"_s, QString() };
    QCOMPARE(brace->definition.choices, braceChoices);
    QCOMPARE(brace->definition.readableChoices, QStringList());
    QCOMPARE(items(brace->comboBox), braceChoices);
    QCOMPARE(brace->comboBox->currentIndex(), 1);
    QCOMPARE(brace->comboBox->toolTip(), QStringLiteral("Where opening braces go"));

    const ParameterEditor *readable = recordNamed(w.access.parameters(), u"Readable choices"_s);
    verifyEnableBox(readable->enableBox, advanced, true);
    // The two lists belong together by index: item 0 shows "Mode X" and stands for "--mode=x", so
    // the box's current index picks the real choice.
    QCOMPARE(readable->definition.choices, (QStringList { u"--mode=x"_s, u"--mode=y"_s }));
    QCOMPARE(readable->definition.readableChoices, (QStringList { u"Mode X"_s, u"Mode Y"_s }));
    QCOMPARE(items(readable->comboBox), (QStringList { u"Mode X"_s, u"Mode Y"_s }));
    QCOMPARE(readable->comboBox->currentIndex(), 0);

    const ParameterEditor *beyond = recordNamed(w.access.parameters(), u"Default beyond items"_s);
    verifyEnableBox(beyond->enableBox, advanced, false);
    // A default index past the last item leaves nothing selected. It is not moved into the range,
    // as an out-of-range number is in a spin box.
    QCOMPARE(beyond->comboBox->currentIndex(), -1);
}

void tst_DefinitionEditors::skippedSections()
{
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    const QStringList skipped { u"No editor type"_s, u"Capital type"_s, u"Unknown type"_s };
    for (const CategoryPage &page : w.access.categoryPages()) {
        // Looks for the section names in labels and check boxes, where a built editor would show
        // them. Any other widget leaves the text empty, which passes because no skipped name is
        // empty.
        for (QWidget *child : page.page->findChildren<QWidget *>()) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(child))
                text = label->text();
            else if (auto *box = qobject_cast<QCheckBox *>(child))
                text = box->text();
            QVERIFY2(!skipped.contains(text), qPrintable(text));
        }
    }
    // The sections around the skipped ones are built as usual.
    QVERIFY(w.access.definitionSectionNames().contains(u"Capital type"_s));
    QVERIFY(recordNamed(w.access.parameters(), u"Twice"_s));
    const int editors = w.access.booleanParameters().size() + w.access.numericParameters().size()
        + w.access.stringParameters().size() + w.access.multipleParameters().size();
    // 7 booleans, 3 numbers, 1 string and 3 multiple choices make 14. The total also catches a
    // skipped section built as a multiple choice, which has no label for the loop above to find.
    QCOMPARE(editors, 14);
}

void tst_DefinitionEditors::duplicatedSection()
{
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    QCOMPARE(w.access.definitionSectionNames().count(u"Twice"_s), 2);
    // The records are copied, but the copies point to the same widgets, so the check boxes
    // compared below are the real ones.
    QList<ParameterEditor> twice;
    for (const ParameterEditor &p : w.access.booleanParameters()) {
        if (p.definition.name == QLatin1String("Twice"))
            twice.append(p);
    }
    QCOMPARE(twice.size(), 2);
    // Each section has a check box of its own, so a parameter's name does not identify one editor;
    // a lookup by name, like recordNamed, reaches only the first.
    QVERIFY(twice.at(0).checkBox != twice.at(1).checkBox);
    for (const ParameterEditor &p : twice) {
        QCOMPARE(p.definition.trueText, QStringLiteral("--twice"));
        QCOMPARE(p.definition.falseText, QStringLiteral("--no-twice"));
        QVERIFY(p.checkBox->isChecked());
        QCOMPARE(p.checkBox->parentWidget(), w.access.categoryPages().at(1).page);
    }
}

void tst_DefinitionEditors::buildingReportsNoChange()
{
    EmptyWindow w;
    hookCalls = 0;
    // Hook and spy are in place before the definition is read, so that they would catch a report
    // sent while the defaults are put into the new widgets.
    w.handler->setParametersChangedHook(countingHook);
    QSignalSpy changes(w.handler.get(), &IndentHandler::indenterSettingsChanged);
    w.readFixture("vesk_kinds.ini");
    // Makes sure that editors were built at all; without them the two counts would be zero for the
    // wrong reason.
    QVERIFY(!w.access.numericParameters().isEmpty());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(hookCalls, 0);
}

void tst_DefinitionEditors::userEditsReportChanges()
{
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    hookCalls = 0;
    w.handler->setParametersChangedHook(countingHook);
    QSignalSpy changes(w.handler.get(), &IndentHandler::indenterSettingsChanged);
    int expected = 0;
    // Expects exactly one more signal and one more hook call since the last step, and names the
    // step in a warning if either count differs. It returns the result instead of checking it, so
    // that the QVERIFY in the test body ends the test at the failing step.
    const auto verifyOneMore = [&](const char *what) {
        ++expected;
        if (changes.count() != expected || hookCalls != expected)
            qWarning("after %s: %d signals, %d hook calls", what, int(changes.count()), hookCalls);
        return changes.count() == expected && hookCalls == expected;
    };

    w.access.booleanParameters().at(0).checkBox->click();
    QVERIFY(verifyOneMore("boolean click"));

    // A copy of the record is enough, since its pointers lead to the handler's own widgets.
    const ParameterEditor numeric = w.access.numericParameters().at(0);
    numeric.enableBox->click();
    QVERIFY(verifyOneMore("numeric enable click"));
    numeric.spinBox->setValue(numeric.spinBox->value() + 1);
    // A number is reported once the typing pauses.
    QCOMPARE(changes.count(), expected);
    // Keeps the event loop running until the delayed report has come in; the next line then checks
    // the hook's count as well.
    QTRY_COMPARE(changes.count(), expected + 1);
    QVERIFY(verifyOneMore("spin box value"));

    const ParameterEditor string = w.access.stringParameters().at(0);
    string.enableBox->click();
    QVERIFY(verifyOneMore("string enable click"));
    string.lineEdit->setText(QStringLiteral("typed")); // no report until editing finishes
    QCOMPARE(changes.count(), expected);
    // Return ends the editing of the field, which reports the text at once, without the pause a
    // number needs.
    QTest::keyClick(string.lineEdit, Qt::Key_Return);
    QVERIFY(verifyOneMore("line edit return"));

    const ParameterEditor multiple = w.access.multipleParameters().at(0);
    multiple.enableBox->click();
    QVERIFY(verifyOneMore("multiple enable click"));
    multiple.comboBox->setCurrentIndex(0); // set from code: no report
    QCOMPARE(changes.count(), expected);
    // A choice set by code emits currentIndexChanged but not activated, while a key press emits
    // both. Starting from index 0 leaves an item below for the Down key to reach.
    QTest::keyClick(multiple.comboBox, Qt::Key_Down);
    QVERIFY(verifyOneMore("combo box key"));
    QCOMPARE(multiple.comboBox->currentIndex(), 1);
}

void tst_DefinitionEditors::typingReportsOnceAfterPause_data()
{
    QTest::addColumn<bool>("number");
    QTest::newRow("number field") << true;
    QTest::newRow("text field") << false;
}

// Each key is a change of the field's value, yet what reaches the hook is the
// value the user paused at, once; ending a text's edit afterwards adds nothing.
void tst_DefinitionEditors::typingReportsOnceAfterPause()
{
    QFETCH(bool, number);
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    hookCalls = 0;
    w.handler->setParametersChangedHook(countingHook);
    // The cast gives both branches the common type QWidget *; without it, pointers to two
    // unrelated widget classes could not stand in one conditional expression.
    QWidget *field = number ? static_cast<QWidget *>(w.access.numericParameters().at(0).spinBox)
                            : w.access.stringParameters().at(0).lineEdit;
    // Selects the whole content, so that the typed digits replace it; the field then holds 12,
    // which lies within the number's range of 0 to 2000.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("12"));
    // Two keys have changed the value by now, but no event loop has run long enough for the pause
    // to end.
    QCOMPARE(hookCalls, 0);
    QTRY_COMPARE(hookCalls, 1);
    // Return would normally report the edit, but the value has already been reported after the
    // pause, so the count stays at 1.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(hookCalls, 1);
}

void tst_DefinitionEditors::hostWindowFiltersEditorEvents()
{
    // Declared before the window that uses it, so that it is destroyed last and outlives the
    // editors whose events it filters.
    HostWindow host;
    EmptyWindow w(&host);
    w.readFixture("vesk_kinds.ini");

    QList<QWidget *> filtered;
    QList<QWidget *> unfiltered;
    for (const ParameterEditor &p : w.access.booleanParameters())
        filtered << p.checkBox;
    // The comma joins two statements into one loop body: the editor and its label go into one
    // list, the enable box into the other.
    for (const ParameterEditor &p : w.access.numericParameters())
        filtered << p.spinBox << p.label, unfiltered << p.enableBox;
    for (const ParameterEditor &p : w.access.stringParameters())
        filtered << p.lineEdit << p.label, unfiltered << p.enableBox;
    for (const ParameterEditor &p : w.access.multipleParameters())
        filtered << p.comboBox, unfiltered << p.enableBox;

    for (QWidget *widget : filtered + unfiltered) {
        // QEvent::User has no meaning for these widgets, so sending it changes nothing in them,
        // yet an installed filter sees it before the widget does.
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(widget, &event);
    }
    for (QWidget *widget : filtered)
        QVERIFY(host.watched.contains(widget));
    // The enable boxes are left out of the filter in every kind of row, so events over them do not
    // reach the host window.
    for (QWidget *widget : unfiltered)
        QVERIFY(!host.watched.contains(widget));
}

void tst_DefinitionEditors::noFilterWithoutHostWindow()
{
    HostWindow outsider;
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    QSpinBox *spinBox = w.access.numericParameters().at(0).spinBox;
    // Installing a filter later puts it in front; a filter from the build would
    // then be seen behind it. There is none, so the only one seen is this one.
    spinBox->installEventFilter(&outsider);
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(spinBox, &event);
    // The filter keeps each object once, so this list says that it saw the spin box and nothing
    // else.
    QCOMPARE(outsider.watched, QList<QObject *> { spinBox });
    QCOMPARE(w.access.hostWindow(), nullptr);
}

void tst_DefinitionEditors::rowsSitAtTheTop()
{
    EmptyWindow w;
    w.readFixture("vesk_kinds.ini");
    // Far taller than the rows need, so that there is free space for the stretch to take; without
    // it, rows spread over the page would look the same as rows at the top.
    w.handler->resize(420, 600);
    w.handler->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.handler.get()));
    // A toolbox shows only its current page, and widgets on a hidden page are not laid out, so the
    // page to be measured is brought to the front first.
    w.access.toolBox()->setCurrentIndex(
        w.access.toolBox()->indexOf(w.access.categoryPages().at(0).page));
    QTRY_VERIFY(w.access.numericParameters().at(0).label->isVisible());

    const CategoryPage page = w.access.categoryPages().at(0);
    const ParameterEditor numeric = w.access.numericParameters().at(0);
    const ParameterEditor string = w.access.stringParameters().at(0);
    // Waits until the page has received its share of the window's height; positions read earlier
    // could still belong to an unfinished layout.
    QTRY_VERIFY(page.page->height() > 200);
    const QWidget *first = w.access.booleanParameters().at(0).checkBox;
    // The top margin of the page is 9, so 40 leaves some room for the style but none for rows
    // centred in the page.
    QVERIFY(first->geometry().top() < 40);
    // Labels beside their editors, on the same line.
    for (const auto &[editor, label] :
        { std::pair<QWidget *, QWidget *> { numeric.spinBox, numeric.label },
            std::pair<QWidget *, QWidget *> { string.lineEdit, string.label } }) {
        // Editor and label lie on the same page, so their geometries share one origin. The label
        // starts right of the editor, and the next two checks together say that their heights
        // overlap: each begins above the end of the other.
        QVERIFY(label->geometry().left() >= editor->geometry().right());
        QVERIFY(label->geometry().top() < editor->geometry().bottom());
        QVERIFY(editor->geometry().top() < label->geometry().bottom());
    }
    // The stretch takes the free space below the last row.
    const QWidget *lastRow = w.access.booleanParameters().at(3).checkBox;
    // b[3], "Negative category", is the last row of this page, as rowsOnTheirPages shows. If it
    // ends in the upper half, the free space lies below the rows and not between them.
    QVERIFY(lastRow->geometry().bottom() < page.page->height() / 2);
}

QTEST_MAIN(tst_DefinitionEditors)
#include "tst_DefinitionEditors.moc"
