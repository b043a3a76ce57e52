/*
 * Exercises the reading of indenter definition files, their listing in the chooser, and the switch
 * from one indenter to another. The scan tests feed text to DefinitionNames directly, from a
 * buffer or a temporary file. The other tests mostly set up a TestTree, put definition files into
 * it and only then construct an IndentHandler, because its start-up already lists the files and
 * picks the first indenter; IndentHandlerTestAccess opens its inner widgets and lists to the
 * checks. The switch tests share the variables written by recordingHook and ResizeCounter, which
 * init() resets before each test.
 */
#include "DefinitionNames.h"
#include "OrderedIniReader.h"
#include "TestSupport.h"
#include "VeskSettings.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QToolBox>

namespace {

// The directory macro is joined to the literal at compile time, so it has to expand to a string
// literal itself.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(QUENFOLD_TEST_DATA_DIR "/selection/") + name);
    // The helper returns a value and so cannot use QVERIFY. A missing fixture therefore ends the
    // whole program, rather than passing as an empty definition.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Builds a definition with just enough text to be listed: "B" gives a header whose last line is
// "indenterName=B". All of them share one indenterFileName, so tests built on it have to tell
// indenters apart by name or index, not by their settings file.
QByteArray namedDefinition(const char *name)
{
    return QByteArray("[header]\nindenterFileName=qftest_none\nindenterName=") + name + '\n';
}

// Collects the titles in index order, so that one comparison with a list covers the number of
// pages, their texts and their order.
QStringList pageTitles(QToolBox *toolBox)
{
    QStringList titles;
    for (int i = 0; i < toolBox->count(); ++i)
        titles.append(toolBox->itemText(i));
    return titles;
}

// What the listeners of a switch saw, in order.
QStringList switchLog;
// Counts from the last reset. A test sets it to zero right before the step it measures, which
// keeps the resizes of the set-up out of the result.
int resizesSeen = 0;
// Stays at -1 until the hook runs, so a value of 0 proves both that the hook was called and that
// no resize came before it.
int resizesAtHook = -1;
// Taken inside the hook, because the cursor is expected to be back to normal by the time the
// switch returns.
bool waitCursorAtHook = false;

// Being a plain function without captures, it leaves its findings in the variables above. It
// copies the resize count at the moment of the call, so that a redraw following the hook still
// shows up as a difference between resizesAtHook and resizesSeen.
void recordingHook()
{
    switchLog.append(QStringLiteral("hook"));
    resizesAtHook = resizesSeen;
    // overrideCursor() returns null while no override is set, so the pointer is tested before its
    // shape is read.
    waitCursorAtHook = QApplication::overrideCursor()
        && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Counts the resize events of the object it is installed on. It only watches: nothing is held back
// from the window.
class ResizeCounter : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            ++resizesSeen;
        // Returning true would swallow the event and keep the window from laying itself out.
        return false;
    }
};

} // namespace

class tst_Selection : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot by its name before each test function and before each data row.
    void init();

    void nameScan_data();
    void nameScan();
    void nameScanReadsOnlyUpToTheName();
    void fileTypesScan_data();
    void fileTypesScan();
    void nameScanOfMissingFile();

    void listingOrder();
    void namelessFilesAreDropped();
    void namesAreReadOnEveryCall();
    void noDefinitionFiles_data();
    void noDefinitionFiles();
    void startReportsHeldForTheHost();
    void missingProgramReport_data();
    void missingProgramReport();
    void firstChoiceIsClamped_data();
    void firstChoiceIsClamped();
    void negativeFirstChoice();
    // Has to stay a private slot of this name, since negativeFirstChoice starts it by name on the
    // command line of a second process.
    void negativeFirstChoiceChild();

    void switchRestoresEachIndentersValues();
    void switchShowsExactlyTheNewPages();
    void switchToTheShownIndenterRebuilds();
    void switchLeavesTheToolBoxQuiet();
    void switchEndsWithSignalThenHook();
    void switchWithoutDefinitionsDoesNothing();
};

// The recorded state lives outside the test object, so without this reset a test would start with
// the log and counts of the one before it.
void tst_Selection::init()
{
    switchLog.clear();
    resizesSeen = 0;
    resizesAtHook = -1;
    waitCursorAtHook = false;
}

// The rows fix the rules for the name line: the key starts in the first column in exact letter
// case, the first matching line decides, the section does not matter, and the value is trimmed but
// otherwise kept as written. hasName tells a missing entry from an empty one.
void tst_Selection::nameScan_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("hasName");
    QTest::addColumn<QString>("name");

    QTest::newRow("in the header") << QByteArray("[header]\nindenterName=Artistic Style\n") << true
                                   << QStringLiteral("Artistic Style");
    // The indented line gives no name and also ends the search, so the well-formed line after it
    // is not used. A key in another letter case is different: that line is passed over and the
    // next one counts.
    QTest::newRow("blanks before the key, a later line ignored")
        << QByteArray("[header]\n  indenterName=Indented\nindenterName=Later\n") << false
        << QString();
    QTest::newRow("tab before the key")
        << QByteArray("\tindenterName=Tabbed\n") << false << QString();
    // Both the blanks around the value and the carriage return have to go, while the blank inside
    // "GNU Indent" stays.
    QTest::newRow("blanks around the name, Windows line end")
        << QByteArray("[header]\r\nindenterName=   GNU Indent  \r\nmanual=x\r\n") << true
        << QStringLiteral("GNU Indent");
    // An entry without text still counts as found: the result holds an empty string instead of
    // being nullopt.
    QTest::newRow("empty name is an entry") << QByteArray("indenterName=\n") << true << QString();
    QTest::newRow("a later matching line ignored")
        << QByteArray("indenterName=First\nindenterName=Second\n") << true
        << QStringLiteral("First");
    QTest::newRow("key inside another line")
        << QByteArray("x=1 indenterName=Inside\n") << false << QString();
    // The first line does not match because of its capital I, and it does not stop the search
    // either, so "Lower" is found.
    QTest::newRow("key in another letter case")
        << QByteArray("IndenterName=Upper\nindenterName=Lower\n") << true
        << QStringLiteral("Lower");
    QTest::newRow("no key at all")
        << QByteArray("[header]\nindenterFileName=x\n") << false << QString();
    QTest::newRow("empty file") << QByteArray() << false << QString();
    // The final line has to count even when the file ends without a newline.
    QTest::newRow("last line without line end")
        << QByteArray("a=b\nindenterName=Last") << true << QStringLiteral("Last");
    QTest::newRow("any section counts")
        << QByteArray("[Option]\nindenterName=Anywhere\n") << true << QStringLiteral("Anywhere");
    QTest::newRow("no quote removal")
        << QByteArray("indenterName=\"Quoted\"\n") << true << QStringLiteral("\"Quoted\"");
    // The single byte F6 becomes U+00F6 when read as Latin-1. As UTF-8 it would be an invalid
    // sequence and the name would come out damaged. The hex escape ends before the n, which is not
    // a hex digit.
    QTest::newRow("Latin-1") << QByteArray("indenterName=K\xf6nig\n") << true
                             << QStringLiteral("K\u00f6nig");
}

// Sends the same bytes through three ways of reading: an open device, a file path, and the
// combined scan of name and file types. The last two are compared with the first as whole
// optionals, so they must also agree on finding nothing.
void tst_Selection::nameScan()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, hasName);
    QFETCH(QString, name);

    QBuffer buffer(&content);
    // Text mode turns a Windows line end into a plain newline before the scan sees it.
    QVERIFY(buffer.open(QIODevice::ReadOnly | QIODevice::Text));
    const std::optional<QString> scanned = DefinitionNames::scanIndenterName(buffer);
    QCOMPARE(scanned.has_value(), hasName);
    // An empty optional must not be dereferenced, so the name is compared only in rows that expect
    // one.
    if (hasName)
        QCOMPARE(*scanned, name);

    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(content);
    // Closing flushes the content to disk before it is opened again by path. The file itself
    // remains until the QTemporaryFile goes out of scope.
    file.close();
    QCOMPARE(DefinitionNames::scanIndenterNameOfFile(file.fileName()), scanned);
    // The listing's one reading of name and file types keeps the same rules.
    QCOMPARE(DefinitionNames::scanNameAndFileTypesOfFile(file.fileName()).name, scanned);
}

// File types follow other rules than the name: they count only inside the header section, and
// blanks before the key are accepted. The name may stand before or after them, or in a later
// section.
void tst_Selection::fileTypesScan_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("fileTypes");

    QTest::newRow("after the name")
        << QByteArray("[header]\nindenterName=A\nfileTypes=*.c|*.h\n") << QStringLiteral("*.c|*.h");
    QTest::newRow("before the name")
        << QByteArray("[header]\nfileTypes= *.py \nindenterName=A\n") << QStringLiteral("*.py");
    // The same key in a parameter's section belongs to that parameter and must not be taken for
    // the indenter's own file types.
    QTest::newRow("only in a parameter's section")
        << QByteArray("[header]\nindenterName=A\n[x]\nfileTypes=*.c\n") << QString();
    // The scan has to go on past the header to find the name, yet keep the types it met there.
    QTest::newRow("name in a later section, types in the header")
        << QByteArray("[header]\nfileTypes=*.go\n[x]\nindenterName=A\n") << QStringLiteral("*.go");
    // An indented name line would give no name, but an indented fileTypes line is read like any
    // other.
    QTest::newRow("blanks before the key")
        << QByteArray("[header]\nindenterName=A\n  fileTypes=*.rs\n") << QStringLiteral("*.rs");
    QTest::newRow("first of two") << QByteArray(
        "[header]\nfileTypes=*.a\nfileTypes=*.b\nindenterName=A\n")
                                  << QStringLiteral("*.a");
    QTest::newRow("none") << QByteArray("[header]\nindenterName=A\n") << QString();
}

void tst_Selection::fileTypesScan()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, fileTypes);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(content);
    file.close();
    // Rows without a header entry expect an empty string. QString treats null and empty as equal,
    // so either would pass.
    QCOMPARE(DefinitionNames::scanNameAndFileTypesOfFile(file.fileName()).fileTypes, fileTypes);
}

// Guards the early stop of the scan: a long rest of the file must cost nothing when only the name
// is wanted.
void tst_Selection::nameScanReadsOnlyUpToTheName()
{
    const QByteArray head("[header]\nindenterFileName=x\nindenterName=Early\n");
    QByteArray content = head + QByteArray(100000, 'x') + "\n[Option]\nEditorType=boolean\n";
    QBuffer buffer(&content);
    // Opened without Text mode, so that the position checked below counts the bytes as they stand
    // in the content.
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QCOMPARE(
        DefinitionNames::scanIndenterName(buffer), std::optional<QString>(QStringLiteral("Early")));
    // The three head lines are 9, 19 and 19 bytes long, so the position must be 47, right behind
    // the name's newline. A scan that read one line more would stand over 100000 bytes further on.
    QCOMPARE(buffer.pos(), qint64(head.size()));
}

// A file that cannot be opened gives the same answer as a file without a name, with no separate
// error.
void tst_Selection::nameScanOfMissingFile()
{
    QCOMPARE(DefinitionNames::scanIndenterNameOfFile(QStringLiteral("/nonexistent/vesk_x.ini")),
        std::nullopt);
}

// The files are added out of order and in mixed case. The expected order a, b, C ignores case; a
// plain byte comparison would put vesk_C.ini before vesk_b.ini. The prefix matches in capitals
// too, while another prefix, a further suffix or another extension keeps a file out.
void tst_Selection::listingOrder()
{
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_b.ini"), namedDefinition("B"));
    tree.addIndenterFile(QStringLiteral("VESK_a.ini"), namedDefinition("A"));
    tree.addIndenterFile(QStringLiteral("vesk_C.ini"), namedDefinition("C"));
    tree.addIndenterFile(QStringLiteral("other.ini"), namedDefinition("Other"));
    tree.addIndenterFile(QStringLiteral("vesk_d.ini.bak"), namedDefinition("Backup"));
    tree.addIndenterFile(QStringLiteral("vesk_e.txt"), namedDefinition("Text"));

    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    QCOMPARE(access.definitionFileNames(),
        QStringList({ QStringLiteral("VESK_a.ini"), QStringLiteral("vesk_b.ini"),
            QStringLiteral("vesk_C.ini") }));
    // Names come in the order of the files, and the chooser shows the same order, so one index
    // serves for all three lists.
    QCOMPARE(handler.listIndenterNames(),
        QStringList({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
    QComboBox *chooser = access.indenterSelectionCombobox();
    QCOMPARE(chooser->count(), 3);
    QCOMPARE(chooser->itemText(2), QStringLiteral("C"));
}

// A file whose name line is indented has no name, and a directory called vesk_d.ini is no file;
// neither may take up a place in the list.
void tst_Selection::namelessFilesAreDropped()
{
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_a.ini"), namedDefinition("A"));
    tree.addIndenterFile(QStringLiteral("vesk_b.ini"), "[header]\n  indenterName=Hidden\n");
    tree.addIndenterFile(QStringLiteral("vesk_c.ini"), namedDefinition("C"));
    QDir().mkpath(tree.indentersDir() + QStringLiteral("/vesk_d.ini"));

    // Index 1 counts the entries that remain. Had vesk_b.ini kept its place, this would select it
    // instead of C.
    IndentHandler handler(1);
    IndentHandlerTestAccess access(handler);
    // Chooser entry n and file n stay the same indenter.
    QCOMPARE(access.definitionFileNames(),
        QStringList({ QStringLiteral("vesk_a.ini"), QStringLiteral("vesk_c.ini") }));
    QCOMPARE(
        handler.listIndenterNames(), QStringList({ QStringLiteral("A"), QStringLiteral("C") }));
    QCOMPARE(access.indenterSelectionCombobox()->currentText(), QStringLiteral("C"));
}

// The definition changes after the handler has been built, so a list of names kept from its
// construction would still say "Before".
void tst_Selection::namesAreReadOnEveryCall()
{
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_a.ini"), namedDefinition("Before"));
    IndentHandler handler(0);
    tree.addIndenterFile(QStringLiteral("vesk_a.ini"), namedDefinition("After"));
    QCOMPARE(handler.listIndenterNames(), QStringList { QStringLiteral("After") });
}

// An empty namelessFile means that no file is written at all; the last row writes one that lacks
// the name line and expects the same report as an empty directory.
void tst_Selection::noDefinitionFiles_data()
{
    QTest::addColumn<bool>("relativePath");
    QTest::addColumn<QByteArray>("namelessFile");
    QTest::newRow("empty directory") << false << QByteArray();
    QTest::newRow("relative directory path") << true << QByteArray();
    QTest::newRow("only a file without name") << false << QByteArray("[header]\nx=1\n");
}

// Each row names one text the message must hold and one it must not, so that the message about a
// missing shell and the one about a missing program cannot be mixed up. Where the quoted file name
// is wanted, the quotes are part of the check.
void tst_Selection::missingProgramReport_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("onWindows");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("unwanted");
    const QString posix = QStringLiteral("needs a POSIX shell");
    QTest::newRow("wrapper script on Windows: the tool and the shell named")
        << QStringLiteral("quenfold-tidy") << true << posix << QStringLiteral("quenfold-tidy");
    QTest::newRow("wrapper script elsewhere")
        << QStringLiteral("quenfold-tidy") << false << QStringLiteral("\"quenfold-tidy\"") << posix;
    QTest::newRow("a program on Windows")
        << QStringLiteral("astyle") << true << QStringLiteral("\"astyle\"") << posix;
    // A Node.js launcher lies in the folder: what is missing is its interpreter.
    QTest::newRow("launcher beside the definitions on Windows")
        << QStringLiteral("quenfold-prettier") << true << QStringLiteral("\"quenfold-prettier\"")
        << posix;
}

void tst_Selection::missingProgramReport()
{
    QFETCH(QString, fileName);
    QFETCH(bool, onWindows);
    QFETCH(QString, wanted);
    QFETCH(QString, unwanted);
    QTemporaryDir indenters;
    QVERIFY(indenters.isValid());
    // Written in every row, but only the row asking for quenfold-prettier is affected. The file is
    // left empty, as its presence is all this test needs.
    QFile launcher(indenters.filePath(QStringLiteral("quenfold-prettier")));
    QVERIFY(launcher.open(QIODevice::WriteOnly));
    launcher.close();
    const QString text = IndentHandler::missingExecutableText(
        QStringLiteral("HTML Tidy (HTML, XHTML, XML)"), fileName, indenters.path(), onWindows);
    QVERIFY2(text.contains(wanted), qPrintable(text));
    QVERIFY2(!text.contains(unwanted), qPrintable(text));
    // Only the shell message is expected to open with the indenter's readable name; for the other
    // rows this check does not apply.
    if (IndentHandler::needsPosixShell(fileName, indenters.path(), onWindows))
        QVERIFY2(text.startsWith(QLatin1String("HTML Tidy")), qPrintable(text));
}

// Reports raised while the handler is being constructed can be held back and fetched by the host
// afterwards. The recorder shows that nothing was reported directly in the meantime.
void tst_Selection::startReportsHeldForTheHost()
{
    TestTree tree;
    ReportRecorder recorder;
    // The switch is static, since it must be set before there is an object to call it on: the
    // report arises in the constructor.
    IndentHandler::holdStartReports(true);
    IndentHandler handler(0);
    // Set back at once, because the switch belongs to the class and would otherwise hold back the
    // reports of later handlers as well.
    IndentHandler::holdStartReports(false);
    // Nothing shown by the hidden window itself: the host shows it over its own.
    QVERIFY(recorder.reports().isEmpty());
    const QList<QPair<QString, QString>> reports = handler.takeStartReports();
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.constFirst().first, QStringLiteral("No indenter ini files"));
    QVERIFY2(reports.constFirst().second.contains(
                 QDir::toNativeSeparators(QDir(tree.indentersDir()).absolutePath())),
        qPrintable(reports.constFirst().second));
    // Taking the reports also empties the list, so a second call cannot show the same message
    // twice.
    QVERIFY(handler.takeStartReports().isEmpty());
}

void tst_Selection::noDefinitionFiles()
{
    QFETCH(bool, relativePath);
    QFETCH(QByteArray, namelessFile);

    TestTree tree;
    if (!namelessFile.isEmpty())
        tree.addIndenterFile(QStringLiteral("vesk_nameless.ini"), namelessFile);
    const QString absolute = QDir(tree.indentersDir()).absolutePath();
    // Sets the application paths a second time, now with the indenters directory relative to the
    // current one. This has to happen before the handler is constructed, because that is when the
    // directory is read.
    if (relativePath) {
        AppPathValues values;
        values.portable = true;
        values.globalFilesDirectory = tree.root() + QStringLiteral("/plugins/vesk");
        values.settingsDirectory = tree.settingsDir();
        values.tempDirectory = tree.tempDir();
        values.indentersDirectory = QDir::current().relativeFilePath(absolute);
        // relativeFilePath() returns an absolute path when both lie on different Windows drives;
        // the row would then test nothing new.
        QVERIFY(QDir::isRelativePath(values.indentersDirectory));
        AppPaths::setValues(values);
    }

    ReportRecorder recorder;
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    // The message names the absolute path even when a relative one was configured, and it is the
    // only report.
    QCOMPARE(recorder.reports(),
        QStringList { QStringLiteral("No indenter ini files: There exists no indenter ini "
                                     "files in the directory \"")
            + absolute + QStringLiteral("\".") });
    QCOMPARE(access.indenterSelectionCombobox()->count(), 0);
    QCOMPARE(access.toolBox()->count(), 0);
    // With nothing selected there is neither a reader nor a settings file name, so code using them
    // has to cope with both being absent.
    QVERIFY(!access.definitionReader());
    QVERIFY(access.indenterFileName().isEmpty());
}

// With three files the valid indices are 0 to 2, so 7 ends up at 2, the last entry.
void tst_Selection::firstChoiceIsClamped_data()
{
    QTest::addColumn<int>("indenterID");
    QTest::addColumn<int>("expected");
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("middle") << 1 << 1;
    QTest::newRow("last") << 2 << 2;
    QTest::newRow("beyond the list") << 7 << 2;
}

void tst_Selection::firstChoiceIsClamped()
{
    QFETCH(int, indenterID);
    QFETCH(int, expected);

    TestTree tree;
    // Each definition gets its own indenterFileName, which lets the test see which file was loaded
    // and not just which entry the chooser shows.
    for (const char *name : { "a", "b", "c" })
        tree.addIndenterFile(QStringLiteral("vesk_%1.ini").arg(QLatin1String(name)),
            "[header]\nindenterFileName=qftest_" + QByteArray(name)
                + "\nindenterName=" + QByteArray(name).toUpper() + "\n");

    IndentHandler handler(indenterID);
    IndentHandlerTestAccess access(handler);
    QCOMPARE(access.indenterSelectionCombobox()->currentIndex(), expected);
    // The letter follows from the index: expected 2 gives 'a' + 2, so "qftest_c".
    QCOMPARE(access.indenterFileName(), QStringLiteral("qftest_") + QChar(u'a' + expected));
    // The held setting follows what the chooser shows.
    QCOMPARE(
        VeskSettings::instance()->value(QStringLiteral("SelectedIndenter")), QVariant(expected));
}

// A negative index breaks a precondition. With assertions on, the constructor ends the process, so
// that case runs in a second copy of this program and is judged by its exit and output; without
// them the index is taken as 0.
void tst_Selection::negativeFirstChoice()
{
#ifdef QT_NO_DEBUG
    // Without assertions the creator's mistake is taken as the first indenter.
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_a.ini"), namedDefinition("A"));
    tree.addIndenterFile(QStringLiteral("vesk_b.ini"), namedDefinition("B"));
    IndentHandler handler(-1);
    QCOMPARE(IndentHandlerTestAccess(handler).indenterSelectionCombobox()->currentIndex(), 0);
#else
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Tells the child function that it may really run; in an ordinary run of all tests it is
    // absent and the function skips itself.
    environment.insert(QStringLiteral("QUENFOLD_ASSERT_CHILD"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QTEST_DISABLE_STACK_DUMP"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Puts both output channels into one, so the assertion text is found whichever of them it was
    // written to.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(
        QCoreApplication::applicationFilePath(), { QStringLiteral("negativeFirstChoiceChild") });
    QVERIFY(child.waitForFinished(60000));
    // Depending on the platform, an abort shows as a crash or as a non-zero exit code; either
    // proves that the child did not pass.
    QVERIFY(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0);
    QVERIFY2(child.readAll().contains("the selected indenterID is < 0"),
        "the assertion names its condition");
#endif
}

void tst_Selection::negativeFirstChoiceChild()
{
    if (qEnvironmentVariableIsEmpty("QUENFOLD_ASSERT_CHILD"))
        QSKIP("runs only as the child process of negativeFirstChoice");
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_a.ini"), namedDefinition("A"));
    // Expected not to return. If it did, the child would end normally and the parent's check of
    // the exit would fail.
    IndentHandler handler(-1);
}

// Walks from alpha to beta and back with changed values, checking that leaving an indenter stores
// its values and returning loads them. The numeric, boolean, multiple and string lists are covered
// with one parameter each.
void tst_Selection::switchRestoresEachIndentersValues()
{
    TestTree tree;
    tree.addIndenterFile(
        QStringLiteral("vesk_alpha.ini"), fixture(QStringLiteral("vesk_alpha.ini")));
    tree.addIndenterFile(QStringLiteral("vesk_beta.ini"), fixture(QStringLiteral("vesk_beta.ini")));

    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    QCOMPARE(access.indenterFileName(), QStringLiteral("qftest_alpha"));
    QCOMPARE(access.numericParameters().size(), 1);
    QCOMPARE(access.booleanParameters().size(), 1);
    QCOMPARE(access.multipleParameters().size(), 1);
    QCOMPARE(access.stringParameters().size(), 1);

    access.numericParameters().at(0).spinBox->setValue(9);
    access.booleanParameters().at(0).checkBox->setChecked(true);
    access.multipleParameters().at(0).comboBox->setCurrentIndex(2);
    access.stringParameters().at(0).enableBox->setChecked(true);
    access.stringParameters().at(0).lineEdit->setText(QStringLiteral("#"));
    // Composed before the switch, since afterwards alpha's editors are gone; both the stored file
    // and the restored window are compared with it.
    const QString alphaValues = handler.composeParameterString();

    QComboBox *chooser = access.indenterSelectionCombobox();
    chooser->setCurrentIndex(1);
    // QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex(),
    // so the test emits it by hand to start the switch.
    emit chooser->activated(1);
    QCOMPARE(access.indenterFileName(), QStringLiteral("qftest_beta"));

    // The settings file is named after the definition's indenterFileName and holds exactly the
    // composed parameter string.
    QFile stored(tree.settingsDir() + QStringLiteral("/qftest_alpha.cfg"));
    QVERIFY(stored.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(QString::fromLatin1(stored.readAll()), alphaValues);
    stored.close();

    // The lists are asked for again after each switch, because the editors used before it no
    // longer exist.
    access.numericParameters().at(0).spinBox->setValue(120);
    chooser->setCurrentIndex(0);
    emit chooser->activated(0);
    QCOMPARE(access.indenterFileName(), QStringLiteral("qftest_alpha"));
    QCOMPARE(access.numericParameters().at(0).spinBox->value(), 9);
    QVERIFY(access.booleanParameters().at(0).checkBox->isChecked());
    QCOMPARE(access.multipleParameters().at(0).comboBox->currentIndex(), 2);
    QVERIFY(access.stringParameters().at(0).enableBox->isChecked());
    QCOMPARE(access.stringParameters().at(0).lineEdit->text(), QStringLiteral("#"));
    QCOMPARE(handler.composeParameterString(), alphaValues);

    // Beta's values were kept as well, on the way back.
    QFile betaStored(tree.settingsDir() + QStringLiteral("/qftest_beta.cfg"));
    QVERIFY(betaStored.open(QIODevice::ReadOnly | QIODevice::Text));
    QVERIFY(betaStored.readAll().contains("-l120"));
}

void tst_Selection::switchShowsExactlyTheNewPages()
{
    TestTree tree;
    tree.addIndenterFile(
        QStringLiteral("vesk_alpha.ini"), fixture(QStringLiteral("vesk_alpha.ini")));
    tree.addIndenterFile(QStringLiteral("vesk_beta.ini"), fixture(QStringLiteral("vesk_beta.ini")));

    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    QCOMPARE(pageTitles(access.toolBox()),
        QStringList({ QStringLiteral("Indentation"), QStringLiteral("Braces") }));
    // A QPointer turns null when its widget is destroyed, which makes it possible to ask about the
    // old page and editor without touching freed memory.
    QPointer<QWidget> oldPage = access.categoryPages().at(0).page;
    QPointer<QSpinBox> oldEditor = access.numericParameters().at(0).spinBox;

    access.setIndenter(1);

    // The old widgets have to be gone when setIndenter() returns; a deletion left to the event
    // loop would fail here.
    QVERIFY(!oldPage);
    QVERIFY(!oldEditor);
    QCOMPARE(pageTitles(access.toolBox()),
        QStringList(
            { QStringLiteral("Layout"), QStringLiteral("Spacing"), QStringLiteral("Other") }));
    QCOMPARE(access.categoryPages().size(), 3);
    // Page i of the tool box and category i must be the same widget, not merely as many.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(access.toolBox()->widget(i), access.categoryPages().at(i).page);
    QCOMPARE(access.numericParameters().size(), 1);
    QCOMPARE(access.booleanParameters().size(), 1);
    QVERIFY(access.stringParameters().isEmpty());
    QVERIFY(access.multipleParameters().isEmpty());
    QVERIFY(access.definitionReader());
    QCOMPARE(access.definitionReader()->filePath(),
        tree.indentersDir() + QStringLiteral("/vesk_beta.ini"));
    QVERIFY(!QApplication::overrideCursor());
}

// Choosing the indenter already shown is no empty step: the pages are built anew, and the value 11
// has to survive although the spin box that held it is destroyed.
void tst_Selection::switchToTheShownIndenterRebuilds()
{
    TestTree tree;
    tree.addIndenterFile(
        QStringLiteral("vesk_alpha.ini"), fixture(QStringLiteral("vesk_alpha.ini")));

    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    QCOMPARE(access.numericParameters().size(), 1);
    access.numericParameters().at(0).spinBox->setValue(11);
    QPointer<QWidget> oldPage = access.categoryPages().at(0).page;

    access.setIndenter(5); // clamped to the only indenter

    QVERIFY(!oldPage);
    QCOMPARE(access.numericParameters().size(), 1);
    QCOMPARE(access.numericParameters().at(0).spinBox->value(), 11);
    QVERIFY(QFileInfo::exists(tree.settingsDir() + QStringLiteral("/qftest_alpha.cfg")));
}

void tst_Selection::switchLeavesTheToolBoxQuiet()
{
    TestTree tree;
    tree.addIndenterFile(
        QStringLiteral("vesk_alpha.ini"), fixture(QStringLiteral("vesk_alpha.ini")));
    tree.addIndenterFile(QStringLiteral("vesk_beta.ini"), fixture(QStringLiteral("vesk_beta.ini")));

    // As a child widget the window resizes at once, so every redraw is seen.
    QWidget outer;
    outer.resize(500, 600);
    auto *handler = new IndentHandler(0, nullptr, &outer);
    handler->setGeometry(0, 0, 400, 500);
    outer.show();
    // Waits for the window to appear, so that resizes caused by showing it do not fall into the
    // counts below.
    QVERIFY(QTest::qWaitForWindowExposed(&outer));
    IndentHandlerTestAccess access(*handler);
    // Declared after the window and therefore destroyed before it; Qt drops an event filter by
    // itself when the filter object goes away.
    ResizeCounter counter;
    handler->installEventFilter(&counter);
    handler->setParametersChangedHook(recordingHook);

    // The redraw itself is seen as two resizes.
    resizesSeen = 0;
    access.toolBox()->setCurrentIndex(1);
    QCOMPARE(resizesSeen, 2);

    resizesSeen = 0;
    access.setIndenter(1);
    // No redraw may happen before the hook has run, and the wait cursor must still be up at that
    // moment but gone once the switch is over.
    QCOMPARE(resizesAtHook, 0);
    QVERIFY(waitCursorAtHook);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!pageTitles(access.toolBox()).contains(QStringLiteral("dummyText")));
    // The placeholder, taken out once the redraw is connected again, draws the
    // new pages exactly once.
    QCOMPARE(resizesSeen, 2);
    QCOMPARE(access.toolBox()->currentIndex(), 0);

    // Reconnected afterwards.
    resizesSeen = 0;
    // Index 2 exists only with beta, which has three pages where alpha has two.
    access.toolBox()->setCurrentIndex(2);
    QCOMPARE(resizesSeen, 2);
}

void tst_Selection::switchEndsWithSignalThenHook()
{
    TestTree tree;
    tree.addIndenterFile(
        QStringLiteral("vesk_alpha.ini"), fixture(QStringLiteral("vesk_alpha.ini")));
    tree.addIndenterFile(QStringLiteral("vesk_beta.ini"), fixture(QStringLiteral("vesk_beta.ini")));
    // Beta's settings are stored before the handler exists, so 99 can appear in the editor only if
    // the switch loads this file.
    QFile stored(tree.settingsDir() + QStringLiteral("/qftest_beta.cfg"));
    QVERIFY(stored.open(QIODevice::WriteOnly));
    stored.write("-l99 ");
    stored.close();

    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    handler.setParametersChangedHook(recordingHook);
    int lineLengthAtSignal = -1;
    connect(&handler, &IndentHandler::indenterSettingsChanged, this, [&] {
        switchLog.append(QStringLiteral("signal"));
        // value(0) gives a default entry for an empty list where at(0) would assert, so a signal
        // sent before the editors exist is recorded as -1 instead of ending the program.
        lineLengthAtSignal = access.numericParameters().value(0).spinBox
            ? access.numericParameters().at(0).spinBox->value()
            : -1;
    });

    access.setIndenter(1);
    // Listeners of the signal come first and the hook last, each exactly once. The value 99 seen
    // by the signal shows that the settings were loaded before it was sent.
    QCOMPARE(switchLog, QStringList({ QStringLiteral("signal"), QStringLiteral("hook") }));
    QCOMPARE(lineLengthAtSignal, 99);
}

// With no definitions there is nothing to switch to: neither the hook is called nor a wait cursor
// left behind.
void tst_Selection::switchWithoutDefinitionsDoesNothing()
{
    TestTree tree;
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    handler.setParametersChangedHook(recordingHook);
    access.setIndenter(0);
    QCOMPARE(access.toolBox()->count(), 0);
    QVERIFY(switchLog.isEmpty());
    QVERIFY(!QApplication::overrideCursor());
}

// The test class is declared in this source file, so the code moc generates for it has to be
// included here, after the class.
QTEST_MAIN(tst_Selection)
#include "tst_Selection.moc"
