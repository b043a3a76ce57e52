/*
 * Runs the built quenfold-host as a separate process and judges it from outside, by its exit code,
 * its printed output and the bytes left in the document. A test makes a DistCopy, a throwaway tree
 * with the named fixtures as indenters, puts a document and any settings into it and calls run()
 * or format(), which return a Run with the output already sorted. Settings have to be on disk
 * before that call, since the host is a new process each time. The exit codes expected here are 0
 * for success, 2 for a usage error or a missing display and 3 when formatting failed.
 */
#include "FormatTask.h"
#include "PluginTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// End to end: quenfold-host --format on copies of the ready-to-run tree, with
// fixture definitions as the installed indenters.
class tst_HostFormat : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeDocument_data();
    void wholeDocument();
    void selection_data();
    void selection();
    void selectionInItsContext();
    void bytesHandedOverOneToOne_data();
    void bytesHandedOverOneToOne();
    void indenterSeesTheCharacters_data();
    void indenterSeesTheCharacters();
    void failingIndenterLeavesFileUnchanged();
    void twoHostsAtOnce();
    void nulBytes_data();
    void nulBytes();
    void indenterParametersStoredAtUnload_data();
    void indenterParametersStoredAtUnload();
    void pluginIniFile_data();
    void pluginIniFile();
    void longPluginConfigDirectory_data();
    void longPluginConfigDirectory();
    void usageErrors_data();
    void usageErrors();
    void noDisplayNeeded();
    void documentExtension_data();
    void documentExtension();
    void usageWithoutDisplay_data();
    void usageWithoutDisplay();
    void reportOfAFailedRun();
    void indenterByFileType_data();
    void indenterByFileType();
    void javaScriptNodeSwitch_data();
    void javaScriptNodeSwitch();
    void projectConfigFile_data();
    void projectConfigFile();
};

namespace {

// What one host process left behind. The exit code stays -1 when the host did not start, crashed
// or ran out of time, so it matches none of the codes the tests expect.
struct Run {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
    // The error lines that start with "report: ", without that prefix.
    QStringList reports;
    QString selection; // "START:END" after formatting
};

// A copy of build/dist with the given fixtures as its indenters.
class DistCopy {
public:
    // Builds the tree in a temporary folder that is removed with the object. The extra path is
    // appended to that folder's path as it stands, so it has to begin with a slash; it serves to
    // make the tree's location longer. A failed step is only recorded, so a test has to check
    // isValid() before it goes on.
    explicit DistCopy(const QStringList &fixtures, const QString &extraPath = QString())
    {
        root = dir.path() + extraPath;
        const QString dist = QStringLiteral(QUENFOLD_DIST_DIR);
        const QString pluginFolder = QStringLiteral("/plugins/Quenfold_NPP");
        // The chain stops at the first step that fails. The folders have to be made first, because
        // QFile::copy does not create them.
        valid = dir.isValid() && QDir().mkpath(root + pluginFolder)
            && QDir().mkpath(root + QStringLiteral("/plugins/vesk/config"))
            && QFile::copy(dist + QStringLiteral("/quenfold-host"), host())
            && QFile::copy(dist + QStringLiteral("/libquenfold_win32.so"),
                root + QStringLiteral("/libquenfold_win32.so"))
            && QFile::copy(dist + pluginFolder + QStringLiteral("/Quenfold_NPP.so"),
                root + pluginFolder + QStringLiteral("/Quenfold_NPP.so"))
            && QFile::copy(dist + pluginFolder + QStringLiteral("/quenfold_javascript.so"),
                root + pluginFolder + QStringLiteral("/quenfold_javascript.so"))
            && PluginTestSupport::copyFixtures(
                fixtures, path(QStringLiteral("plugins/vesk/indenters")));
    }

    bool isValid() const { return valid; }
    QString host() const { return root + QStringLiteral("/quenfold-host"); }
    QString path(const QString &relative) const { return root + QLatin1Char('/') + relative; }
    QString configDirectory() const { return path(QStringLiteral("plugins/Config")); }
    QString document() const { return path(QStringLiteral("document.cpp")); }

    // The caller's environment, with the parts replaced that would tie a run to this desktop or
    // this user. The XDG folders lie directly in the temporary folder and not in the tree, so a
    // long extra path does not lengthen them.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The selection after formatting is logged in the category quenfold.host, and run() can
        // only pick it up when info messages of that category are switched on.
        environment.insert(
            QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quenfold.host.info=true"));
        // Caches of fonts and the like stay out of the user's home.
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        environment.insert(
            QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(
            QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        // Qt wants the runtime folder to exist and to be open to its owner alone. Otherwise it
        // prints a warning, which would end up among the host's errors.
        QDir().mkpath(dir.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return environment;
    }

    Run run(const QStringList &arguments) const { return run(arguments, environment()); }
    // Starts the host, waits for up to two minutes and sorts what it printed. With an empty
    // working directory the host starts in the folder the test itself runs in.
    Run run(const QStringList &arguments, const QProcessEnvironment &environment,
        const QString &workingDirectory = QString()) const
    {
        Run result;
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingDirectory);
        process.start(host(), arguments);
        // The wait also fails for a host that could not be started. After kill() a second wait is
        // needed, so that the process has ended before the QProcess object is destroyed.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished();
            result.errors = "the host did not finish normally: " + process.readAllStandardError();
            return result;
        }
        result.exitCode = process.exitCode();
        result.output = process.readAllStandardOutput();
        result.errors = process.readAllStandardError();
        // Qt's default message format puts the category in front of the text. From "quenfold.host:
        // selection after formatting: 7:16" the capture takes 7:16. Without such a line the
        // selection stays empty.
        static const QRegularExpression selectionLine(
            QStringLiteral("^quenfold.host: selection after formatting: (\\d+:\\d+)$"));
        for (const QByteArray &line : result.errors.split('\n')) {
            const QString text = QString::fromUtf8(line);
            // The prefix is eight characters long, its blank included, which is where mid(8)
            // starts. A report is taken to be a single line.
            if (text.startsWith(QLatin1String("report: ")))
                result.reports.append(text.mid(8));
            const QRegularExpressionMatch match = selectionLine.match(text);
            if (match.hasMatch())
                result.selection = match.captured(1);
        }
        return result;
    }

    // Writes the text to document.cpp and has the host format that file in place; documentBytes()
    // then gives the result. The options follow the file name on the command line.
    Run format(const QByteArray &text, const QStringList &options = {}) const
    {
        PluginTestSupport::writeFile(document(), text);
        return run(QStringList { QStringLiteral("--format"), document() } + options);
    }
    QByteArray documentBytes() const { return PluginTestSupport::readFile(document()); }

private:
    QTemporaryDir dir;
    QString root;
    bool valid = false;
};

// The older convention is the host's default and needs no option.
QStringList conventionOption(bool modern)
{
    return modern ? QStringList { QStringLiteral("--modern-scintilla") } : QStringList();
}

const char *conventionName(bool modern)
{
    return modern ? "Scintilla 5.1.5" : "older Scintilla";
}

} // namespace

void tst_HostFormat::initTestCase()
{
#ifndef QUENFOLD_HAVE_HOST
    // A skip in initTestCase() keeps all the other tests from running, so none of them looks for a
    // host that was not built.
    QSKIP("quenfold-host is not part of this build");
#endif
    QVERIFY(QFileInfo(QStringLiteral(QUENFOLD_DIST_DIR "/quenfold-host")).isExecutable());
}

void tst_HostFormat::wholeDocument_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("modern");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected"); // empty: what astyle itself makes of it

    // Both conventions have to give the same result, so each text gets a row for either one.
    for (bool modern : { false, true }) {
        QTest::addRow("fake indenter, %s", conventionName(modern))
            << QStringLiteral("fake") << modern << QByteArray("int x;\nint y;\n")
            << QByteArray("> int x;\n> int y;\n");
        QTest::addRow("astyle, %s", conventionName(modern))
            << QStringLiteral("astyle") << modern
            << QByteArray("int f(int x){if(x){return 1;}\nreturn 0;}\n") << QByteArray();
    }
}

void tst_HostFormat::wholeDocument()
{
    QFETCH(QString, fixture);
    QFETCH(bool, modern);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);

    // The expected text comes from the installed astyle itself, so it holds for whichever version
    // that is. The two options below have to stay in step with the fixture definition.
    if (expected.isEmpty()) {
        // The fixture definition asks for Allman braces and three-space indents.
        const QString astyle = QStandardPaths::findExecutable(QStringLiteral("astyle"));
        if (astyle.isEmpty())
            QSKIP("astyle is not installed");
        QProcess direct;
        direct.start(
            astyle, { QStringLiteral("--style=allman"), QStringLiteral("--indent=spaces=3") });
        direct.write(text);
        // astyle reads its input to the end, so without closing the channel it would go on waiting
        // for more.
        direct.closeWriteChannel();
        QVERIFY(direct.waitForFinished(30000));
        expected = direct.readAllStandardOutput();
        // If astyle left the text as it was, the comparison below would also succeed for a host
        // that did nothing.
        QVERIFY(!expected.isEmpty() && expected != text);
    }

    DistCopy copy({ fixture });
    QVERIFY(copy.isValid());
    const Run run = copy.format(text, conventionOption(modern));
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QVERIFY(run.reports.isEmpty());
    QCOMPARE(copy.documentBytes(), expected);
}

void tst_HostFormat::selection_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QByteArray>("expected");
    // As START:END; an empty value means that the selection is not checked.
    QTest::addColumn<QString>("selectedAfter");

    // Each line is 7 bytes long with its newline, so 7:14 is the second line. The fake indenter
    // puts two bytes in front of a line: the end moves from 14 to 16, and for two lines from 21 to
    // 25. The range 4:5 grows to its whole line without the newline, 0:6, and comes out as 0:8.
    for (bool modern : { false, true }) {
        QTest::addRow("middle line, %s", conventionName(modern))
            << modern << QStringLiteral("7:14") << QByteArray("int x;\n> int y;\nint z;\n")
            << QStringLiteral("7:16");
        QTest::addRow("last two lines, %s", conventionName(modern))
            << modern << QStringLiteral("7:21") << QByteArray("int x;\n> int y;\n> int z;\n")
            << QStringLiteral("7:25");
        // Scintilla 5.1.5 answers 1 for a one-byte selection, as older ones do
        // for an empty one: still only the selection's line is formatted.
        QTest::addRow("one byte, %s", conventionName(modern))
            << modern << QStringLiteral("4:5") << QByteArray("> int x;\nint y;\nint z;\n")
            << QStringLiteral("0:8");
        // Nothing lies between 5 and 5, so this counts as no selection and all three lines change.
        QTest::addRow("empty selection formats the document, %s", conventionName(modern))
            << modern << QStringLiteral("5:5") << QByteArray("> int x;\n> int y;\n> int z;\n")
            << QString();
    }
}

// The tool sees the whole document: a selected inner line is indented as its
// place asks, not as a fragment at column 0.
void tst_HostFormat::selectionInItsContext()
{
    if (QStandardPaths::findExecutable(QStringLiteral("astyle")).isEmpty())
        QSKIP("astyle is not installed");
    DistCopy copy({ QStringLiteral("astyle") });
    QVERIFY(copy.isValid());
    // The first four lines take 13, 2, 10 and 5 bytes, so the line to be indented starts at 30 and
    // ends, newline included, at 40. Six blanks are added in front of it, which moves the end to
    // 46.
    const Run run
        = copy.format("int f(int x)\n{\n   if (x)\n   {\nreturn 1;\n   }\n   return 0;\n}\n",
            QStringList { QStringLiteral("--selection"), QStringLiteral("30:40") });
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QVERIFY(run.reports.isEmpty());
    QCOMPARE(copy.documentBytes(),
        QByteArray("int f(int x)\n{\n   if (x)\n   {\n      return 1;\n   }\n   return 0;\n}\n"));
    QCOMPARE(run.selection, QStringLiteral("30:46"));
}

void tst_HostFormat::selection()
{
    QFETCH(bool, modern);
    QFETCH(QString, range);
    QFETCH(QByteArray, expected);
    QFETCH(QString, selectedAfter);

    DistCopy copy({ QStringLiteral("fake") });
    QVERIFY(copy.isValid());
    const Run run = copy.format("int x;\nint y;\nint z;\n",
        QStringList { QStringLiteral("--selection"), range } + conventionOption(modern));
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(copy.documentBytes(), expected);
    if (!selectedAfter.isEmpty())
        QCOMPARE(run.selection, selectedAfter);
}

void tst_HostFormat::indenterSeesTheCharacters_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("given"); // the bytes the indenter read, in hex

    // The last letter is the two bytes C3 A9. Read as UTF-8 they are one character and reach the
    // indenter unchanged. Read as ANSI they are two characters, and since the indenter gets its
    // input as UTF-8, these become C3 83 and C2 A9.
    const QByteArray cafe = "caf\xC3\xA9\n";
    QTest::newRow("UTF-8 document: its own bytes")
        << cafe << QStringList() << QByteArray("636166c3a90a");
    QTest::newRow("ANSI document: each byte a character")
        << cafe << QStringList { QStringLiteral("--ansi") } << QByteArray("636166c383c2a90a");
    // E9 before a newline is not valid UTF-8, so the text is read byte by byte even without
    // --ansi, and the one character E9 becomes C3 A9.
    QTest::newRow("UTF-8 document that is no UTF-8: each byte a character")
        << QByteArray("caf\xE9\n") << QStringList() << QByteArray("636166c3a90a");
}

void tst_HostFormat::indenterSeesTheCharacters()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, given);

    DistCopy copy({ QStringLiteral("bytes") });
    QVERIFY(copy.isValid());
    const Run run = copy.format(text, options);
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    // The fixture answers with a hex dump of its input, so the formatted document holds what the
    // indenter read.
    QCOMPARE(copy.documentBytes(), given);
}

void tst_HostFormat::bytesHandedOverOneToOne_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("range");
    QTest::addColumn<QByteArray>("expected");

    // The same two lines in two encodings. With its newline the first line takes 14 bytes in UTF-8
    // and 10 in Latin-1, which gives the ranges 0:14 and 0:10 of the selection rows.
    const QByteArray utf8 = "// gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\nint x;\n";
    const QByteArray latin1 = "// gr\xFC\xDF \xA4\nint x;\n";
    QTest::newRow("UTF-8 document")
        << utf8 << QString() << QByteArray("> // gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\n> int x;\n");
    QTest::newRow("Latin-1 document")
        << latin1 << QString() << QByteArray("> // gr\xFC\xDF \xA4\n> int x;\n");
    QTest::newRow("UTF-8 selection")
        << utf8 << QStringLiteral("0:14")
        << QByteArray("> // gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\nint x;\n");
    QTest::newRow("Latin-1 selection")
        << latin1 << QStringLiteral("0:10") << QByteArray("> // gr\xFC\xDF \xA4\nint x;\n");
}

// Covers the way back, where indenterSeesTheCharacters() covers the way in: whatever form the
// indenter was given, the characters have to return as the document's own bytes, and the new text
// is added around them.
void tst_HostFormat::bytesHandedOverOneToOne()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, range);
    QFETCH(QByteArray, expected);

    DistCopy copy({ QStringLiteral("fake") });
    QVERIFY(copy.isValid());
    const QStringList options
        = range.isEmpty() ? QStringList() : QStringList { QStringLiteral("--selection"), range };
    const Run run = copy.format(text, options);
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(copy.documentBytes(), expected);
}

void tst_HostFormat::failingIndenterLeavesFileUnchanged()
{
    DistCopy copy({ QStringLiteral("missing") });
    QVERIFY(copy.isValid());
    const QByteArray text = "int x;\n";
    const Run run = copy.format(text);
    // The code for a failed run, as opposed to 2 for a wrong command line.
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(copy.documentBytes(), text);
    // Has to come before constFirst(), which must not be called on an empty list.
    QVERIFY(!run.reports.isEmpty());
    QVERIFY2(run.reports.constFirst().startsWith(QLatin1String("No indenter executable: ")),
        qPrintable(run.reports.join(QLatin1Char('\n'))));
}

// Two editors formatting at the same moment share the temp folder, but each run
// has a folder of its own there: neither gets the other's text.
void tst_HostFormat::twoHostsAtOnce()
{
    DistCopy dist({ QStringLiteral("slow") });
    QVERIFY(dist.isValid());
    const QStringList documents { dist.document(), dist.path(QStringLiteral("second.cpp")) };
    PluginTestSupport::writeFile(documents.at(0), "int first;\n");
    PluginTestSupport::writeFile(documents.at(1), "int second;\n");
    QProcess hosts[2];
    // Both hosts are started before either is waited for, so that their runs can overlap. They
    // also share one tree, and with it the temp folder.
    for (int i = 0; i < 2; ++i) {
        hosts[i].setProcessEnvironment(dist.environment());
        hosts[i].start(dist.host(), { QStringLiteral("--format"), documents.at(i) });
    }
    for (QProcess &host : hosts) {
        QVERIFY(host.waitForFinished(60000));
        QCOMPARE(host.exitCode(), 0);
    }
    QCOMPARE(PluginTestSupport::readFile(documents.at(0)), QByteArray("> int first;\n"));
    QCOMPARE(PluginTestSupport::readFile(documents.at(1)), QByteArray("> int second;\n"));
    // Each host has to remove its own folder, so nothing may be left once both have ended.
    QCOMPARE(QDir(dist.path(QStringLiteral("plugins/vesk/temp")))
                 .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList());
}

void tst_HostFormat::nulBytes_data()
{
    QTest::addColumn<QString>("range");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("exitCode");

    // The length has to be given: built from the literal alone, the array would end before the
    // NUL, after 10 bytes. The three lines are 0:7, 7:14 and 14:21. A NUL in the text to be
    // formatted makes the run fail with 3 and leaves the file as it was.
    const QByteArray text("int x;\nint\0y;\nint z;\n", 21);
    QTest::newRow("whole document") << QString() << text << 3;
    QTest::newRow("selection holding it") << QStringLiteral("7:14") << text << 3;
    // The NUL lies outside the selection, so the last line is formatted and the NUL keeps its
    // place. The two added bytes make the length 23.
    QTest::newRow("selection beside it")
        << QStringLiteral("14:21") << QByteArray("int x;\nint\0y;\n> int z;\n", 23) << 0;
}

void tst_HostFormat::nulBytes()
{
    QFETCH(QString, range);
    QFETCH(QByteArray, expected);
    QFETCH(int, exitCode);

    DistCopy copy({ QStringLiteral("fake") });
    QVERIFY(copy.isValid());
    const QStringList options
        = range.isEmpty() ? QStringList() : QStringList { QStringLiteral("--selection"), range };
    const Run run = copy.format(QByteArray("int x;\nint\0y;\nint z;\n", 21), options);
    QVERIFY2(run.exitCode == exitCode, run.errors.constData());
    QCOMPARE(copy.documentBytes(), expected);
    // A refused run gives exactly one report, a successful one gives none.
    QCOMPARE(run.reports.size(), exitCode == 3 ? 1 : 0);
}

void tst_HostFormat::indenterParametersStoredAtUnload_data()
{
    QTest::addColumn<QByteArray>("storedBefore"); // empty: none
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("defaults") << QByteArray() << QByteArray("> int x;\n");
    QTest::newRow("stored values are used and kept")
        << QByteArray("--upper ") << QByteArray("> INT X;\n");
}

void tst_HostFormat::indenterParametersStoredAtUnload()
{
    QFETCH(QByteArray, storedBefore);
    QFETCH(QByteArray, expected);

    DistCopy copy({ QStringLiteral("fake") });
    QVERIFY(copy.isValid());
    // Parameters are stored under plugins/vesk/config, apart from the plugin's INI file in
    // configDirectory().
    const QString stored = copy.path(QStringLiteral("plugins/vesk/config/fakeindent.cfg"));
    if (!storedBefore.isEmpty())
        QVERIFY(PluginTestSupport::writeFile(stored, storedBefore));
    const Run run = copy.format("int x;\n");
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(copy.documentBytes(), expected);
    // Nothing was changed in the window: nothing is written.
    QCOMPARE(QFileInfo::exists(stored), !storedBefore.isEmpty());
    // In the row without stored values this expects readFile() to give no bytes for the missing
    // file.
    QCOMPARE(PluginTestSupport::readFile(stored), storedBefore);
}

void tst_HostFormat::pluginIniFile_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file, no directory
    QTest::addColumn<QByteArray>("after");

    // Missing values are filled in with 200 and written with CRLF line ends.
    QTest::newRow("made on first use")
        << QByteArray() << QByteArray("[Quenfold]\r\nValue1=200\r\nValue2=200\r\n");
    // Only the missing value is added, after the one that was set by hand.
    QTest::newRow("Value1 set by hand to 7") << QByteArray(
        "[Quenfold]\r\nValue1=7\r\n") << QByteArray("[Quenfold]\r\nValue1=7\r\nValue2=200\r\n");
    // Values that did not change are not written: the file is left as it is.
    QTest::newRow("both set, other sections kept")
        << QByteArray("[Other]\nx=1\n[Quenfold]\nValue2=9\nValue1=7\n")
        << QByteArray("[Other]\nx=1\n[Quenfold]\nValue2=9\nValue1=7\n");
}

void tst_HostFormat::pluginIniFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    DistCopy copy({ QStringLiteral("fake") });
    QVERIFY(copy.isValid());
    const QString ini = copy.configDirectory() + QStringLiteral("/Quenfold.ini");
    // QByteArray() is null and stands for no file at all. In that case the folder must not exist
    // either, so the run shows that it gets created along with the file.
    if (!before.isNull())
        QVERIFY(PluginTestSupport::writeFile(ini, before));
    else
        QVERIFY(!QFileInfo::exists(copy.configDirectory()));
    const Run run = copy.format("int x;\n");
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(PluginTestSupport::readFile(ini), after);
}

void tst_HostFormat::longPluginConfigDirectory_data()
{
    QTest::addColumn<int>("directoryLength");
    QTest::addColumn<bool>("iniFileMade");

    // The plugin's buffers hold 260 characters, the terminating NUL included.
    QTest::newRow("directory longer than the buffer") << 300 << false;
    // The file name with its slash adds 13 characters. 250 + 13 = 263 is too long, while 246 + 13
    // = 259 leaves exactly one place of the 260 for the NUL.
    QTest::newRow("directory fits, INI path does not") << 250 << false;
    QTest::newRow("INI path fits exactly") << 246 << true;
}

void tst_HostFormat::longPluginConfigDirectory()
{
    QFETCH(int, directoryLength);
    QFETCH(bool, iniFileMade);

    // Pad the tree's location so that <tree>/plugins/Config has the length;
    // temporary folders of this test all have names of one length.
    QTemporaryDir probe;
    const int suffixLength = int(QStringLiteral("/plugins/Config").size());
    int padding = directoryLength - suffixLength - int(probe.path().size());
    // A single character would be a slash without a name behind it, so at least two are needed.
    // The test stops here when the temporary folder's own path is already too long for the wanted
    // length.
    QVERIFY(padding > 1);
    QString extraPath;
    while (padding > 0) {
        // A segment uses up its own length plus one for the slash, and names are kept to 100
        // characters because file systems limit the length of a single name. With 102 left, a
        // segment of 100 would leave 1, a bare slash; shortened to 99 it leaves 2, which the next
        // round turns into a slash and one letter.
        int segment = std::min(padding - 1, 100);
        if (padding - segment - 1 == 1)
            --segment; // no segment may stay empty
        QVERIFY(segment > 0);
        extraPath += QLatin1Char('/') + QString(segment, QLatin1Char('d'));
        padding -= segment + 1;
    }
    DistCopy copy({ QStringLiteral("fake") }, extraPath);
    QVERIFY(copy.isValid());
    // Confirms the padding before the run, since a wrong length would test another case than the
    // one the row names.
    QCOMPARE(int(copy.configDirectory().size()), directoryLength);

    const Run run = copy.format("int x;\n");
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    // Formatting has to work at each of these lengths; only the INI file is given up when its path
    // does not fit.
    QCOMPARE(copy.documentBytes(), QByteArray("> int x;\n"));
    const QString ini = copy.configDirectory() + QStringLiteral("/Quenfold.ini");
    QCOMPARE(QFileInfo::exists(ini), iniFileMade);
    // When the INI path is too long, the folder must not be created either.
    QCOMPARE(QFileInfo::exists(copy.configDirectory()), iniFileMade);
    if (iniFileMade)
        QCOMPARE(PluginTestSupport::readFile(ini),
            QByteArray("[Quenfold]\r\nValue1=200\r\nValue2=200\r\n"));
}

void tst_HostFormat::usageErrors_data()
{
    QTest::addColumn<QStringList>("options"); // after --format FILE
    // When this is false, the options decide what happens: without options no file is named at
    // all, with options the name of a file that does not exist is passed.
    QTest::addColumn<bool>("withFile");

    QTest::newRow("no file") << QStringList() << false;
    QTest::newRow("unknown option") << QStringList { QStringLiteral("--frobnicate") } << true;
    QTest::newRow("selection not a range")
        << QStringList { QStringLiteral("--selection"), QStringLiteral("3") } << true;
    // The text is 7 bytes long, so the end at 99 lies outside it. The range itself is well formed
    // and is wrong only for this document.
    QTest::newRow("selection past the end")
        << QStringList { QStringLiteral("--selection"), QStringLiteral("2:99") } << true;
    QTest::newRow("file that cannot be read")
        << QStringList { QStringLiteral("--selection"), QStringLiteral("0:1") } << false;
}

void tst_HostFormat::usageErrors()
{
    QFETCH(QStringList, options);
    QFETCH(bool, withFile);

    DistCopy copy({ QStringLiteral("fake") });
    QVERIFY(copy.isValid());
    // The document is written even in the rows that do not name it, so that the last comparison
    // applies to each row.
    const QByteArray text = "int x;\n";
    PluginTestSupport::writeFile(copy.document(), text);
    QStringList arguments { QStringLiteral("--format") };
    if (withFile)
        arguments.append(copy.document());
    else if (!options.isEmpty())
        arguments.append(copy.path(QStringLiteral("no-such-file.cpp")));
    const Run run = copy.run(arguments + options);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.errors.startsWith("quenfold-host: "));
    QCOMPARE(copy.documentBytes(), text);
}

void tst_HostFormat::noDisplayNeeded()
{
    DistCopy copy({ QStringLiteral("fake") });
    QVERIFY(copy.isValid());
    PluginTestSupport::writeFile(copy.document(), "int x;\n");
    QProcessEnvironment environment = copy.environment();
    // environment() has set QT_QPA_PLATFORM to offscreen. With that and both display variables
    // gone, the host has to find a way to run without a display by itself.
    for (const char *name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
        environment.remove(QString::fromLatin1(name));
    const Run run = copy.run({ QStringLiteral("--format"), copy.document() }, environment);
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(copy.documentBytes(), QByteArray("> int x;\n"));
}

void tst_HostFormat::documentExtension_data()
{
    QTest::addColumn<QString>("document");
    // The fixture answers with the name of the file it was given, which shows the extension the
    // host chose.
    QTest::addColumn<QByteArray>("inputFile");

    QTest::newRow("java") << QStringLiteral("Main.java") << QByteArray("quenfoldin.java\n");
    QTest::newRow("python") << QStringLiteral("tool.py") << QByteArray("quenfoldin.py\n");
    // Only the part after the last dot counts, so the result is html and not tpl.html.
    QTest::newRow("last suffix") << QStringLiteral("page.tpl.html")
                                 << QByteArray("quenfoldin.html\n");
    QTest::newRow("none") << QStringLiteral("Makefile") << QByteArray("quenfoldin.cpp\n");
    QTest::newRow("blank in suffix")
        << QStringLiteral("odd.c pp") << QByteArray("quenfoldin.cpp\n");
    // The whole suffix is replaced and not just cleaned: dropping only the quote would give cx,
    // but the expected extension is cpp.
    QTest::newRow("quote in suffix")
        << QStringLiteral("odd.c\"x") << QByteArray("quenfoldin.cpp\n");
}

// The indenter gets the document's own extension, "cpp" when it has none.
void tst_HostFormat::documentExtension()
{
    QFETCH(QString, document);
    QFETCH(QByteArray, inputFile);

    DistCopy copy({ QStringLiteral("filename") });
    QVERIFY(copy.isValid());
    const QString path = copy.path(document);
    PluginTestSupport::writeFile(path, "text\n");
    const Run run = copy.run({ QStringLiteral("--format"), path });
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QCOMPARE(PluginTestSupport::readFile(path), inputFile);
}

void tst_HostFormat::usageWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("told"); // on standard output for 0, else on standard error

    const QByteArray usage = "Usage: quenfold-host";
    const QByteArray noDisplay = "quenfold-host: no display";
    QTest::newRow("help") << QStringList { QStringLiteral("--help") } << 0 << usage;
    QTest::newRow("short help") << QStringList { QStringLiteral("-h") } << 0 << usage;
    // This command line and the empty one below are valid but ask for a window, so they fail for
    // want of a display. The faulty ones after them get the usage instead, also with exit code 2.
    QTest::newRow("a file") << QStringList { QStringLiteral("a.cpp") } << 2 << noDisplay;
    QTest::newRow("no file") << QStringList() << 2 << noDisplay;
    QTest::newRow("unknown option") << QStringList { QStringLiteral("--frobnicate") } << 2 << usage;
    QTest::newRow("two files") << QStringList { QStringLiteral("a"), QStringLiteral("b") } << 2
                               << usage;
    // The option that belongs to Qt and its value must not be taken for an unknown option and a
    // file, and the --help behind them still has to be found.
    QTest::newRow("help after a Qt option") << QStringList { QStringLiteral("--platform"),
        QStringLiteral("offscreen"), QStringLiteral("--help") }
                                            << 0 << usage;
}

// The usage or what is missing is printed, not Qt's abort for a missing display.
void tst_HostFormat::usageWithoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, told);

    DistCopy copy({ QStringLiteral("fake") });
    QVERIFY(copy.isValid());
    QProcessEnvironment environment = copy.environment();
    for (const char *name : { "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY" })
        environment.remove(QString::fromLatin1(name));
    const Run run = copy.run(arguments, environment);
    QVERIFY2(run.exitCode == exitCode, run.errors.constData());
    // Help that was asked for goes to standard output, a complaint to standard error.
    const QByteArray text = exitCode == 0 ? run.output : run.errors;
    QVERIFY2(text.contains(told), text.constData());
}

// A failed run's report reads as the tool wrote it, starts with the line that
// names the input, and says which document the run was for.
void tst_HostFormat::reportOfAFailedRun()
{
    DistCopy copy({ QStringLiteral("complain") });
    QVERIFY(copy.isValid());
    const QByteArray text = "int x;\n";
    const Run run = copy.format(text);
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.reports.size(), 1);
    const QString report = run.reports.constFirst();
    // The tool's output begins with another line, "inspecting", yet this one has to be shown
    // first, in a block of its own ahead of the whole output. The curly quotes, and the dash
    // below, also show that characters beyond ASCII reach the report undamaged.
    const QString keyLine = QStringLiteral("quenfoldin.cpp:2:1: error: \u2018int\u2019 unexpected");
    QVERIFY2(report.contains(QStringLiteral("<b>Indent console output was:</b> <br>"
                                            "<b>Lines that name the input file:</b><br>")
                 + keyLine
                 + QStringLiteral("<br><br><b>The whole output:</b><br>(STDERR):"
                                  "inspecting \u2014 step 1<br>")),
        qPrintable(report));
    // The expected text comes from standard error alone, so no heading for standard output may
    // appear.
    QVERIFY2(!report.contains(QStringLiteral("(STDOUT):")), qPrintable(report));
    // The tool only knows its input as quenfoldin.cpp, so the document's path has to be added for
    // the reader to tell which file was meant.
    QVERIFY2(report.endsWith(QStringLiteral("quenfoldin.cpp<br><b>Document:</b> ")
                 + QDir::toNativeSeparators(copy.document()) + QStringLiteral("</html></body>")),
        qPrintable(report));
    QCOMPARE(copy.documentBytes(), text);
}

void tst_HostFormat::indenterByFileType_data()
{
    QTest::addColumn<QString>("document");
    // Two different files are named Quenfold.ini. This one goes to plugins/Config and holds the
    // indenters remembered for file types; the window settings go to plugins/vesk/config.
    QTest::addColumn<QByteArray>("pluginIni");
    QTest::addColumn<QByteArray>("windowSettings");
    QTest::addColumn<QByteArray>("expected");
    // True where the chosen indenter does not list the document's type, which the host then
    // mentions on standard error.
    QTest::addColumn<bool>("noted");

    // The fixtures write their own type first and the name of their input file second, so the
    // chosen indenter and the extension can be checked separately.
    QTest::newRow("python by its type") << QStringLiteral("tool.py") << QByteArray() << QByteArray()
                                        << QByteArray("formatted by py: quenfoldin.py\n") << false;
    QTest::newRow("c++ by its type") << QStringLiteral("main.cpp") << QByteArray() << QByteArray()
                                     << QByteArray("formatted by cpp: quenfoldin.cpp\n") << false;
    QTest::newRow("no type matches: the chooser's")
        << QStringLiteral("notes.txt") << QByteArray() << QByteArray()
        << QByteArray("formatted by cpp: quenfoldin.txt\n") << true;
    // The rows show the order of choice: first a remembered indenter, if its definition still
    // exists, then one that lists the file type, and last the one the chooser stands on. In the
    // next row the remembered definition is gone, so the type decides.
    QTest::newRow("remembered before matching")
        << QStringLiteral("tool.py") << QByteArray("[FileTypeIndenters]\r\npy=vesk_a-cpp.ini\r\n")
        << QByteArray() << QByteArray("formatted by cpp: quenfoldin.py\n") << true;
    QTest::newRow("remembered definition gone")
        << QStringLiteral("tool.py") << QByteArray("[FileTypeIndenters]\r\npy=vesk_gone.ini\r\n")
        << QByteArray() << QByteArray("formatted by py: quenfoldin.py\n") << false;
    QTest::newRow("switched off: the chooser's")
        << QStringLiteral("tool.py") << QByteArray()
        << QByteArray("[Quenfold]\nchooseIndenterByFileType=false\n")
        << QByteArray("formatted by cpp: quenfoldin.py\n") << true;
    // Without this setting the chooser stands on the C++ indenter, as the first notes.txt row
    // shows. Here the same document goes to the Python one.
    QTest::newRow("the chooser starts on the last one")
        << QStringLiteral("notes.txt") << QByteArray()
        << QByteArray("[Quenfold]\nlastIndenter=vesk_b-py.ini\n")
        << QByteArray("formatted by py: quenfoldin.txt\n") << true;
}

// quenfold-host --format chooses the indenter as "Indent text" in the editor does.
void tst_HostFormat::indenterByFileType()
{
    QFETCH(QString, document);
    QFETCH(QByteArray, pluginIni);
    QFETCH(QByteArray, windowSettings);
    QFETCH(QByteArray, expected);
    QFETCH(bool, noted);

    DistCopy copy({ QStringLiteral("filetypes") });
    QVERIFY(copy.isValid());
    if (!pluginIni.isEmpty()) {
        QVERIFY(QDir().mkpath(copy.configDirectory()));
        PluginTestSupport::writeFile(
            copy.configDirectory() + QStringLiteral("/Quenfold.ini"), pluginIni);
    }
    if (!windowSettings.isEmpty())
        PluginTestSupport::writeFile(
            copy.path(QStringLiteral("plugins/vesk/config/Quenfold.ini")), windowSettings);
    const QString path = copy.path(document);
    PluginTestSupport::writeFile(path, "text\n");
    const Run run = copy.run({ QStringLiteral("--format"), path });
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join(u'\n')));
    QCOMPARE(PluginTestSupport::readFile(path), expected);
    QCOMPARE(run.errors.contains("among its file types"), noted);
}

void tst_HostFormat::javaScriptNodeSwitch_data()
{
    QTest::addColumn<QByteArray>("pluginIni");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QByteArray>("expected");
    // The threshold itself already counts as large: a text of exactly this many characters goes to
    // Node.js, one character fewer stays in the engine. The fixture's answer tells where it ran,
    // "object" under Node.js and "undefined" in the engine.
    const qsizetype large = FormatTasks::nodeThresholdChars;
    QTest::newRow("large: Node.js") << QByteArray() << large << QByteArray("object\n");
    QTest::newRow("large, switched off: the engine")
        << QByteArray("[Quenfold]\r\nJavaScriptNode=0\r\n") << large << QByteArray("undefined\n");
    QTest::newRow("small: the engine") << QByteArray() << large - 1 << QByteArray("undefined\n");
}

// A large text goes to Node.js unless the plugin INI file's JavaScriptNode is 0.
void tst_HostFormat::javaScriptNodeSwitch()
{
    QFETCH(QByteArray, pluginIni);
    QFETCH(qsizetype, size);
    QFETCH(QByteArray, expected);
    // Without Node.js the rows for the engine are skipped as well.
    if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
        QSKIP("Node.js is not installed.");
    DistCopy copy({ QStringLiteral("nodeswitch") });
    QVERIFY(copy.isValid());
    // DistCopy puts only the fixtures into the indenters folder, so the launcher has to be added
    // from the source tree.
    QVERIFY(QFile::copy(QStringLiteral(QUENFOLD_SOURCE_DIR "/data/indenters/")
            + QLatin1String(FormatTasks::nodeLauncherName),
        copy.path(QStringLiteral("plugins/vesk/indenters/"))
            + QLatin1String(FormatTasks::nodeLauncherName)));
    if (!pluginIni.isEmpty()) {
        QVERIFY(QDir().mkpath(copy.configDirectory()));
        PluginTestSupport::writeFile(
            copy.configDirectory() + QStringLiteral("/Quenfold.ini"), pluginIni);
    }
    const QString path = copy.path(QStringLiteral("large.js"));
    // The newline counts too, hence size - 1 letters in front of it. Each of them is one byte and
    // one character, so the file has exactly size characters.
    PluginTestSupport::writeFile(path, QByteArray(size - 1, 'x') + '\n');
    const Run run = copy.run({ QStringLiteral("--format"), path });
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join(u'\n')));
    QCOMPARE(PluginTestSupport::readFile(path), expected);
}

void tst_HostFormat::projectConfigFile_data()
{
    QTest::addColumn<QStringList>("styleFiles");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QByteArray>("windowSettings");
    QTest::addColumn<QByteArray>("expected");

    // The answer when no project file is used. Otherwise the expected text is the path of the file
    // the tool was given, because the test writes each style file's own path into it.
    const QByteArray window("window parameters\n");
    QTest::newRow("beside the document")
        << QStringList { QStringLiteral("p/.fakestyle") } << QStringLiteral("p/main.cpp")
        << QByteArray() << QByteArray("p/.fakestyle\n");
    QTest::newRow("folders above")
        << QStringList { QStringLiteral("p/.fakestyle") } << QStringLiteral("p/src/deep/main.cpp")
        << QByteArray() << QByteArray("p/.fakestyle\n");
    // The search goes upwards and ends at the first folder that holds either name, so _fakestyle
    // beside the document beats .fakestyle one folder up.
    QTest::newRow("the nearest folder's")
        << QStringList { QStringLiteral("p/.fakestyle"), QStringLiteral("p/src/_fakestyle") }
        << QStringLiteral("p/src/main.cpp") << QByteArray() << QByteArray("p/src/_fakestyle\n");
    // With both names in one folder .fakestyle wins, although _fakestyle is created first here:
    // the order of the names decides, not that of the files.
    QTest::newRow("first name in one folder")
        << QStringList { QStringLiteral("p/_fakestyle"), QStringLiteral("p/.fakestyle") }
        << QStringLiteral("p/main.cpp") << QByteArray() << QByteArray("p/.fakestyle\n");
    QTest::newRow("blank and quote in the folder")
        << QStringList { QStringLiteral("my \"p\" x/.fakestyle") }
        << QStringLiteral("my \"p\" x/main.cpp") << QByteArray()
        << QByteArray("my \"p\" x/.fakestyle\n");
    // The document's own folder bears the name that is searched for. It must not be taken for a
    // configuration file, so the window's parameters are used.
    QTest::newRow("a folder of that name is no file")
        << QStringList {} << QStringLiteral("p/.fakestyle/main.cpp") << QByteArray() << window;
    QTest::newRow("none") << QStringList {} << QStringLiteral("p/main.cpp") << QByteArray()
                          << window;
    // The switch is kept for each indenter separately, under the indenter's name as the key.
    QTest::newRow("switched off for the indenter")
        << QStringList { QStringLiteral("p/.fakestyle") } << QStringLiteral("p/main.cpp")
        << QByteArray("[UseProjectConfigFile]\nstyleindent=false\n") << window;
    // Named relative to the folder the host starts in.
    QTest::newRow("relative name")
        << QStringList { QStringLiteral("p/.fakestyle") } << QStringLiteral("./p/src/main.cpp")
        << QByteArray() << QByteArray("p/.fakestyle\n");
}

// A project's own configuration file beside the document, or above it, is
// what the tool gets instead of the window's parameters.
void tst_HostFormat::projectConfigFile()
{
    QFETCH(QStringList, styleFiles);
    QFETCH(QString, document);
    QFETCH(QByteArray, windowSettings);
    QFETCH(QByteArray, expected);

    DistCopy copy({ QStringLiteral("projectstyle") });
    QVERIFY(copy.isValid());
    for (const QString &styleFile : styleFiles) {
        // mkpath() also succeeds for a folder that is already there, so several style files can
        // share one.
        QVERIFY(QDir().mkpath(QFileInfo(copy.path(styleFile)).path()));
        // Each file says which it is.
        PluginTestSupport::writeFile(copy.path(styleFile), styleFile.toUtf8() + '\n');
    }
    if (!windowSettings.isEmpty())
        PluginTestSupport::writeFile(
            copy.path(QStringLiteral("plugins/vesk/config/Quenfold.ini")), windowSettings);
    const QString path = copy.path(document);
    // The document can lie deeper than any style file, so its own folders are created as well.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    PluginTestSupport::writeFile(path, "text\n");
    // The document is written through its full path in either case, and only the argument differs.
    // The relative name works because the host is started in the tree's root, from where
    // ./p/src/main.cpp leads to the same file.
    const bool relative = document.startsWith(QLatin1String("./"));
    const Run run = copy.run({ QStringLiteral("--format"), relative ? document : path },
        copy.environment(), copy.path(QStringLiteral(".")));
    QVERIFY2(run.exitCode == 0, run.errors.constData());
    QVERIFY2(run.reports.isEmpty(), qPrintable(run.reports.join(u'\n')));
    QCOMPARE(PluginTestSupport::readFile(path), expected);
}

// The test process needs no GUI application of its own, since the windows belong to the host's
// process.
QTEST_GUILESS_MAIN(tst_HostFormat)
#include "tst_HostFormat.moc"
