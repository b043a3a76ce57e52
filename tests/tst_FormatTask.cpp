/*
 * Calls FormatTasks::run directly, which returns a FormatOutcome once the run is over, and checks
 * the text, the report and what is left on disk. A task carries the document either as a QString
 * or as UTF-8 bytes, with asUtf8 telling which, and the outcome answers in the same form. A failed
 * run hands the document back unchanged, along with a report title and text. Ordinary Unix tools
 * play the indenters.
 */
#include "FormatTask.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// The run as a plain value: a task of real programs, no window, no editor.
class tst_FormatTask : public QObject {
    Q_OBJECT

private slots:
    // A row holds the program, where its output is taken from, the limit in milliseconds, the
    // document, the text expected back and the report's title. An empty title marks a run that
    // must succeed; in the failing rows the result equals the input.
    void outcomes_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("outputParameter");
        QTest::addColumn<int>("timeLimitMs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("reportTitle");

        // The tool sees line feeds; the document gets its CRLF back.
        QTest::newRow("formatted")
            << u"/usr/bin/tr a-z A-Z"_s << u"stdout"_s << 10000 << u"int x;\r\nint y;\r\n"_s
            << u"INT X;\r\nINT Y;\r\n"_s << QString();
        QTest::newRow("failing exit code")
            << u"/bin/sh -c \"exit 3\""_s << u"stdout"_s << 10000 << u"int x;\n"_s << u"int x;\n"_s
            << u"Indenter returned error"_s;
        // The program exits with 0 but writes nothing, so a good exit code alone does not make a
        // run successful.
        QTest::newRow("no answer") << u"/bin/true"_s << u"stdout"_s << 10000 << u"int x;\n"_s
                                   << u"int x;\n"_s << u"Indenter returned no text"_s;
        // The same program with an output parameter other than stdout: now a file is expected, and
        // none is ever written.
        QTest::newRow("no output file") << u"/bin/true"_s << u"-o "_s << 10000 << u"int x;\n"_s
                                        << u"int x;\n"_s << u"Indenter output missing"_s;
        // The mark stays the document's; the tool sees neither it nor a carriage return.
        QTest::newRow("leading mark and letters beyond ASCII")
            << u"/usr/bin/tr a-z A-Z"_s << u"stdout"_s << 10000 << u"\uFEFFint \u00E4;\r\n"_s
            << u"\uFEFFINT \u00E4;\r\n"_s << QString();
        // The 300 ms run out long before the 5 seconds of the sleep.
        QTest::newRow("the task's own time limit")
            << u"/bin/sleep 5"_s << u"stdout"_s << 300 << u"int x;\n"_s << u"int x;\n"_s
            << u"Error calling Indenter"_s;
    }

    void outcomes()
    {
        QFETCH(QString, program);
        QFETCH(QString, outputParameter);
        QFETCH(int, timeLimitMs);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QFETCH(QString, reportTitle);
        // The same run given the text as UTF-8 bytes must come back as bytes alike.
        for (const bool asUtf8 : { false, true }) {
            QTemporaryDir temp;
            FormatTask task;
            task.call.indenterCallString = program;
            task.call.inputFileParameter = u"<"_s;
            task.call.inputFileName = u"in"_s;
            task.call.outputFileParameter = outputParameter;
            task.call.outputFileName = u"out"_s;
            task.call.parameterOrder = u"pio"_s;
            task.tempDirPath = temp.path();
            // Only one of the two text members is filled, so a run that read the wrong one would
            // find an empty document.
            if (asUtf8)
                task.utf8Text = text.toUtf8();
            else
                task.text = text;
            task.asUtf8 = asUtf8;
            task.extension = u"cpp"_s;
            task.documentPath = u"/home/u/project/main.cpp"_s;
            task.timeLimitMs = timeLimitMs;

            const FormatOutcome outcome = FormatTasks::run(task);
            QCOMPARE(outcome.formatted, reportTitle.isEmpty());
            if (asUtf8) {
                QCOMPARE(outcome.utf8Text, result.toUtf8());
                QVERIFY(outcome.text.isEmpty());
            } else {
                QCOMPARE(outcome.text, result);
            }
            QCOMPARE(outcome.reportTitle, reportTitle);
            // The temporary input is named "in", so main.cpp can get into the call only by way of
            // documentPath.
            QVERIFY(outcome.callString.contains(u"main.cpp"_s));
            // Nothing of the run stays behind.
            QCOMPARE(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                QStringList());
        }
    }

    // The window's parameters played no part in a run with the project's own
    // file: its report names that file, and the tool got it in their place.
    void projectConfigFileNamedInTheReport()
    {
        QTemporaryDir temp;
        // The blank in the directory name would split the path in two if it were not handed over
        // as a single argument. The test never creates the file; the program merely echoes what it
        // is given.
        const QString styleFile = temp.filePath(u"my project/.style"_s);
        FormatTask task;
        // After its script, sh -c takes the next argument as $0, so the echo shows the first
        // parameter appended to the call, here the filled-in projectConfigCall. Exit code 3 then
        // makes the run fail, which yields the report to look into.
        task.call.indenterCallString = u"/bin/sh -c \"echo $0 >&2; exit 3\""_s;
        task.call.parameterString = u"--window-parameter"_s;
        task.call.configFilename = u"window.cfg"_s;
        task.call.inputFileParameter = u"<"_s;
        task.call.inputFileName = u"in"_s;
        task.call.outputFileParameter = u"stdout"_s;
        task.call.parameterOrder = u"pio"_s;
        task.tempDirPath = temp.path();
        task.text = u"int x;\n"_s;
        task.projectConfigFile = styleFile;
        task.projectConfigCall = u"--style=%1"_s;

        const FormatOutcome outcome = FormatTasks::run(task);
        QCOMPARE(outcome.reportTitle, u"Indenter returned error"_s);
        QVERIFY2(outcome.reportText.contains(u"Project configuration file in force:</b> "_s
                     + QDir::toNativeSeparators(styleFile)),
            qPrintable(outcome.reportText));
        QVERIFY2(
            outcome.reportText.contains(u"--style="_s + styleFile), qPrintable(outcome.reportText));
        // One word covers both window.cfg and --window-parameter.
        QVERIFY(!outcome.reportText.contains(u"window"_s));
        // Inside the report's body.
        QVERIFY(outcome.reportText.indexOf(u"in force"_s)
            < outcome.reportText.lastIndexOf(u"</body>"_s));
    }

    void timeLimitReportSaysWhereToRaiseIt()
    {
        QTemporaryDir temp;
        FormatTask task;
        task.call.indenterCallString = u"/bin/sleep 5"_s;
        task.call.inputFileParameter = u"<"_s;
        task.call.inputFileName = u"in"_s;
        task.call.outputFileParameter = u"stdout"_s;
        task.call.outputFileName = u"out"_s;
        task.call.parameterOrder = u"pio"_s;
        task.tempDirPath = temp.path();
        task.text = u"int x;\n"_s;
        // The limit is given in milliseconds but reported in seconds: 1000 becomes the 1 in the
        // text below.
        task.timeLimitMs = 1000;
        // The origin is put into the report as markup, so its bold tags have to come out unescaped
        // and the phrase has to fit after "is set by".
        task.timeLimitOrigin = u"the key <b>timeoutSeconds</b> of vesk_slow.ini"_s;
        const FormatOutcome outcome = FormatTasks::run(task);
        QVERIFY(!outcome.formatted);
        QVERIFY2(outcome.reportText.contains(u"The limit of 1 seconds is set by the key "
                                             "<b>timeoutSeconds</b> of vesk_slow.ini"_s),
            qPrintable(outcome.reportText));
    }

    void unreadableScript()
    {
        for (const bool asUtf8 : { false, true }) {
            FormatTask task;
            task.javaScript = true;
            // Nothing can be read at this path, so the run ends with a report instead of a result.
            task.call.indenterCallString = u"/nonexistent/indenter.js"_s;
            const QString text = u"var \u00E4;\r\n"_s;
            if (asUtf8)
                task.utf8Text = text.toUtf8();
            else
                task.text = text;
            task.asUtf8 = asUtf8;
            const FormatOutcome outcome = FormatTasks::run(task);
            QVERIFY(!outcome.formatted);
            // The document comes back exactly as given, CRLF included, and the member for the
            // other form stays empty.
            QCOMPARE(outcome.text, asUtf8 ? QString() : text);
            QCOMPARE(outcome.utf8Text, asUtf8 ? text.toUtf8() : QByteArray());
            QCOMPARE(outcome.reportTitle, u"JavaScript indenter not readable"_s);
        }
    }
};

QTEST_GUILESS_MAIN(tst_FormatTask)
#include "tst_FormatTask.moc"
