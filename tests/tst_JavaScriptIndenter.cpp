/*
 * Runs JavaScript indenters on a short C++ text and checks the text that comes back, the report
 * shown to the user and the files left behind. The tests of single scripts fill a FormatTask,
 * often through JavaScriptCall, and hand it to FormatTasks::run. Two tests go through
 * IndentHandler with a definition file instead, to check which way a run takes and which
 * parameters the script receives. On failure the text must equal the input, so a test needs the
 * report or the formatted flag as well to tell success from failure. The script has to be set
 * before the run, and each run replaces the outcome of the one before.
 */
#include "FormatTask.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The run of a JavaScript indenter as a plain task. The file names of the
// header are set, as a definition would, though the script needs none.
struct JavaScriptCall {
    JavaScriptCall()
    {
        task.javaScript = true;
        task.tempDirPath = tree.tempDir();
        task.call.inputFileName = QStringLiteral("in");
        task.call.outputFileName = QStringLiteral("out");
        task.call.configFilename = QStringLiteral("fmt.cfg");
    }
    // Writes the script under one fixed name, so that a second call on the same object puts new
    // contents behind the same path. The path returned is also what the reports name, which is why
    // scriptPath() reads it back from the task.
    void setScript(const QByteArray &script)
    {
        task.call.indenterCallString = tree.addIndenterFile(QStringLiteral("script.js"), script);
    }
    QString scriptPath() const { return task.call.indenterCallString; }
    QString run(const QString &text, const QString &extension)
    {
        // The run gets a copy, and that copy is moved from. The task member stays whole as the
        // pattern for further runs, so a test may change one field and call run() again.
        FormatTask run = task;
        run.text = text;
        run.extension = extension;
        outcome = FormatTasks::run(std::move(run));
        return outcome.text;
    }
    // The last run's report as the user would see it ("title: text"), if any.
    QStringList reports() const
    {
        // A formatted run has no report. Any other run gives exactly one entry, even when its text
        // is empty: a cancelled run reads "Cancelled: " with nothing after the blank.
        if (outcome.formatted)
            return {};
        return { outcome.reportTitle + QStringLiteral(": ") + outcome.reportText };
    }
    QStringList tempFiles() const
    {
        // Hidden files count too, so a file whose name starts with a dot would be noticed.
        // Directories are not listed here.
        return QDir(tree.tempDir()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    TestTree tree;
    FormatTask task;
    FormatOutcome outcome;
};

// The two blanks after "int" give the scripts something to collapse, while the single blanks and
// the line end must come through. The failure tests compare against the same text, as a failed run
// hands its input back.
const QString source = QStringLiteral("int  main( ) {return 0;}\n");

} // namespace

class tst_JavaScriptIndenter : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every data row as well as after every plain test, so an override
    // cursor left set by a run fails the row that left it.
    void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

    void results_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("result");
        QTest::newRow("unchanged text") << QByteArray("unformattedCode") << source;
        // A number is accepted as a result and taken in its JavaScript string form: 6 * 7 gives
        // "42" and 1 / 4 gives "0.25".
        QTest::newRow("a number's string form") << QByteArray("6 * 7") << QStringLiteral("42");
        QTest::newRow("fraction") << QByteArray("1 / 4") << QStringLiteral("0.25");
        // The var statement has no value of its own, so the expression after it decides. The
        // replacement turns the two blanks into one, toUpperCase() does the rest, and the line end
        // of the input is kept.
        QTest::newRow("last expression statement")
            << QByteArray("var s = unformattedCode.replace(/  +/g, ' ');\ns.toUpperCase();\n")
            << QStringLiteral("INT MAIN( ) {RETURN 0;}\n");
        // The value of the last expression run inside the catch block is the value of the whole
        // try statement, so an exception that the script handles itself leads to an ordinary
        // result and no report.
        QTest::newRow("caught exception")
            << QByteArray("try { throw new Error('inside'); } catch (e) { 'recovered'; }")
            << QStringLiteral("recovered");
        // One byte per character: "\xe4" is a-umlaut in the script's own text.
        QTest::newRow("script read as Latin-1")
            << QByteArray("'\xe4'") << QString::fromLatin1("\xe4");
        // A module gives its text as its default export; "export" inside a line
        // leaves a plain script alone.
        QTest::newRow("module's default export") << QByteArray(
            "var s = unformattedCode.replace(/  +/g, ' ');\n"
            "export default s.toUpperCase();\n") << QStringLiteral("INT MAIN( ) {RETURN 0;}\n");
        QTest::newRow("module with a caught exception") << QByteArray(
            "var r;\ntry { throw new Error('inside'); } catch (e) { r = 'recovered'; }\n"
            "export default r;\n") << QStringLiteral("recovered");
        // The words "export default" appear only in the result, put together from two strings. The
        // script itself holds "export" in the middle of a line, which must not turn it into a
        // module.
        QTest::newRow("plain script naming export")
            << QByteArray("var word = 'export';\n word + ' default'")
            << QStringLiteral("export default");
        // Two lines begin with "exports", of which "export" is only the first part. Taking them
        // for an export statement would run a plain script as a module, and its last expression
        // would no longer be the result.
        QTest::newRow("plain script with a line of exports")
            << QByteArray("var exports = {};\nexports.text = 'plain';\nexports.text")
            << QStringLiteral("plain");
        QTest::newRow("module with CRLF line ends")
            << QByteArray("var s = 'crlf';\r\nexport default s;\r\n") << QStringLiteral("crlf");
        // Here the export stands at the very start of the script with no line end before or after
        // it, so finding it must not depend on a preceding line break.
        QTest::newRow("module of one line")
            << QByteArray("export default 'alone';") << QStringLiteral("alone");
    }
    void results()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, result);
        JavaScriptCall call;
        call.setScript(script);
        QCOMPARE(call.run(source, QStringLiteral("cpp")), result);
        // For the script that returns its input unchanged, the text alone would look the same
        // after a failure. The missing report is what proves the run succeeded.
        QVERIFY(call.reports().isEmpty());
    }

    void freshEngineAndScriptPerCall()
    {
        JavaScriptCall call;
        // In a fresh engine "runs" is undefined and the script answers 1. An engine kept from the
        // first run would still hold the variable, since a repeated var keeps its value, and the
        // second run would answer 2.
        call.setScript("var runs = (typeof runs === 'undefined') ? 1 : runs + 1; runs");
        QCOMPARE(call.run(source, QString()), QStringLiteral("1"));
        QCOMPARE(call.run(source, QString()), QStringLiteral("1"));
        // The path stays the same and only the contents change, so this would fail if the script
        // were remembered by its path from the earlier runs.
        call.setScript("'changed'");
        QCOMPARE(call.run(source, QString()), QStringLiteral("changed"));
    }

    void noTemporaryFilesAndExtensionIgnored_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::newRow("cpp") << QStringLiteral("cpp");
        QTest::newRow("empty") << QString();
        QTest::newRow("js") << QStringLiteral("js");
    }
    void noTemporaryFilesAndExtensionIgnored()
    {
        QFETCH(QString, extension);
        JavaScriptCall call;
        call.setScript("unformattedCode + '/* done */'");
        QCOMPARE(call.run(source, extension), source + QStringLiteral("/* done */"));
        // The task names an input and an output file, yet none may be left in the folder: the
        // script receives the text as unformattedCode and gives its result as a value.
        QCOMPARE(call.tempFiles(), QStringList());
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("exception");
        QTest::newRow("thrown string")
            << QByteArray("throw 'no luck'") << QStringLiteral("no luck");
        // The first statement already has a value, but the later throw discards it. The report is
        // HTML, so the markup characters of the message are escaped: "<bad>" must show as
        // "&lt;bad&gt;" instead of being read as a tag.
        QTest::newRow("thrown Error")
            << QByteArray("unformattedCode;\nthrow new Error('<bad> & \"worse\"')")
            << QStringLiteral("Error: &lt;bad&gt; &amp; &quot;worse&quot;");
        QTest::newRow("reference error")
            << QByteArray("noSuchThing.format(unformattedCode)")
            << QStringLiteral("ReferenceError: noSuchThing is not defined");
        // Whatever is thrown is shown in its string form. The number 3 appears as "3", without the
        // "Error: " that an Error object puts before its message.
        QTest::newRow("thrown inside a function")
            << QByteArray("(function () { throw 3; })()") << QStringLiteral("3");
        QTest::newRow("thrown string in a module")
            << QByteArray("throw 'no luck';\nexport default unformattedCode;")
            << QStringLiteral("no luck");
        QTest::newRow("reference error in a module")
            << QByteArray("export default noSuchThing.format(unformattedCode);")
            << QStringLiteral("ReferenceError: noSuchThing is not defined");
        QTest::newRow("module importing what is not there")
            << QByteArray("import gone from './gone.js';\nexport default gone;")
            << QStringLiteral("Error: Could not open module %1 for reading");
    }
    void failures()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, exception);
        JavaScriptCall call;
        call.setScript(script);
        // Just the import row holds a %1. The folder of the tree is known only once the call
        // exists, so the address of the missing module is filled in here; "./gone.js" is looked up
        // beside the script itself.
        if (exception.contains(QLatin1String("%1")))
            exception = exception.arg(
                QUrl::fromLocalFile(call.tree.indentersDir() + QStringLiteral("/gone.js"))
                    .toString());
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        // Both values go in with one call of arg(), which replaces the markers in a single pass.
        // Filled in one after the other, a "%2" inside the path would be taken for the second
        // marker.
        QCOMPARE(call.reports(),
            QStringList { QStringLiteral("JavaScript indenter failed: <html><body>The JavaScript "
                                         "indenter \"%1\" raised an exception that it did "
                                         "not catch, so your text was left unchanged.<br><br>"
                                         "<b>Exception:</b> %2</body></html>")
                              .arg(call.scriptPath(), exception) });
    }

    void resultHoldingNul()
    {
        JavaScriptCall call;
        // The result would be "int", a NUL and "rest". A run that stopped at the NUL would pass
        // "int" off as the formatted text; instead the whole result is refused and the input comes
        // back.
        call.setScript("unformattedCode.substring(0, 3) + String.fromCharCode(0) + 'rest'");
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        // The count is checked first, because first() must not be called on an empty list.
        QCOMPARE(call.reports().size(), 1);
        QVERIFY(call.reports().first().startsWith(
            QStringLiteral("JavaScript indenter returned no text: ")));
    }

    void moduleWithoutDefaultExport()
    {
        JavaScriptCall call;
        // A named export does not count as the result. The default export reads as undefined,
        // which is reported as "returned no text" and not as "failed", since the script raised no
        // exception.
        call.setScript("export const formatted = unformattedCode;");
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        QCOMPARE(call.reports(),
            QStringList { QStringLiteral("JavaScript indenter returned no text: <html><body>The "
                                         "JavaScript indenter \"%1\" ended with undefined "
                                         "instead of a text, so your text was left "
                                         "unchanged.</body></html>")
                              .arg(call.scriptPath()) });
    }

    void syntaxError_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("script") << QByteArray("var = ;");
        QTest::newRow("module") << QByteArray("var = ;\nexport default 1;");
    }
    void syntaxError()
    {
        QFETCH(QByteArray, script);
        JavaScriptCall call;
        call.setScript(script);
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        QCOMPARE(call.reports().size(), 1);
        // Only the title and the word SyntaxError are compared, because the rest of the message is
        // worded by the engine.
        QVERIFY(call.reports().first().startsWith(QStringLiteral("JavaScript indenter failed: ")));
        QVERIFY(call.reports().first().contains(QStringLiteral("SyntaxError")));
    }

    void unreadableScript()
    {
        JavaScriptCall call;
        // The path is set directly instead of through setScript(), which would create the file.
        // scriptPath() still gives the path that the report has to name.
        call.task.call.indenterCallString = call.tree.indentersDir() + QStringLiteral("/gone.js");
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        QCOMPARE(call.reports(),
            QStringList { QStringLiteral("JavaScript indenter not readable: <html><body>The "
                                         "JavaScript indenter \"%1\" cannot be read, so your "
                                         "text was left unchanged.</body></html>")
                              .arg(call.scriptPath()) });
    }

    // The window's choice: other suffixes go to the process path, which gets the extension.
    void processPathForOtherSuffixes_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("none") << QString();
        QTest::newRow(".exe") << QStringLiteral(".exe");
        QTest::newRow(".bat") << QStringLiteral(".bat");
        QTest::newRow(".com") << QStringLiteral(".com");
        QTest::newRow(".sh") << QStringLiteral(".sh");
        // The upper-case suffix must take the process path like the others: the comparison with
        // ".js" heeds case.
        QTest::newRow(".JS") << QStringLiteral(".JS");
    }
    void processPathForOtherSuffixes()
    {
        QFETCH(QString, suffix);
        TestTree tree;
        // Input and output name are the same, so the program is expected to rewrite its input file
        // in place, and the run reads the result from there.
        tree.addIndenterFile(QStringLiteral("vesk_fake.ini"),
            "[header]\nindenterName=Fake\nindenterFileName=fake\ninputFileName=in\n"
            "outputFileName=in\noutputFileParameter=none\n");
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        // The suffix as the program's resolution would leave it ("fake.JS" it never finds).
        QFile fakeFile(QStringLiteral(QUENFOLD_FAKE_INDENTERS_DIR "/logging-indenter.sh"));
        QVERIFY(fakeFile.open(QIODevice::ReadOnly));
        const QString fake
            = tree.addIndenterFile(QStringLiteral("fake") + suffix, fakeFile.readAll(), true);
        // Both values are put in by hand and must be set before the run starts. The quotes keep
        // the path one word of the command line, even if the temporary folder has a blank in its
        // name.
        access.indenterFileSuffix() = suffix;
        access.indenterCallString() = QLatin1Char('"') + fake + QLatin1Char('"');
        // The run's own folder goes with the run; the log is kept beside it.
        qputenv("FAKE_STATE_DIR", QFile::encodeName(tree.tempDir()));
        // Drops whatever was reported while the handler was being set up, so that the later check
        // speaks of the run alone.
        recorder.clear();

        QCOMPARE(handler.runIndenter(source, QStringLiteral("c")),
            QStringLiteral("formatted:") + source);
        QCOMPARE(recorder.reports(), QStringList());
        QFile log(tree.tempDir() + QStringLiteral("/fake.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The first log line shows the extension handed to runIndenter() joined to the name in the
        // definition: "in" and "c" become "in.c".
        QVERIFY(log.readAll().startsWith("arg:in.c\n"));
    }

    // The window's values by parameter name: a box as true or false, a number,
    // a text, a choice as what it sets; a parameter left disabled is absent.
    void parametersReachTheScript()
    {
        TestTree tree;
        // ValueDefault of a choice counts from 0, so 1 picks "brace=end-expand", and the script
        // gets the part behind the equals sign. For the box, 1 means true. The comma in "a,b"
        // belongs to the text and must not split it.
        tree.addIndenterFile(QStringLiteral("vesk_values.ini"),
            "[header]\nindenterName=Values\nindenterFileName=values\ncategories=General\n"
            "[tabs]\nCategory=0\nEditorType=boolean\nTrueFalse=tabs=true|tabs=false\n"
            "ValueDefault=1\n"
            "[size]\nCategory=0\nEditorType=numeric\nCallName=size=\nEnabled=true\nMinVal=0\n"
            "MaxVal=9\nValueDefault=2\n"
            "[off]\nCategory=0\nEditorType=numeric\nCallName=off=\nEnabled=false\nMinVal=0\n"
            "MaxVal=9\nValueDefault=3\n"
            "[words]\nCategory=0\nEditorType=string\nCallName=words=\nEnabled=true\n"
            "ValueDefault=a,b\n"
            "[brace]\nCategory=0\nEditorType=multiple\nChoices=brace=collapse|brace=end-expand\n"
            "Enabled=true\nValueDefault=1\n");
        tree.addIndenterFile(
            QStringLiteral("values.js"), "export default JSON.stringify(indenterParameters);\n");
        ReportRecorder recorder;
        IndentHandler handler(0);
        // The string shows types as well as values: size is a number without quotes and tabs a
        // true boolean. The names come in alphabetical order, not in that of the definition, and
        // "off" is absent because it is not enabled.
        QCOMPARE(handler.runIndenter(source, QStringLiteral("cpp")),
            QStringLiteral(R"({"brace":"end-expand","size":2,"tabs":true,"words":"a,b"})"));
        QCOMPARE(recorder.reports(), QStringList());
    }

    // An empty report marks a row that must succeed. In the other rows the report column holds a
    // piece of the expected report, and the result is the unchanged input.
    void nodeRuns_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("report");
        QTest::newRow("module's default export")
            << QByteArray("var s = unformattedCode.toUpperCase();\nexport default s;\n")
            << source.toUpper() << QString();
        QTest::newRow("parameters")
            << QByteArray("JSON.stringify(indenterParameters)")
            << QString::fromLatin1("{\"n\":4,\"on\":true,\"s\":\"\xe4\"}") << QString();
        // The script holds the single byte \xe4, which is not valid UTF-8 by itself. The letter
        // comes back whole only if the script is read as Latin-1 and the result is carried in an
        // encoding that keeps it.
        QTest::newRow("text beyond ASCII, script as Latin-1")
            << QByteArray("unformattedCode + '\xe4'") << source + QString::fromLatin1("\xe4")
            << QString();
        // Node.js has WebAssembly, the engine has not.
        QTest::newRow("run by Node.js")
            << QByteArray("typeof WebAssembly") << QStringLiteral("object") << QString();
        // The doubled backslashes leave the escapes to the script, which joins two surrogates.
        // They must come back as one character, the four UTF-8 bytes of the expected text, and not
        // as two broken halves.
        QTest::newRow("text beyond the BMP")
            << QByteArray("unformattedCode + '\\uD83D\\uDE00'")
            << source + QString::fromUtf8("\xf0\x9f\x98\x80") << QString();
        QTest::newRow("number") << QByteArray("6 * 7") << QStringLiteral("42") << QString();
        QTest::newRow("thrown string")
            << QByteArray("throw 'no luck'") << source
            << QStringLiteral("raised an exception that it did not catch, so your text was "
                              "left unchanged.<br><br><b>Exception:</b> no luck");
        QTest::newRow("thrown text beyond ASCII")
            << QByteArray("throw '\\u0141\\u00f3d\\u017a'") << source
            << QStringLiteral("<b>Exception:</b> \u0141\u00f3d\u017a");
        // The parentheses make this an object; a bare {} would be an empty block. Unlike a number,
        // an object is not turned into its string form, which would replace the user's text with
        // "[object Object]".
        QTest::newRow("object") << QByteArray("({})") << source
                                << QStringLiteral("ended with an object instead of a text");
        QTest::newRow("function") << QByteArray("(function () {})") << source
                                  << QStringLiteral("ended with a function instead of a text");
        QTest::newRow("undefined") << QByteArray("undefined") << source
                                   << QStringLiteral("ended with undefined instead of a text");
        QTest::newRow("empty") << QByteArray("''") << source << QStringLiteral("returned no text");
        QTest::newRow("NUL") << QByteArray("'a' + String.fromCharCode(0)") << source
                             << QStringLiteral("returned a text holding a NUL character");
        QTest::newRow("past the time limit")
            << QByteArray("while (true) {}") << source << QStringLiteral("did not finish within");
    }
    // Under Node.js a script gives what it gives in the engine, and the same reports.
    void nodeRuns()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, result);
        QFETCH(QString, report);
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            QSKIP("Node.js is not installed.");
        // A script such as 6 * 7 gives the same text in the engine, so the result could not show
        // that Node.js was passed over. The warning itself has to fail the row.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Node.js did not run")));
        TestTree tree;
        QFile launcher(QStringLiteral(QUENFOLD_SOURCE_DIR "/data/indenters/")
            + QLatin1String(FormatTasks::nodeLauncherName));
        QVERIFY(launcher.open(QIODevice::ReadOnly));
        tree.addIndenterFile(QLatin1String(FormatTasks::nodeLauncherName), launcher.readAll());
        FormatTask task;
        task.javaScript = true;
        task.call.indenterCallString = tree.addIndenterFile(QStringLiteral("script.js"), script);
        task.tempDirPath = tree.tempDir();
        task.text = source;
        task.javaScriptParameters = { { QStringLiteral("n"), 4 }, { QStringLiteral("on"), true },
            { QStringLiteral("s"), QString::fromLatin1("\xe4") } };
        task.nodeProgram = node;
        // Zero lets even the 25 characters of the source go to Node.js.
        task.nodeFromChars = 0;
        task.timeLimitMs = 2000;
        const FormatOutcome outcome = FormatTasks::run(task);
        QCOMPARE(outcome.text, result);
        QCOMPARE(outcome.formatted, report.isEmpty());
        // Each text contains the empty string, so this line tests something only in the rows that
        // expect a report.
        QVERIFY2(outcome.reportText.contains(report), qPrintable(outcome.reportText));
        // Lists directories as well as files, so a working folder left behind by the run would be
        // found too.
        QCOMPARE(
            QDir(tree.tempDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // Node.js parses the certificates NODE_EXTRA_CA_CERTS names before anything
    // else, longer than a small text takes to format; the rest of the
    // environment reaches it.
    void nodeWithoutExtraCertificates()
    {
        qputenv("NODE_EXTRA_CA_CERTS", "/etc/ssl/certs/ca-certificates.crt");
        qputenv("QUENFOLD_KEPT", "kept");
        JavaScriptCall call;
        call.setScript("unformattedCode");
        call.tree.addIndenterFile(QLatin1String(FormatTasks::nodeLauncherName), "");
        call.task.nodeProgram = QStringLiteral(QUENFOLD_FAKE_INDENTERS_DIR "/node-environment.sh");
        call.task.nodeFromChars = 0;
        const QString result = call.run(source, QStringLiteral("js"));
        // The variables are removed before the comparison, because a failing QCOMPARE leaves the
        // function at once and would pass them on to the tests that follow.
        qunsetenv("NODE_EXTRA_CA_CERTS");
        qunsetenv("QUENFOLD_KEPT");
        // The first word tells that the certificates variable did not arrive, the second is the
        // value of the variable that had to.
        QCOMPARE(result, QStringLiteral("none kept"));
    }

    // A script that never ends is stopped by the run's own limit, with the
    // report of which limit it was, or by a cancel from another thread, which
    // the limit would otherwise outlast.
    void scriptStopped_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("cancel");
        const QByteArray loop("while (true) {}");
        const QByteArray moduleLoop("while (true) {}\nexport default 1;");
        QTest::newRow("script past the limit") << loop << false;
        QTest::newRow("module past the limit") << moduleLoop << false;
        QTest::newRow("script cancelled") << loop << true;
        QTest::newRow("module cancelled") << moduleLoop << true;
    }
    void scriptStopped()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, cancel);
        JavaScriptCall call;
        call.setScript(script);
        // Written by the second thread while the run reads it through the task's pointer, hence
        // atomic. It has to outlive both the run and the thread.
        std::atomic<bool> cancelled = false;
        call.task.cancelled = &cancelled;
        // A cancel comes after 200 ms, far below the 20 seconds allowed, so it is clear which of
        // the two stops the script. Without a cancel the limit is 2000 ms, which the report must
        // give as "2 seconds".
        call.task.timeLimitMs = cancel ? 20000 : 2000;
        call.task.timeLimitOrigin = QStringLiteral("the test");
        std::thread canceller;
        if (cancel)
            canceller = std::thread([&cancelled] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                cancelled = true;
            });
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        // Only the cancelling rows started a thread. It must have ended before the flag is reset
        // below, or it could set the flag again and stop the next run.
        if (canceller.joinable())
            canceller.join();
        QCOMPARE(call.outcome.cancelled, cancel);
        QCOMPARE(call.reports(),
            QStringList { cancel
                    ? QStringLiteral("Cancelled: ")
                    : QStringLiteral("JavaScript indenter did not finish: <html><body>The "
                                     "JavaScript indenter \"%1\" did not finish within 2 "
                                     "seconds, so its execution was aborted and your text was "
                                     "left unchanged.<br>The limit of 2 seconds is set by the "
                                     "test; a larger value there gives the indenter more "
                                     "time.<br></body></html>")
                          .arg(call.scriptPath()) });
        // The next run has an engine of its own, not the interrupted one.
        cancelled = false;
        // The task still points to the flag, so this run depends on its having been reset. The
        // script returns its input, which a failed run would do as well; the formatted flag tells
        // the two apart.
        call.setScript("unformattedCode");
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        QVERIFY(call.outcome.formatted);
    }
};

// Creates an application object before the tests run, which cleanup() relies on when it asks for
// the override cursor.
QTEST_MAIN(tst_JavaScriptIndenter)
#include "tst_JavaScriptIndenter.moc"
