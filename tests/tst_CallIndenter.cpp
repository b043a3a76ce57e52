/*
 * Runs fake and real indenter programs and checks the command line they get, the text that comes
 * back and the report a failure gives. Call fills a FormatTask directly and sends it through
 * FormatTasks, while Window builds an IndentHandler over a temporary tree with a definition file
 * and collects its reports. The fakes write logs and process ids to the directory named by
 * FAKE_STATE_DIR, which tests read after the run. Set header, parameters and program first, then
 * run, then look at log and reports.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

// Returns the script's bytes for copying. A missing fake ends the program at once, because an
// empty script would make later failures misleading.
QByteArray fake(const QString &name)
{
    QFile file(QStringLiteral(QUENFOLD_FAKE_INDENTERS_DIR) + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fake indenter %s", qPrintable(name));
    return file.readAll();
}

// Gives a null string when the file cannot be opened, so a missing log reads as empty. The file is
// opened without text mode, so carriage returns stay visible to the comparisons.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Replaces earlier content. A failed QVERIFY returns from this helper only; the test goes on but
// counts as failed.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What the logging indenter logged between NAME-begin and NAME-end, or "-".
QString logSection(const QString &log, const QString &name)
{
    const QString begin = name + QStringLiteral("-begin\n");
    const qsizetype start = log.indexOf(begin);
    if (start < 0)
        return QStringLiteral("-");
    const qsizetype from = start + begin.size();
    // The line feed before the end mark belongs to the mark, not to the content. For
    // "stdin-begin\nab\n\nstdin-end\n" the content starts at 12, the mark is found at 15, and the
    // result is "ab\n". A section with no end mark counts as missing.
    const qsizetype end = log.indexOf(QLatin1Char('\n') + name + QStringLiteral("-end\n"), from);
    return end < 0 ? QStringLiteral("-") : log.mid(from, end - from);
}

QStringList loggedArguments(const QString &log)
{
    QStringList arguments;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        // The fake logs an argument as one line with the prefix "arg:", so mid(4) leaves the
        // argument itself. Empty arguments are kept as empty entries; one holding a line feed
        // would show only its first line.
        if (line.startsWith(QStringLiteral("arg:")))
            arguments.append(line.mid(4));
    }
    return arguments;
}

void killLeftOver(const QString &pidFile)
{
    // A missing or empty file converts to 0. That must not reach kill(), where 0 means the
    // caller's own process group and negative numbers mean whole groups.
    const qint64 pid = readAll(pidFile).trimmed().toLongLong();
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

// The defaults describe a plain tool that reads "in" and writes "out". In parameterOrder, p stands
// for the parameters, i for the input and o for the output, so "pio" gives for example "--alpha
// in.cpp -o out.cpp".
struct Header {
    QString inputFileParameter;
    QString inputFileName = QStringLiteral("in");
    // The blank at the end separates option and file name. A text without one is joined to the
    // name, as "--input=" becomes "--input=in.c" in a row below.
    QString outputFileParameter = QStringLiteral("-o ");
    QString outputFileName = QStringLiteral("out");
    QString configFilename;
    QString useCfgFileParameter;
    QString parameterOrder = QStringLiteral("pio");
    QString cfgFileParameterEnding = QStringLiteral(" ");
};

// One run of a fake indenter as a plain task, whose header values and
// parameters a test sets.
struct Call {
    // With blanks set, program and temp directory both get paths that a careless split at blanks
    // would break. The member functions may be called in any order before a run, since the
    // parameter string is put together only when the run starts.
    explicit Call(bool blanks = false)
    {
        indentersDir = tree.indentersDir();
        task.tempDirPath = tree.tempDir();
        if (blanks) {
            indentersDir = tree.root() + QStringLiteral("/indenters with blanks");
            task.tempDirPath = tree.root() + QStringLiteral("/temp with blanks");
            QDir().mkpath(indentersDir);
            QDir().mkpath(task.tempDirPath);
        }
        // The fakes leave their logs and process ids here, beside the runs' own folders.
        qputenv("FAKE_STATE_DIR", QFile::encodeName(temp()));
    }

    // The path is absolute because a fake runs in the run's own folder; a relative one would make
    // it log there and lose the log with the folder.
    QString temp() { return QDir(task.tempDirPath).absolutePath(); }
    QString tempFile(const QString &name) { return temp() + QLatin1Char('/') + name; }
    // What is in the temp directory besides the fakes' own logs and process ids.
    QStringList tempEntries()
    {
        // Hidden and System also show dot files, pipes and broken links. A run folder left behind
        // appears here under its "run-" name, so an empty list proves that the run cleaned up.
        QStringList names = QDir(temp()).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        names.removeIf([](const QString &name) {
            return name == u"fake.log" || name.endsWith(QLatin1String(".pid"));
        });
        return names;
    }

    void setHeader(const Header &h)
    {
        task.call.inputFileParameter = h.inputFileParameter;
        task.call.inputFileName = h.inputFileName;
        task.call.outputFileParameter = h.outputFileParameter;
        task.call.outputFileName = h.outputFileName;
        task.call.configFilename = h.configFilename;
        task.call.useCfgFileParameter = h.useCfgFileParameter;
        task.call.parameterOrder = h.parameterOrder;
        // The ending is kept apart because it is no field of the call: it is applied to the
        // parameters when the task is built.
        parameterEnding = h.cfgFileParameterEnding;
    }
    // Each text stands as a checked boolean parameter would in the parameter
    // string: followed by the header's ending.
    void setParameters(const QStringList &texts) { parameters = texts; }
    // Copies a fake into the indenters directory and calls it as found there.
    QString useFake(const QString &fakeName, const QString &extraArguments = QString())
    {
        const QString path = indentersDir + QLatin1Char('/') + fakeName;
        writeAll(path, fake(fakeName));
        // A freshly written file is not executable, so the owner's execute right is added or the
        // start would fail.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        // The quotes keep a path with blanks together as one word. Extra arguments are appended as
        // they are, so they must begin with a blank.
        task.call.indenterCallString = QLatin1Char('"') + path + QLatin1Char('"') + extraArguments;
        return task.call.indenterCallString;
    }
    QString log() { return readAll(tempFile(QStringLiteral("fake.log"))); }

    // The run on the text as it stands, its line ends untouched.
    QString runAsSent(const QString &text, const QString &extension)
    {
        // The outcome is stored so that reports() can speak of this run. A further run replaces
        // it.
        outcome = FormatTasks::runAsSent(taskFor(text, extension));
        return outcome.text;
    }
    // The whole run, which settles the line ends for every output channel.
    QString run(const QString &text, const QString &extension)
    {
        outcome = FormatTasks::run(taskFor(text, extension));
        return outcome.text;
    }
    // The last run's report as the user would see it ("title: text"), if any.
    QStringList reports() const
    {
        // A formatted run has no report and a failed one has exactly one, so a test can count the
        // list as it counts a window's reports.
        if (outcome.formatted)
            return {};
        return { outcome.reportTitle + QStringLiteral(": ") + outcome.reportText };
    }

    TestTree tree;
    QString indentersDir;
    // A template for the runs. Tests may change it directly, for example its call string or
    // success codes; the runs themselves do not alter it.
    FormatTask task;
    QString parameterEnding;
    QStringList parameters;
    FormatOutcome outcome;

private:
    FormatTask taskFor(const QString &text, const QString &extension) const
    {
        // Works on a copy, so two runs of one Call do not pile up parameters. "--alpha" and
        // "--beta=2" with the ending " " give "--alpha --beta=2 "; the last blank stays and shows
        // up again in the reported command line.
        FormatTask run = task;
        for (const QString &parameter : parameters)
            run.call.parameterString += parameter + parameterEnding;
        run.text = text;
        run.extension = extension;
        return run;
    }
};

// A window over a tree whose one definition has the given header (none when
// empty), for what the window itself takes from a definition. A fake named
// by fakeProgram is the indenter's program "fake".
struct Window {
    explicit Window(const QByteArray &header = QByteArray(), const QString &fakeProgram = QString())
    {
        // The section name and the indenter's name are put before the text, so a header passed in
        // must consist of key lines that may follow them.
        if (!header.isEmpty()) {
            tree.addIndenterFile(
                QStringLiteral("vesk_fake.ini"), "[header]\nindenterName=Fake\n" + header);
        }
        if (!fakeProgram.isEmpty()) {
            tree.addIndenterFile(QStringLiteral("fake"), fake(fakeProgram), true);
            // The window's probe of the program logs beside the tree, not in its temp folder.
            qputenv("FAKE_STATE_DIR", QFile::encodeName(tree.root()));
        }
        // Definition and program have to be in the tree before this, since the handler takes them
        // up and probes the program while it is built.
        handler = std::make_unique<IndentHandler>(0);
        // Drops what was reported during construction, so a test sees only the reports of its own
        // steps.
        recorder.clear();
    }
    // Nothing is filtered here, unlike in Call: the fake's log goes to the tree's root, so any
    // entry counts as a leftover of a run.
    QStringList tempEntries() const
    {
        return QDir(tree.tempDir())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    // Members are destroyed in reverse order. The handler goes first, while the recorder and the
    // directories it was built on still exist; keep it last.
    TestTree tree;
    ReportRecorder recorder;
    std::unique_ptr<IndentHandler> handler;
};

// Holds a character of two and one of three bytes in UTF-8, so a wrong encoding on any channel
// changes the text and fails the comparison.
const QString source = QString::fromUtf8("int main() { return 0; } // \xc3\xa4 \xe2\x82\xac\n");

} // namespace

// Lets a Header be stored in a test data column. It has to stand at global scope and before the
// first such use.
Q_DECLARE_METATYPE(Header)

class tst_CallIndenter : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test row. A wait cursor left over from a run would otherwise pass unnoticed
    // into the next one.
    void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

    void escapeHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << QStringLiteral("a b\nc") << QStringLiteral("a b\nc");
        // Ampersands have to be replaced before the other characters. Done last, the "&" of a
        // freshly made "&lt;" would be escaped a second time.
        QTest::newRow("ampersand first") << QStringLiteral("&lt;") << QStringLiteral("&amp;lt;");
        QTest::newRow("markup") << QStringLiteral("<b>\"x\" 'y'</b>")
                                << QStringLiteral("&lt;b&gt;&quot;x&quot; &#39;y&#39;&lt;/b&gt;");
        QTest::newRow("circumflex and tilde")
            << QStringLiteral("^~") << QStringLiteral("&circ;&tilde;");
        QTest::newRow("euro and copyright")
            << QString::fromUtf8("\xe2\x82\xac\xc2\xa9") << QStringLiteral("&euro;&copy;");
        QTest::newRow("other non-ASCII stays")
            << QString::fromUtf8("\xc3\xa4\xc2\xae") << QString::fromUtf8("\xc3\xa4\xc2\xae");
    }
    void escapeHtml()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(IndentHandler::escapeHtml(text), escaped);
    }

    void reportedOutcome_data()
    {
        QTest::addColumn<bool>("formatted");
        QTest::newRow("failed run") << false;
        QTest::newRow("formatted") << true;
    }
    // The window reports a failed run after taking the run's wait cursor away;
    // a success leaves the cursor to the caller.
    void reportedOutcome()
    {
        QFETCH(bool, formatted);
        Window w;
        FormatOutcome outcome;
        outcome.formatted = formatted;
        outcome.text = QStringLiteral("the text");
        if (!formatted) {
            outcome.reportTitle = QStringLiteral("Indenter returned error");
            outcome.reportText = QStringLiteral("<b>why</b>");
        }
        // Plays the caller that set the wait cursor before the run.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Override cursors are stacked, so the loop removes them all. The guard also acts when a
        // comparison fails and returns early, which keeps the cursor out of the next row.
        const auto restoreCursor = qScopeGuard([] {
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
        });
        QCOMPARE(w.handler->reportedOutcome(outcome), outcome.text);
        // The cursor must still be there after a success and be gone after a failure, so that the
        // report does not appear under a wait cursor.
        QCOMPARE(QApplication::overrideCursor() != nullptr, formatted);
        QCOMPARE(w.recorder.reports(),
            formatted ? QStringList()
                      : QStringList { QStringLiteral("Indenter returned error: <b>why</b>") });
    }

    void calls_data()
    {
        QTest::addColumn<Header>("header");
        QTest::addColumn<QStringList>("parameters");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("arguments"); // files by their names in the run's folder
        QTest::addColumn<QString>("standardInput"); // "-" for none
        QTest::addColumn<QString>("optionsFile"); // what the file named by --options= held
        QTest::addColumn<QString>("configInWorkingDirectory");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("reports");

        // The logging fake puts this prefix before the text it read, so the result shows both that
        // the tool ran and that the text reached it whole.
        const QString formatted = QStringLiteral("formatted:") + source;
        const QStringList parameters { QStringLiteral("--alpha"), QStringLiteral("--beta=2") };

        QTest::newRow("example: file in, file out, options on the line")
            << Header {} << parameters << QStringLiteral("cpp")
            << QStringList { QStringLiteral("--alpha"), QStringLiteral("--beta=2"),
                   QStringLiteral("in.cpp"), QStringLiteral("-o"), QStringLiteral("out.cpp") }
            << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << formatted
            << QStringList();
        {
            // With a configuration file named, the parameters go into it, one per line because of
            // the ending "\n", and the command line carries only the option naming the file. The
            // file lies in the working folder, so both logged copies must agree.
            Header h;
            h.configFilename = QStringLiteral("fmt.cfg");
            h.useCfgFileParameter = QStringLiteral("--options=");
            h.inputFileParameter = QStringLiteral("stdin");
            h.outputFileParameter = QStringLiteral("stdout");
            h.parameterOrder = QStringLiteral("ipo");
            h.cfgFileParameterEnding = QStringLiteral("\n");
            QTest::newRow("example: standard input and output, configuration file")
                << h << parameters << QStringLiteral("cpp")
                << QStringList { QStringLiteral("--options=./fmt.cfg") } << source
                << QStringLiteral("--alpha\n--beta=2\n") << QStringLiteral("--alpha\n--beta=2\n")
                << formatted << QStringList();
        }
        {
            // "none" keeps the configuration file off the command line, but it is still written to
            // the working folder. The output name equals the input name, so the result is read
            // from the file the tool rewrote.
            Header h;
            h.configFilename = QStringLiteral("fmt.cfg");
            h.useCfgFileParameter = QStringLiteral("none");
            h.outputFileParameter = QStringLiteral("none");
            h.outputFileName = QStringLiteral("in");
            h.cfgFileParameterEnding = QStringLiteral("\n");
            QTest::newRow("example: rewritten in place, configuration in the working directory")
                << h << parameters << QStringLiteral("cpp")
                << QStringList { QStringLiteral("in.cpp") } << QStringLiteral("-")
                << QStringLiteral("-") << QStringLiteral("--alpha\n--beta=2\n") << formatted
                << QStringList();
        }
        // The order string places the three groups. With "--alpha", "ipo" gives "in.c --alpha -o
        // out.c" and "poi" gives "--alpha -o out.c in.c". An empty order falls back to input,
        // output, parameters.
        for (const auto &[order, arguments] :
            { std::pair { QStringLiteral("ipo"),
                  QStringList { QStringLiteral("in.c"), QStringLiteral("--alpha"),
                      QStringLiteral("-o"), QStringLiteral("out.c") } },
                std::pair { QStringLiteral("poi"),
                    QStringList { QStringLiteral("--alpha"), QStringLiteral("-o"),
                        QStringLiteral("out.c"), QStringLiteral("in.c") } },
                std::pair { QString(),
                    QStringList { QStringLiteral("in.c"), QStringLiteral("-o"),
                        QStringLiteral("out.c"), QStringLiteral("--alpha") } } }) {
            Header h;
            h.parameterOrder = order;
            QTest::newRow(qPrintable(QStringLiteral("order \"%1\"").arg(order)))
                << h << QStringList { QStringLiteral("--alpha") } << QStringLiteral("c")
                << arguments << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-")
                << formatted << QStringList();
        }
        // Without an extension the file names carry no dot at all: "in" and "out", not "in." and
        // "out.".
        QTest::newRow("empty extension")
            << Header {} << QStringList() << QString()
            << QStringList { QStringLiteral("in"), QStringLiteral("-o"), QStringLiteral("out") }
            << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << formatted
            << QStringList();
        {
            Header h;
            // The blanks around the sign do not matter: the text arrives on standard input and no
            // file name appears among the arguments.
            h.inputFileParameter = QStringLiteral(" < ");
            QTest::newRow("less-than with blanks redirects standard input")
                << h << QStringList() << QStringLiteral("c")
                << QStringList { QStringLiteral("-o"), QStringLiteral("out.c") } << source
                << QStringLiteral("-") << QStringLiteral("-") << formatted << QStringList();
        }
        {
            Header h;
            // Only the exact word selects the channel. With a blank in front it is ordinary option
            // text and is joined to the file name, "stdin" + "in.c" = "stdinin.c". No input
            // reaches the fake that way, so just its prefix comes back.
            h.inputFileParameter = QStringLiteral(" stdin");
            QTest::newRow("stdin after a blank is an option text")
                << h << QStringList() << QStringLiteral("c")
                << QStringList { QStringLiteral("stdinin.c"), QStringLiteral("-o"),
                       QStringLiteral("out.c") }
                << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-")
                << QStringLiteral("formatted:") << QStringList();
        }
        {
            Header h;
            // An option text without a trailing blank forms one argument with the name. The
            // expected result is the bare prefix because the fake gets no input it recognises; the
            // row is about where the output is read.
            h.inputFileParameter = QStringLiteral("--input=");
            h.outputFileParameter = QStringLiteral("stdout");
            QTest::newRow("stdout channel")
                << h << QStringList { QStringLiteral("--stdout") } << QStringLiteral("c")
                << QStringList { QStringLiteral("--stdout"), QStringLiteral("--input=in.c") }
                << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-")
                << QStringLiteral("formatted:") << QStringList();
        }
        {
            Header h;
            // The option alone has no effect: with no configuration file name there is nothing to
            // refer to, and the parameters stay on the command line.
            h.useCfgFileParameter = QStringLiteral("--options=");
            QTest::newRow("no configuration file: options on the line despite the option")
                << h << QStringList { QStringLiteral("--alpha") } << QStringLiteral("c")
                << QStringList { QStringLiteral("--alpha"), QStringLiteral("in.c"),
                       QStringLiteral("-o"), QStringLiteral("out.c") }
                << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << formatted
                << QStringList();
        }
        {
            Header h;
            // The tool is not told about "out.c", yet that file is still where the result is
            // looked for. Nobody writes it, so the text stays and the missing output is reported.
            h.outputFileParameter = QStringLiteral("none");
            QTest::newRow("none still reads the output file")
                << h << QStringList() << QStringLiteral("c")
                << QStringList { QStringLiteral("in.c") } << QStringLiteral("-")
                << QStringLiteral("-") << QStringLiteral("-") << source
                << QStringList { QStringLiteral("Indenter output missing") };
        }
    }
    void calls()
    {
        QFETCH(Header, header);
        QFETCH(QStringList, parameters);
        QFETCH(QString, extension);
        QFETCH(QStringList, arguments);
        QFETCH(QString, standardInput);
        QFETCH(QString, optionsFile);
        QFETCH(QString, configInWorkingDirectory);
        QFETCH(QString, result);
        QFETCH(QStringList, reports);

        Call call;
        call.setHeader(header);
        call.setParameters(parameters);
        call.useFake(QStringLiteral("logging-indenter.sh"));
        QCOMPARE(call.runAsSent(source, extension), result);

        // The log can be read after the run because it lies in the state directory, beside the
        // run's folder and not in it.
        const QString log = call.log();
        QCOMPARE(loggedArguments(log), arguments);
        // The run's own folder is the working folder, and goes with the run.
        QVERIFY2(log.contains(QStringLiteral("\ncwd:") + call.temp() + QStringLiteral("/run-")),
            qPrintable(log));
        QCOMPARE(logSection(log, QStringLiteral("stdin")), standardInput);
        QCOMPARE(logSection(log, QStringLiteral("options")), optionsFile);
        QCOMPARE(logSection(log, QStringLiteral("cwd-cfg")), configInWorkingDirectory);

        // The logging indenter always writes to standard error; with exit code 0 that is no report.
        QStringList titles;
        // Compares titles only: the part before the first ": " is taken, since the wording of the
        // text has tests of its own.
        for (const QString &report : call.reports())
            titles.append(report.section(QStringLiteral(": "), 0, 0));
        QCOMPARE(titles, reports);

        QCOMPARE(call.tempEntries(), QStringList());
    }

    // Files beside the runs' folders are no run's: neither taken nor removed.
    void earlierOutputFileLeftAlone()
    {
        Call call;
        Header h;
        h.outputFileParameter = QStringLiteral("stdout");
        h.inputFileParameter = QStringLiteral("<");
        call.setHeader(h);
        call.useFake(QStringLiteral("logging-indenter.sh"));
        // Has the name the run would use for its output with this extension. A run that worked in
        // the shared temp directory would overwrite or delete it.
        writeAll(call.tempFile(QStringLiteral("out.cpp")), "stale");
        QCOMPARE(
            call.runAsSent(source, QStringLiteral("cpp")), QStringLiteral("formatted:") + source);
        QCOMPARE(readAll(call.tempFile(QStringLiteral("out.cpp"))), QStringLiteral("stale"));
    }

    // The whole run, which settles the line ends for every output channel.
    void lineEnds_data()
    {
        QTest::addColumn<Header>("header");
        QTest::addColumn<QString>("tool"); // empty for the logging indenter
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("result");

        const QString lf = QStringLiteral("int main()\n{\n") + source + QStringLiteral("}\n");
        const QString crlf = QString(lf).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        // A document with both kinds of line ends. Its expected result is the same mixture, so
        // settling the ends must not make the whole text uniform.
        const QString mixed = crlf + lf;
        const QString formatted = QStringLiteral("formatted:");
        Header standardOutput;
        standardOutput.inputFileParameter = QStringLiteral("<");
        standardOutput.outputFileParameter = QStringLiteral("stdout");
        Header inPlace;
        inPlace.outputFileParameter = QStringLiteral("none");
        inPlace.outputFileName = QStringLiteral("in");

        QTest::newRow("CRLF document, output file")
            << Header {} << QString() << crlf << formatted + crlf;
        QTest::newRow("CRLF document, standard output")
            << standardOutput << QString() << crlf << formatted + crlf;
        QTest::newRow("CRLF document, rewritten in place")
            << inPlace << QString() << crlf << formatted + crlf;
        QTest::newRow("mixed document, output file")
            << Header {} << QString() << mixed << formatted + mixed;
        // The tool strips the carriage returns from its output, and the result must have them
        // again because the document had them.
        QTest::newRow("CRLF document, tool writes LF")
            << standardOutput << QStringLiteral("sed s/\\r$//") << crlf << crlf;
        // Linux tools count a carriage return as a character of the line.
        QTest::newRow("CRLF document reaches the tool with line feeds")
            << standardOutput << QStringLiteral("sed s/\\r/CR/") << crlf << crlf;
        // The reverse direction: the tool adds a carriage return to each line, and none may reach
        // a document that has only line feeds.
        QTest::newRow("LF document, tool writes CRLF to standard output")
            << standardOutput << QStringLiteral("sed s/$/\\r/") << lf << lf;
        QTest::newRow("LF document, tool rewrites in place with CRLF")
            << inPlace << QStringLiteral("sed -i s/$/\\r/") << lf << lf;
    }
    void lineEnds()
    {
        QFETCH(Header, header);
        QFETCH(QString, tool);
        QFETCH(QString, document);
        QFETCH(QString, result);

        Call call;
        call.setHeader(header);
        // A non-empty tool is used as the call string directly, without quotes, so its first word
        // is looked up as a program and the rest are its arguments.
        if (tool.isEmpty())
            call.useFake(QStringLiteral("logging-indenter.sh"));
        else
            call.task.call.indenterCallString = tool;
        QCOMPARE(call.run(document, QStringLiteral("c")), result);
        QCOMPARE(call.reports(), QStringList());
    }

    void pathsWithBlanks()
    {
        Call call(true);
        Header h;
        h.configFilename = QStringLiteral("fmt.cfg");
        h.useCfgFileParameter = QStringLiteral("--options=");
        h.cfgFileParameterEnding = QStringLiteral("\n");
        call.setHeader(h);
        call.setParameters({ QStringLiteral("--alpha") });
        call.useFake(QStringLiteral("logging-indenter.sh"));
        // Makes sure the test still tests something: without a blank in the path the checks below
        // would pass for the wrong reason.
        QVERIFY(call.temp().contains(QLatin1Char(' ')));

        QCOMPARE(
            call.runAsSent(source, QStringLiteral("cpp")), QStringLiteral("formatted:") + source);
        const QString log = call.log();
        // The arguments are names relative to the working folder, so the blanks of the temp path
        // never reach the tool's command line.
        QCOMPARE(loggedArguments(log),
            QStringList({ QStringLiteral("--options=./fmt.cfg"), QStringLiteral("in.cpp"),
                QStringLiteral("-o"), QStringLiteral("out.cpp") }));
        QCOMPARE(logSection(log, QStringLiteral("options")), QStringLiteral("--alpha\n"));
        QVERIFY(call.reports().isEmpty());
    }

    void exitCodeReports_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("outputFileParameter");
        QTest::addColumn<QList<int>>("successExitCodes");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("titles");
        const QList<int> zero { 0 };
        // A failed run's output may lack part of its configuration: no result.
        QTest::newRow("output file written: not taken")
            << QStringLiteral(" --write") << QStringLiteral("-o ") << zero << source
            << QStringList { QStringLiteral("Indenter returned error") };
        QTest::newRow("no output file: text unchanged")
            << QString() << QStringLiteral("-o ") << zero << source
            << QStringList { QStringLiteral("Indenter returned error") };
        QTest::newRow("standard output: not taken")
            << QString() << QStringLiteral("stdout") << zero << source
            << QStringList { QStringLiteral("Indenter returned error") };
        // As phpcbf, which exits with 1 when it fixed something.
        QTest::newRow("a code the definition counts as success: taken")
            << QStringLiteral(" --write") << QStringLiteral("-o ") << QList<int> { 0, 3 }
            << QStringLiteral("result despite warnings") << QStringList();
        // The list replaces the usual meaning of success and need not contain 0: here 3 alone
        // counts, and the tool's output is taken.
        QTest::newRow("standard output with a success code: taken")
            << QString() << QStringLiteral("stdout") << QList<int> { 3 }
            << QStringLiteral("exit3 says <hello> & \"bye\"") << QStringList();
    }
    void exitCodeReports()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, outputFileParameter);
        QFETCH(QList<int>, successExitCodes);
        QFETCH(QString, result);
        QFETCH(QStringList, titles);

        Call call;
        Header h;
        h.outputFileParameter = outputFileParameter;
        call.setHeader(h);
        call.task.successExitCodes = successExitCodes;
        // Holds characters that mean something in HTML, so the report below proves that the
        // command line is escaped.
        call.setParameters({ QStringLiteral("--x=<a&b>") });
        const QString callString = call.useFake(QStringLiteral("exit3.sh"), arguments);

        QCOMPARE(call.runAsSent(source, QStringLiteral("c")), result);

        const QStringList reports = call.reports();
        QCOMPARE(reports.size(), titles.size());
        // A run that counts as a success has no report, so there is no text to compare.
        if (titles.isEmpty())
            return;
        for (qsizetype i = 0; i < reports.size(); ++i)
            QVERIFY2(reports.at(i).startsWith(titles.at(i) + QStringLiteral(": ")),
                qPrintable(reports.at(i)));

        // Two blanks stand before "in.c": one is the parameter's own ending, the other separates
        // the groups. With standard output as the channel no output option follows.
        const QString commandLine = callString + QStringLiteral(" --x=<a&b>  in.c")
            + (outputFileParameter == u"stdout" ? QString() : QStringLiteral(" -o out.c"));
        // The tool's line feeds appear as <br> and its special characters as entities, while the
        // report's own markup stays. The run's output is shown here although it was not taken as
        // the result.
        QCOMPARE(reports.first(),
            QStringLiteral("Indenter returned error: <b>Indenter returned with exit code:</b> 3<br>"
                           "<b>Indent console output was:</b> <br>"
                           "(STDOUT):exit3 says &lt;hello&gt; &amp; &quot;bye&quot;<br>"
                           "(STDERR):exit3 complains<br>about two lines<br>"
                           "<br><b>Callstring was:</b> ")
                + IndentHandler::escapeHtml(commandLine) + QStringLiteral("</html></body>"));
        QVERIFY(reports.first().contains(QStringLiteral("--x=&lt;a&amp;b&gt;")));
        QVERIFY(!QFile::exists(call.tempFile(QStringLiteral("in.c"))));
    }

    void noIndenterExecutable()
    {
        Window w("indenterFileName=missing-tool\ninstallHint=Missing Tool Project\n"
                 "inputFileName=in\noutputFileName=out\noutputFileParameter=\"-o \"\n");
        // An empty call string is how the handler records that the search found no program. The
        // run then stops with a report instead of trying to start something.
        QVERIFY(w.handler->commandLineValues().indenterCallString.isEmpty());
        QCOMPARE(w.handler->runIndenter(source, QStringLiteral("cpp")), source);
        const QStringList reports = w.recorder.reports();
        QCOMPARE(reports.size(), 1);
        const QString sentence
            = QStringLiteral("No indenter executable: There exists no indenter executable "
                             "with the name \"missing-tool\" in the directory \"%1\" nor "
                             "in the global environment.<br><br>")
                  .arg(w.tree.indentersDir());
        // Only the beginning is compared as a whole, because the folders listed after it depend on
        // the machine's PATH.
        QVERIFY2(reports.first().startsWith(sentence), qPrintable(reports.first()));
        // The names searched, the folders and where the program comes from.
        QVERIFY(reports.first().contains(QStringLiteral("missing-tool.exe")));
        QVERIFY(reports.first().contains(QStringLiteral("<br>In the folders of PATH:<br>&nbsp;")));
        QVERIFY(reports.first().contains(QStringLiteral("comes from: Missing Tool Project.")));
        QCOMPARE(w.tempEntries(), QStringList());
    }

    void faultyDefinition_data()
    {
        QTest::addColumn<QString>("emptyKey");
        QTest::newRow("inputFileName") << QStringLiteral("inputFileName");
        QTest::newRow("indenterFileName") << QStringLiteral("indenterFileName");
    }
    void faultyDefinition()
    {
        QFETCH(QString, emptyKey);
        QByteArray header = "inputFileName=in\noutputFileName=out\noutputFileParameter=\"-o \"\n";
        // For inputFileName the key now stands twice in the section, and the later, empty line has
        // to win for the row to test anything.
        header += emptyKey.toLatin1() + "=\n";
        if (emptyKey != u"indenterFileName")
            header += "indenterFileName=fake\n";
        Window w(header, QStringLiteral("logging-indenter.sh"));
        // The indenter could be called, were it not for the empty key.
        QCOMPARE(w.handler->commandLineValues().indenterCallString.isEmpty(),
            emptyKey == u"indenterFileName");
        // The probe during construction logged to the tree's root. Pointing the fake at the temp
        // directory now separates the two: a log found there could only come from a real call.
        qputenv("FAKE_STATE_DIR", QFile::encodeName(w.tree.tempDir()));
        // Also demands the message: the test fails if the warning is not printed.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(emptyKey + QStringLiteral(" is empty")));

        QCOMPARE(w.handler->runIndenter(source, QStringLiteral("cpp")), source);
        QCOMPARE(w.recorder.reports(),
            QStringList {
                QStringLiteral("Faulty indenter definition: <html><body>The definition of "
                               "the current indenter sets no <b>%1</b>, so the indenter "
                               "cannot be called. Your text was left unchanged.</body></html>")
                    .arg(emptyKey) });
        QVERIFY(!QFile::exists(w.tree.tempDir() + QStringLiteral("/fake.log")));
    }

    void startFailure()
    {
        Call call;
        call.setHeader(Header {});
        // The quotes make the path one word despite its blank. The directory exists but the
        // program does not, so the start itself fails.
        call.task.call.indenterCallString
            = QStringLiteral("\"%1/not there\"").arg(call.indentersDir);
        QCOMPARE(call.runAsSent(source, QStringLiteral("cpp")), source);

        const QStringList reports = call.reports();
        QCOMPARE(reports.size(), 1);
        const QString prefix
            = QStringLiteral("Error calling Indenter: <html><body><b>Returned error message:</b> ");
        QVERIFY2(reports.first().startsWith(prefix), qPrintable(reports.first()));
        // With no parameters the string between the two separating blanks is empty, which leaves
        // both blanks in the command line.
        const QString commandLine
            = call.task.call.indenterCallString + QStringLiteral("  in.cpp -o out.cpp");
        const QString rest = QStringLiteral(
            "<br><b>Reason could be:</b> The process failed to start. Either the invoked program "
            "is "
            "missing, or you may have insufficient permissions to invoke the program.<br>"
            "<br><b>Callstring was:</b> %1<br><br><b>Indenter output was:</b><pre><br>(none)<br>"
            "</pre></html></body>")
                                 .arg(IndentHandler::escapeHtml(commandLine));
        // The report is checked from both ends, because the error message in the middle comes from
        // the system and may differ. The size check below shows that something does stand there.
        QVERIFY2(reports.first().endsWith(rest), qPrintable(reports.first()));
        // The description of the process facility sits between the two.
        QVERIFY(reports.first().size() > prefix.size() + rest.size());
        // The run's folder must go even if no process ever ran in it.
        QCOMPARE(call.tempEntries(), QStringList());
    }

    void crash()
    {
        Call call;
        call.setHeader(Header {});
        call.useFake(QStringLiteral("crasher.sh"));
        QCOMPARE(call.runAsSent(source, QStringLiteral("cpp")), source);
        const QStringList reports = call.reports();
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().startsWith(QStringLiteral("Error calling Indenter: <html><body>")),
            qPrintable(reports.first()));
        // What the tool printed before it crashed is shown to the user in the report, but the text
        // is the original one.
        QVERIFY(reports.first().contains(
            QStringLiteral("<br>The process crashed some time after starting successfully.<br>")));
        QVERIFY(reports.first().contains(
            QStringLiteral("<pre><br>(STDOUT):partial output<br></pre></html></body>")));
    }

    void writesNothing()
    {
        Call call;
        call.setHeader(Header {});
        call.useFake(QStringLiteral("silent.sh"));
        QCOMPARE(call.runAsSent(source, QStringLiteral("cpp")), source);
        const QStringList reports = call.reports();
        QCOMPARE(reports.size(), 1);
        // The fake ends without creating its output file. That is told apart from an empty file,
        // which has another title, and the report names the file that was expected.
        QVERIFY2(reports.first().startsWith(QStringLiteral("Indenter output missing: ")),
            qPrintable(reports.first()));
        QVERIFY(reports.first().contains(QStringLiteral("\"out.cpp\"")));
    }

    void emptyAnswers_data()
    {
        QTest::addColumn<QString>("outputFileParameter");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QStringList>("titles");
        const QStringList noText { QStringLiteral("Indenter returned no text") };
        QTest::newRow("nothing on standard output")
            << QStringLiteral("stdout") << source << source << noText;
        QTest::newRow("empty output file") << QStringLiteral("-o ") << source << source << noText;
        // An empty answer is refused only if the document had something to lose. For a text of
        // blanks, tabs and line feeds it is a valid result and gives no report.
        QTest::newRow("blank text may come back empty")
            << QStringLiteral("stdout") << QStringLiteral(" \n\t\n") << QString() << QStringList();
    }
    void emptyAnswers()
    {
        QFETCH(QString, outputFileParameter);
        QFETCH(QString, document);
        QFETCH(QString, result);
        QFETCH(QStringList, titles);

        Call call;
        Header h;
        h.outputFileParameter = outputFileParameter;
        call.setHeader(h);
        // "true" prints nothing and succeeds. The shell command creates an empty "out.c" in the
        // run's working folder; its quotes must survive the splitting, since sh expects the whole
        // command as one argument.
        call.task.call.indenterCallString = outputFileParameter == u"stdout"
            ? QStringLiteral("true")
            : QStringLiteral("sh -c \": >out.c\"");
        QCOMPARE(call.runAsSent(document, QStringLiteral("c")), result);
        QStringList reported;
        for (const QString &report : call.reports())
            reported.append(report.section(QStringLiteral(": "), 0, 0));
        QCOMPARE(reported, titles);
    }

    // With an empty extension, "stdout" and no output file name, the output path
    // is the temp directory itself, which must outlive the run.
    void tempDirectoryNeverRemoved()
    {
        Call call;
        Header h;
        h.outputFileParameter = QStringLiteral("stdout");
        h.outputFileName = QString();
        call.setHeader(h);
        // The option starts with a blank because it is appended to the quoted path. It makes the
        // fake print its result, as no output name is given.
        call.useFake(QStringLiteral("logging-indenter.sh"), QStringLiteral(" --stdout"));
        const QString neighbour = call.tempFile(QStringLiteral("someone-elses.txt"));
        writeAll(neighbour, "keep");
        // The second run would fail if the first had removed or damaged the temp directory.
        for (int run = 0; run < 2; ++run)
            QCOMPARE(call.runAsSent(source, QString()), QStringLiteral("formatted:") + source);
        QVERIFY(QFileInfo(call.temp()).isDir());
        QCOMPARE(readAll(neighbour), QStringLiteral("keep"));
        QCOMPARE(call.reports(), QStringList());
    }

    void childLeftBehindDoesNotHold()
    {
        Call call;
        Header h;
        h.outputFileParameter = QStringLiteral("stdout");
        call.setHeader(h);
        call.useFake(QStringLiteral("background-child.sh"));
        const QString result = call.runAsSent(source, QStringLiteral("cpp"));
        // The child is ended before the first comparison, because a failing one returns at once
        // and would leave the process running.
        killLeftOver(call.tempFile(QStringLiteral("background.pid")));
        // The parent's output has to be taken although its child still holds the pipe open;
        // waiting for the pipe to close would wait for the child.
        QCOMPARE(result, QStringLiteral("formatted by a parent"));
        QVERIFY(call.reports().isEmpty());
    }

    void floods_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::newRow("standard output") << QStringLiteral("stdout");
        QTest::newRow("standard error") << QStringLiteral("stderr");
        QTest::newRow("output file") << QStringLiteral("file");
    }
    void floods()
    {
        QFETCH(QString, channel);
        Call call;
        Header h;
        // Only the "file" row reads an output file. The other two use standard output as the
        // channel and differ in which stream the fake floods.
        h.outputFileParameter
            = channel == u"file" ? QStringLiteral("-o ") : QStringLiteral("stdout");
        call.setHeader(h);
        call.useFake(QStringLiteral("flood.sh"), QLatin1Char(' ') + channel);
        QCOMPARE(call.runAsSent(source, QStringLiteral("cpp")), source);
        const QStringList reports = call.reports();
        QCOMPARE(reports.size(), 1);
        // The message is cut to 200 characters, since a failed check could otherwise print the
        // flood itself into the test log.
        QVERIFY2(reports.first().startsWith(QStringLiteral("Indenter output too large: ")),
            qPrintable(reports.first().left(200)));
        QVERIFY(!QFile::exists(call.tempFile(QStringLiteral("out.cpp"))));
    }

    void realIndenters_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("expected");
        QTest::newRow("GNU indent, profile found in the working directory")
            << QStringLiteral("vesk_indent-profile.ini") << QStringLiteral("/usr/bin/indent")
            << QStringLiteral("sample.indent-kr-i4.c");
        QTest::newRow("Artistic Style, options on the command line")
            << QStringLiteral("vesk_astyle-command-line.ini") << QStringLiteral("/usr/bin/astyle")
            << QStringLiteral("sample.astyle-allman-s2.c");
    }
    void realIndenters()
    {
        QFETCH(QString, definition);
        QFETCH(QString, program);
        QFETCH(QString, expected);
        if (!QFile::exists(program))
            QSKIP("the indenter is not installed");
        // GNU indent would prefer a profile named by the environment.
        const QByteArray profile = qgetenv("INDENT_PROFILE");
        qunsetenv("INDENT_PROFILE");
        // Puts the variable back even if a comparison fails. A null value means it was not set
        // before, so it stays unset then instead of becoming empty.
        const auto restoreProfile = qScopeGuard([&] {
            if (!profile.isNull())
                qputenv("INDENT_PROFILE", profile);
        });

        const QString data = QStringLiteral(QUENFOLD_TEST_DATA_DIR "/callindenter/");
        // The window starts without a definition; it is read from the test data next, and only
        // then can the program be searched for.
        Window w;
        w.handler->readIndentIniFile(data + definition);
        w.handler->resolveIndenterExecutable();
        // A program found in the global environment is called by its plain name, not by its full
        // path.
        QCOMPARE(w.handler->commandLineValues().indenterCallString, QFileInfo(program).fileName());

        QCOMPARE(
            w.handler->runIndenter(readAll(data + QStringLiteral("sample.c")), QStringLiteral("c")),
            readAll(data + expected));
        QCOMPARE(w.recorder.reports(), QStringList());
        // Only a definition with a configuration file gets here. Its options are joined with line
        // feeds, ready to be written as the profile that GNU indent finds in the working
        // directory.
        if (!w.handler->commandLineValues().configFilename.isEmpty())
            QCOMPARE(w.handler->composeParameterString(), QStringLiteral("-kr\n-nut\n-i4\n"));
        QCOMPARE(w.tempEntries(), QStringList());
    }

    void includedConfiguration_data()
    {
        QTest::addColumn<QByteArray>("includeLine");
        QTest::newRow("quoted name") << QByteArray("include \"base.cfg\"\n");
        QTest::newRow("bare name") << QByteArray("include base.cfg\n");
        QTest::newRow("with a separator") << QByteArray("include = base.cfg # shared\n");
    }
    // A user's configuration that includes a file beside it keeps it when the
    // configuration is handed to the tool from the run's own folder.
    void includedConfiguration()
    {
        QFETCH(QByteArray, includeLine);
        if (QStandardPaths::findExecutable(QStringLiteral("uncrustify")).isEmpty())
            QSKIP("uncrustify is not installed");
        Window w;
        w.handler->readIndentIniFile(
            QStringLiteral(QUENFOLD_SOURCE_DIR "/data/indenters/vesk_uncrustify.ini"));
        QVERIFY(w.handler->resolveIndenterExecutable());
        // The configuration lies outside the temp directory, as a user's project would. Its
        // include names a neighbour that is not in the run's folder, so the relative name must be
        // made to work from there.
        const QString project = w.tree.root() + QStringLiteral("/project");
        QVERIFY(QDir().mkpath(project));
        writeAll(project + QStringLiteral("/base.cfg"), "indent_columns = 7\n");
        writeAll(project + QStringLiteral("/uncrustify.cfg"), includeLine);
        QVERIFY(w.handler->applyConfigFile(project + QStringLiteral("/uncrustify.cfg")));
        // Applying the file may report something of its own; from here on only the run's reports
        // count.
        w.recorder.clear();

        const QString formatted = w.handler->runIndenter(
            QStringLiteral("int f()\n{\nreturn 0;\n}\n"), QStringLiteral("c"));
        QCOMPARE(w.recorder.reports(), QStringList());
        // The seven blanks come from indent_columns = 7 in the included file, so this indentation
        // shows that the include was really read.
        QCOMPARE(formatted, QStringLiteral("int f()\n{\n       return 0;\n}\n"));
    }

    // A missing include makes uncrustify exit with 1 after formatting without it.
    void missingIncludeKeepsTheText()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("uncrustify")).isEmpty())
            QSKIP("uncrustify is not installed");
        Window w;
        w.handler->readIndentIniFile(
            QStringLiteral(QUENFOLD_SOURCE_DIR "/data/indenters/vesk_uncrustify.ini"));
        QVERIFY(w.handler->resolveIndenterExecutable());
        const QString project = w.tree.root() + QStringLiteral("/project");
        QVERIFY(QDir().mkpath(project));
        // The included file is never created, so the tool complains and ends with an error code.
        writeAll(project + QStringLiteral("/uncrustify.cfg"), "include \"gone.cfg\"\n");
        QVERIFY(w.handler->applyConfigFile(project + QStringLiteral("/uncrustify.cfg")));
        w.recorder.clear();

        const QString text = QStringLiteral("int f()\n{\nreturn 0;\n}\n");
        // The output formatted without the missing part is not used: the failing exit code alone
        // decides, and the original text comes back.
        QCOMPARE(w.handler->runIndenter(text, QStringLiteral("c")), text);
        const QStringList reports = w.recorder.reports();
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().startsWith(QStringLiteral("Indenter returned error: ")),
            qPrintable(reports.first()));
    }

    void timeLimitOfTheDefinitionOrThePlugin_data()
    {
        QTest::addColumn<QByteArray>("headerKey");
        QTest::addColumn<QString>("origin");
        QTest::newRow("the definition's own")
            << QByteArray("timeoutSeconds=1\n")
            << QStringLiteral("is set by the key <b>timeoutSeconds</b> of the indenter's "
                              "definition \"%1/vesk_fake.ini\"");
        // Without the key in the definition the default set by the test applies, and the report
        // must name that default's origin instead of the definition file.
        QTest::newRow("the plugin's default")
            << QByteArray() << QStringLiteral("is set by the plugin's own key");
    }
    // A slow tool gets its own limit; the report says where to raise it.
    void timeLimitOfTheDefinitionOrThePlugin()
    {
        QFETCH(QByteArray, headerKey);
        QFETCH(QString, origin);
        IndentHandler::setDefaultTimeLimit(1, QStringLiteral("the plugin's own key"));
        // The default is shared by all handlers in the process. Resetting it to 10 seconds with no
        // named origin matters for the next test, which expects that limit and that wording.
        const auto restoreDefault
            = qScopeGuard([] { IndentHandler::setDefaultTimeLimit(10, QString()); });
        Window w("indenterFileName=fake\n" + headerKey
            + "inputFileName=in\noutputFileParameter=stdout\noutputFileName=out\n"
              "parameterOrder=pio\ncategories=General\n");
        // Called as found, without the probe of a search (which would wait for the sleeper).
        const QString sleeper = w.tree.addIndenterFile(
            QStringLiteral("sleeper.sh"), fake(QStringLiteral("sleeper.sh")), true);
        // Sets the quoted path directly as the handler's call string, so the time limit is tested
        // on the run alone.
        IndentHandlerTestAccess(*w.handler).indenterCallString()
            = QLatin1Char('"') + sleeper + QLatin1Char('"');
        // Set after the window is built, so the sleeper leaves its child's process id where the
        // next step looks for it.
        qputenv("FAKE_STATE_DIR", QFile::encodeName(w.tree.tempDir()));
        QCOMPARE(w.handler->runIndenter(source, QStringLiteral("cpp")), source);
        // Comes before the comparisons of the reports, so a failure there does not leave the
        // sleeper's child running.
        killLeftOver(w.tree.tempDir() + QStringLiteral("/sleeper-child.pid"));
        const QStringList reports = w.recorder.reports();
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().contains(
                     QStringLiteral("The limit of 1 seconds ") + origin.arg(w.tree.indentersDir())),
            qPrintable(reports.first()));
    }

    // The one case that needs the real 10-second limit.
    void runPastTheLimit()
    {
        Call call;
        call.setHeader(Header {});
        call.useFake(QStringLiteral("sleeper.sh"));
        QElapsedTimer clock;
        clock.start();
        const QString result = call.runAsSent(source, QStringLiteral("cpp"));
        // Taken before the cleanup and the comparisons, so the time covers the run and nothing
        // else.
        const qint64 milliseconds = clock.elapsed();
        // Bounds around the 10 seconds, wide enough for a loaded machine.
        QVERIFY2(milliseconds >= 9500 && milliseconds < 15000,
            qPrintable(QStringLiteral("%1 ms").arg(milliseconds)));
        // Aborting the tool need not end the child it started, so the test ends that one itself.
        killLeftOver(call.tempFile(QStringLiteral("sleeper-child.pid")));
        QCOMPARE(result, source);
        const QStringList reports = call.reports();
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().startsWith(QStringLiteral(
                     "Error calling Indenter: <html><body><b>Returned error message:</b> ")),
            qPrintable(reports.first()));
        // With no origin given for the default limit the report names the program itself as the
        // place where it is set.
        QVERIFY(
            reports.first().contains(QStringLiteral("<br>The called indenter did not response for "
                                                    "over 10 seconds, so aborted its execution.<br>"
                                                    "The limit of 10 seconds is set by Quenfold "
                                                    "itself; a larger value there gives the "
                                                    "indenter more time.<br><br><b>Callstring "
                                                    "was:</b> ")));
        // An aborted run has to remove its folder too.
        QCOMPARE(call.tempEntries(), QStringList());
    }
};

// Creates a full QApplication, which the override cursor and the window's handler rely on.
QTEST_MAIN(tst_CallIndenter)
#include "tst_CallIndenter.moc"
