#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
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

QByteArray fake(const QString &name)
{
    QFile file(QStringLiteral(QUENFOLD_FAKE_INDENTERS_DIR) + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fake indenter %s", qPrintable(name));
    return file.readAll();
}

QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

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
    const qsizetype end = log.indexOf(QLatin1Char('\n') + name + QStringLiteral("-end\n"), from);
    return end < 0 ? QStringLiteral("-") : log.mid(from, end - from);
}

QStringList loggedArguments(const QString &log)
{
    QStringList arguments;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("arg:")))
            arguments.append(line.mid(4));
    }
    return arguments;
}

void killLeftOver(const QString &pidFile)
{
    const qint64 pid = readAll(pidFile).trimmed().toLongLong();
    if (pid > 0)
        ::kill(pid_t(pid), SIGKILL);
}

struct Header {
    QString inputFileParameter;
    QString inputFileName = QStringLiteral("in");
    QString outputFileParameter = QStringLiteral("-o ");
    QString outputFileName = QStringLiteral("out");
    QString configFilename;
    QString useCfgFileParameter;
    QString parameterOrder = QStringLiteral("pio");
    QString cfgFileParameterEnding = QStringLiteral(" ");
};

// One window whose header values and boolean parameters a test sets directly.
struct Call {
    explicit Call(bool blanks = false)
    {
        recorder.clear();
        if (blanks) {
            access.indentersDirPath() = tree.root() + QStringLiteral("/indenters with blanks");
            access.tempDirPath() = tree.root() + QStringLiteral("/temp with blanks");
            QDir().mkpath(access.indentersDirPath());
            QDir().mkpath(access.tempDirPath());
        }
        access.indenterFileName() = QStringLiteral("fake");
        // The fakes leave their logs and process ids here, beside the runs' own folders.
        qputenv("FAKE_STATE_DIR", QFile::encodeName(temp()));
    }
    ~Call()
    {
        // The parameter records point at boxes that go before the window.
        access.parameters().clear();
    }

    QString temp() { return QDir(access.tempDirPath()).absolutePath(); }
    QString tempFile(const QString &name) { return temp() + QLatin1Char('/') + name; }
    // What is in the temp directory besides the fakes' own logs and process ids.
    QStringList tempEntries()
    {
        QStringList names = QDir(temp()).entryList(
            QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        names.removeIf([](const QString &name) {
            return name == u"fake.log" || name.endsWith(QLatin1String(".pid"));
        });
        return names;
    }

    void setHeader(const Header &h)
    {
        access.inputFileParameter() = h.inputFileParameter;
        access.inputFileName() = h.inputFileName;
        access.outputFileParameter() = h.outputFileParameter;
        access.outputFileName() = h.outputFileName;
        access.configFilename() = h.configFilename;
        access.useCfgFileParameter() = h.useCfgFileParameter;
        access.parameterOrder() = h.parameterOrder;
        access.cfgFileParameterEnding() = h.cfgFileParameterEnding;
    }
    // Each text becomes a checked boolean parameter, so it lands in the parameter string.
    void setParameters(const QStringList &texts)
    {
        access.parameters().clear();
        boxes.clear();
        for (const QString &text : texts) {
            boxes.push_back(std::make_unique<QCheckBox>());
            boxes.back()->setChecked(true);
            ParameterDefinition definition;
            definition.name = text;
            definition.trueText = text;
            access.parameters().append({ definition, boxes.back().get() });
        }
    }
    // Copies a fake into the indenters directory and calls it as found there.
    QString useFake(const QString &fakeName, const QString &extraArguments = QString())
    {
        const QString path = access.indentersDirPath() + QLatin1Char('/') + fakeName;
        writeAll(path, fake(fakeName));
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        access.indenterCallString() = QLatin1Char('"') + path + QLatin1Char('"') + extraArguments;
        return access.indenterCallString();
    }
    QString log() { return readAll(tempFile(QStringLiteral("fake.log"))); }
    // The window's run on the text as it stands, its line ends untouched.
    QString run(const QString &text, const QString &extension)
    {
        std::optional<FormatTask> task = handler.formatTask(extension);
        if (!task)
            return text;
        task->text = text;
        return handler.reportedOutcome(FormatTasks::runAsSent(*std::move(task)));
    }

    std::vector<std::unique_ptr<QCheckBox>> boxes;
    TestTree tree;
    ReportRecorder recorder;
    IndentHandler handler { 0 };
    IndentHandlerTestAccess access { handler };
};

const QString source = QString::fromUtf8("int main() { return 0; } // \xc3\xa4 \xe2\x82\xac\n");

} // namespace

Q_DECLARE_METATYPE(Header)

class tst_CallIndenter : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

    void escapeHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("plain") << QStringLiteral("a b\nc") << QStringLiteral("a b\nc");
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

        const QString formatted = QStringLiteral("formatted:") + source;
        const QStringList parameters { QStringLiteral("--alpha"), QStringLiteral("--beta=2") };

        QTest::newRow("example: file in, file out, options on the line")
            << Header {} << parameters << QStringLiteral("cpp")
            << QStringList { QStringLiteral("--alpha"), QStringLiteral("--beta=2"),
                   QStringLiteral("in.cpp"), QStringLiteral("-o"), QStringLiteral("out.cpp") }
            << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << formatted
            << QStringList();
        {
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
        QTest::newRow("empty extension")
            << Header {} << QStringList() << QString()
            << QStringList { QStringLiteral("in"), QStringLiteral("-o"), QStringLiteral("out") }
            << QStringLiteral("-") << QStringLiteral("-") << QStringLiteral("-") << formatted
            << QStringList();
        {
            Header h;
            h.inputFileParameter = QStringLiteral(" < ");
            QTest::newRow("less-than with blanks redirects standard input")
                << h << QStringList() << QStringLiteral("c")
                << QStringList { QStringLiteral("-o"), QStringLiteral("out.c") } << source
                << QStringLiteral("-") << QStringLiteral("-") << formatted << QStringList();
        }
        {
            Header h;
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
        QCOMPARE(call.run(source, extension), result);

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
        for (const QString &report : call.recorder.reports())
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
        writeAll(call.tempFile(QStringLiteral("out.cpp")), "stale");
        QCOMPARE(call.run(source, QStringLiteral("cpp")), QStringLiteral("formatted:") + source);
        QCOMPARE(readAll(call.tempFile(QStringLiteral("out.cpp"))), QStringLiteral("stale"));
    }

    // Through runIndenter, which settles the line ends for every output channel.
    void lineEnds_data()
    {
        QTest::addColumn<Header>("header");
        QTest::addColumn<QString>("tool"); // empty for the logging indenter
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("result");

        const QString lf = QStringLiteral("int main()\n{\n") + source + QStringLiteral("}\n");
        const QString crlf = QString(lf).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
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
        QTest::newRow("CRLF document, tool writes LF")
            << standardOutput << QStringLiteral("sed s/\\r$//") << crlf << crlf;
        // Linux tools count a carriage return as a character of the line.
        QTest::newRow("CRLF document reaches the tool with line feeds")
            << standardOutput << QStringLiteral("sed s/\\r/CR/") << crlf << crlf;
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
        if (tool.isEmpty())
            call.useFake(QStringLiteral("logging-indenter.sh"));
        else
            call.access.indenterCallString() = tool;
        QCOMPARE(call.handler.runIndenter(document, QStringLiteral("c")), result);
        QCOMPARE(call.recorder.reports(), QStringList());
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
        QVERIFY(call.temp().contains(QLatin1Char(' ')));

        QCOMPARE(call.run(source, QStringLiteral("cpp")), QStringLiteral("formatted:") + source);
        const QString log = call.log();
        QCOMPARE(loggedArguments(log),
            QStringList({ QStringLiteral("--options=./fmt.cfg"), QStringLiteral("in.cpp"),
                QStringLiteral("-o"), QStringLiteral("out.cpp") }));
        QCOMPARE(logSection(log, QStringLiteral("options")), QStringLiteral("--alpha\n"));
        QVERIFY(call.recorder.reports().isEmpty());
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
        call.access.successExitCodes() = successExitCodes;
        call.setParameters({ QStringLiteral("--x=<a&b>") });
        const QString callString = call.useFake(QStringLiteral("exit3.sh"), arguments);
        // Each report takes the run's wait cursor away; a success leaves it to the caller.
        if (!titles.isEmpty())
            QApplication::setOverrideCursor(Qt::WaitCursor);

        QCOMPARE(call.run(source, QStringLiteral("c")), result);

        QVERIFY(!QApplication::overrideCursor());
        const QStringList reports = call.recorder.reports();
        QCOMPARE(reports.size(), titles.size());
        if (titles.isEmpty())
            return;
        for (qsizetype i = 0; i < reports.size(); ++i)
            QVERIFY2(reports.at(i).startsWith(titles.at(i) + QStringLiteral(": ")),
                qPrintable(reports.at(i)));

        const QString commandLine = callString + QStringLiteral(" --x=<a&b>  in.c")
            + (outputFileParameter == u"stdout" ? QString() : QStringLiteral(" -o out.c"));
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
        Call call;
        call.setHeader(Header {});
        call.access.indenterCallString().clear();
        call.access.indenterFileName() = QStringLiteral("missing-tool");
        call.access.installHint() = QStringLiteral("Missing Tool Project");
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        const QStringList reports = call.recorder.reports();
        QCOMPARE(reports.size(), 1);
        const QString sentence
            = QStringLiteral("No indenter executable: There exists no indenter executable "
                             "with the name \"missing-tool\" in the directory \"%1\" nor "
                             "in the global environment.<br><br>")
                  .arg(call.access.indentersDirPath());
        QVERIFY2(reports.first().startsWith(sentence), qPrintable(reports.first()));
        // The names searched, the folders and where the program comes from.
        QVERIFY(reports.first().contains(QStringLiteral("missing-tool.exe")));
        QVERIFY(reports.first().contains(QStringLiteral("<br>In the folders of PATH:<br>&nbsp;")));
        QVERIFY(reports.first().contains(QStringLiteral("comes from: Missing Tool Project.")));
        QCOMPARE(call.tempEntries(), QStringList());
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
        Call call;
        call.setHeader(Header {});
        call.useFake(QStringLiteral("logging-indenter.sh"));
        if (emptyKey == u"inputFileName")
            call.access.inputFileName().clear();
        else
            call.access.indenterFileName().clear();
        QTest::ignoreMessage(QtWarningMsg, qPrintable(emptyKey + QStringLiteral(" is empty")));

        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        QCOMPARE(call.recorder.reports(),
            QStringList {
                QStringLiteral("Faulty indenter definition: <html><body>The definition of "
                               "the current indenter sets no <b>%1</b>, so the indenter "
                               "cannot be called. Your text was left unchanged.</body></html>")
                    .arg(emptyKey) });
        QVERIFY(!QFile::exists(call.tempFile(QStringLiteral("fake.log"))));
    }

    void startFailure()
    {
        Call call;
        call.setHeader(Header {});
        call.access.indenterCallString()
            = QStringLiteral("\"%1/not there\"").arg(call.access.indentersDirPath());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        QVERIFY(!QApplication::overrideCursor());

        const QStringList reports = call.recorder.reports();
        QCOMPARE(reports.size(), 1);
        const QString prefix
            = QStringLiteral("Error calling Indenter: <html><body><b>Returned error message:</b> ");
        QVERIFY2(reports.first().startsWith(prefix), qPrintable(reports.first()));
        const QString commandLine
            = call.access.indenterCallString() + QStringLiteral("  in.cpp -o out.cpp");
        const QString rest = QStringLiteral(
            "<br><b>Reason could be:</b> The process failed to start. Either the invoked program "
            "is "
            "missing, or you may have insufficient permissions to invoke the program.<br>"
            "<br><b>Callstring was:</b> %1<br><br><b>Indenter output was:</b><pre><br>(none)<br>"
            "</pre></html></body>")
                                 .arg(IndentHandler::escapeHtml(commandLine));
        QVERIFY2(reports.first().endsWith(rest), qPrintable(reports.first()));
        // The description of the process facility sits between the two.
        QVERIFY(reports.first().size() > prefix.size() + rest.size());
        QCOMPARE(call.tempEntries(), QStringList());
    }

    void crash()
    {
        Call call;
        call.setHeader(Header {});
        call.useFake(QStringLiteral("crasher.sh"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        QVERIFY(!QApplication::overrideCursor());
        const QStringList reports = call.recorder.reports();
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().startsWith(QStringLiteral("Error calling Indenter: <html><body>")),
            qPrintable(reports.first()));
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
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        const QStringList reports = call.recorder.reports();
        QCOMPARE(reports.size(), 1);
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
        call.access.indenterCallString() = outputFileParameter == u"stdout"
            ? QStringLiteral("true")
            : QStringLiteral("sh -c \": >out.c\"");
        QCOMPARE(call.run(document, QStringLiteral("c")), result);
        QStringList reported;
        for (const QString &report : call.recorder.reports())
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
        call.useFake(QStringLiteral("logging-indenter.sh"), QStringLiteral(" --stdout"));
        const QString neighbour = call.tempFile(QStringLiteral("someone-elses.txt"));
        writeAll(neighbour, "keep");
        for (int run = 0; run < 2; ++run)
            QCOMPARE(call.run(source, QString()), QStringLiteral("formatted:") + source);
        QVERIFY(QFileInfo(call.temp()).isDir());
        QCOMPARE(readAll(neighbour), QStringLiteral("keep"));
        QCOMPARE(call.recorder.reports(), QStringList());
    }

    void childLeftBehindDoesNotHold()
    {
        Call call;
        Header h;
        h.outputFileParameter = QStringLiteral("stdout");
        call.setHeader(h);
        call.useFake(QStringLiteral("background-child.sh"));
        const QString result = call.run(source, QStringLiteral("cpp"));
        killLeftOver(call.tempFile(QStringLiteral("background.pid")));
        QCOMPARE(result, QStringLiteral("formatted by a parent"));
        QVERIFY(call.recorder.reports().isEmpty());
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
        h.outputFileParameter
            = channel == u"file" ? QStringLiteral("-o ") : QStringLiteral("stdout");
        call.setHeader(h);
        call.useFake(QStringLiteral("flood.sh"), QLatin1Char(' ') + channel);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        QVERIFY(!QApplication::overrideCursor());
        const QStringList reports = call.recorder.reports();
        QCOMPARE(reports.size(), 1);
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
        const auto restoreProfile = qScopeGuard([&] {
            if (!profile.isNull())
                qputenv("INDENT_PROFILE", profile);
        });

        const QString data = QStringLiteral(QUENFOLD_TEST_DATA_DIR "/callindenter/");
        Call call;
        call.handler.readIndentIniFile(data + definition);
        call.handler.resolveIndenterExecutable();
        QCOMPARE(call.access.indenterCallString(), QFileInfo(program).fileName());

        QCOMPARE(call.run(readAll(data + QStringLiteral("sample.c")), QStringLiteral("c")),
            readAll(data + expected));
        QCOMPARE(call.recorder.reports(), QStringList());
        if (!call.access.configFilename().isEmpty())
            QCOMPARE(call.handler.composeParameterString(), QStringLiteral("-kr\n-nut\n-i4\n"));
        QCOMPARE(call.tempEntries(), QStringList());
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
        Call call;
        call.handler.readIndentIniFile(
            QStringLiteral(QUENFOLD_SOURCE_DIR "/data/indenters/vesk_uncrustify.ini"));
        QVERIFY(call.handler.resolveIndenterExecutable());
        const QString project = call.tree.root() + QStringLiteral("/project");
        QVERIFY(QDir().mkpath(project));
        writeAll(project + QStringLiteral("/base.cfg"), "indent_columns = 7\n");
        writeAll(project + QStringLiteral("/uncrustify.cfg"), includeLine);
        QVERIFY(call.handler.applyConfigFile(project + QStringLiteral("/uncrustify.cfg")));
        call.recorder.clear();

        const QString formatted
            = call.run(QStringLiteral("int f()\n{\nreturn 0;\n}\n"), QStringLiteral("c"));
        QCOMPARE(call.recorder.reports(), QStringList());
        QCOMPARE(formatted, QStringLiteral("int f()\n{\n       return 0;\n}\n"));
    }

    // A missing include makes uncrustify exit with 1 after formatting without it.
    void missingIncludeKeepsTheText()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("uncrustify")).isEmpty())
            QSKIP("uncrustify is not installed");
        Call call;
        call.handler.readIndentIniFile(
            QStringLiteral(QUENFOLD_SOURCE_DIR "/data/indenters/vesk_uncrustify.ini"));
        QVERIFY(call.handler.resolveIndenterExecutable());
        const QString project = call.tree.root() + QStringLiteral("/project");
        QVERIFY(QDir().mkpath(project));
        writeAll(project + QStringLiteral("/uncrustify.cfg"), "include \"gone.cfg\"\n");
        QVERIFY(call.handler.applyConfigFile(project + QStringLiteral("/uncrustify.cfg")));
        call.recorder.clear();

        const QString text = QStringLiteral("int f()\n{\nreturn 0;\n}\n");
        QCOMPARE(call.run(text, QStringLiteral("c")), text);
        const QStringList reports = call.recorder.reports();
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
                              "definition \"%1/vesk_limited.ini\"");
        QTest::newRow("the plugin's default")
            << QByteArray() << QStringLiteral("is set by the plugin's own key");
    }
    // A slow tool gets its own limit; the report says where to raise it.
    void timeLimitOfTheDefinitionOrThePlugin()
    {
        QFETCH(QByteArray, headerKey);
        QFETCH(QString, origin);
        IndentHandler::setDefaultTimeLimit(1, QStringLiteral("the plugin's own key"));
        const auto restoreDefault
            = qScopeGuard([] { IndentHandler::setDefaultTimeLimit(10, QString()); });
        Call call;
        const QString definition = call.tree.addIndenterFile(QStringLiteral("vesk_limited.ini"),
            "[header]\nindenterName=Limited\nindenterFileName=fake\n" + headerKey
                + "inputFileName=in\noutputFileParameter=stdout\noutputFileName=out\n"
                  "parameterOrder=pio\ncategories=General\n");
        call.handler.readIndentIniFile(definition);
        call.access.indentersDirPath() = QFileInfo(definition).absolutePath();
        call.useFake(QStringLiteral("sleeper.sh"));
        QCOMPARE(call.run(source, QStringLiteral("cpp")), source);
        killLeftOver(call.tempFile(QStringLiteral("sleeper-child.pid")));
        const QStringList reports = call.recorder.reports();
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().contains(QStringLiteral("The limit of 1 seconds ")
                     + origin.arg(QFileInfo(definition).absolutePath())),
            qPrintable(reports.first()));
    }

    // The one case that needs the real 10-second limit.
    void runPastTheLimit()
    {
        Call call;
        call.setHeader(Header {});
        call.useFake(QStringLiteral("sleeper.sh"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QElapsedTimer clock;
        clock.start();
        const QString result = call.run(source, QStringLiteral("cpp"));
        const qint64 milliseconds = clock.elapsed();
        // Bounds around the 10 seconds, wide enough for a loaded machine.
        QVERIFY2(milliseconds >= 9500 && milliseconds < 15000,
            qPrintable(QStringLiteral("%1 ms").arg(milliseconds)));
        killLeftOver(call.tempFile(QStringLiteral("sleeper-child.pid")));
        QCOMPARE(result, source);
        QVERIFY(!QApplication::overrideCursor());
        const QStringList reports = call.recorder.reports();
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().startsWith(QStringLiteral(
                     "Error calling Indenter: <html><body><b>Returned error message:</b> ")),
            qPrintable(reports.first()));
        QVERIFY(
            reports.first().contains(QStringLiteral("<br>The called indenter did not response for "
                                                    "over 10 seconds, so aborted its execution.<br>"
                                                    "The limit of 10 seconds is set by Quenfold "
                                                    "itself; a larger value there gives the "
                                                    "indenter more time.<br><br><b>Callstring "
                                                    "was:</b> ")));
        QCOMPARE(call.tempEntries(), QStringList());
    }
};

QTEST_MAIN(tst_CallIndenter)
#include "tst_CallIndenter.moc"
