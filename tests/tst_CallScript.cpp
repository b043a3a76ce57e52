#include "CallScript.h"
#include "TestSupport.h"
#include "UserPrompts.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QProcess>
#include <QtTest>

class tst_CallScript : public QObject {
    Q_OBJECT

private:
    static CallScriptValues commandLineIndenter()
    {
        CallScriptValues v;
        v.indenterCallString = QStringLiteral("\"C:/ind/astyle.exe\"");
        v.parameterString = QStringLiteral("-a -b ");
        v.indentersDirPath = QStringLiteral("C:/ind");
        v.inputFileName = QStringLiteral("in");
        v.outputFileName = QStringLiteral("out");
        v.outputFileParameter = QStringLiteral("-o ");
        v.parameterOrder = QStringLiteral("pio");
        return v;
    }

    // The line after the marker line of the template (the call, then the move line).
    static QStringList linesAfter(const QString &script, const QString &marker, int count)
    {
        const QStringList lines = script.split(QLatin1Char('\n'));
        const qsizetype at = lines.indexOf(marker);
        return at < 0 ? QStringList() : lines.mid(at + 1, count);
    }

private slots:
    void batchTemplateIsExact()
    {
        const QByteArray bytes = CallScript::batchTemplate().toLatin1();
        QCOMPARE(bytes.size(), 773);
        QCOMPARE(bytes.count('\n'), 41);
        QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(),
            QByteArray("8586a6636283a275c29d76d588e5aea7"));
    }

    void batchCallLines_data()
    {
        QTest::addColumn<CallScriptValues>("values");
        QTest::addColumn<QString>("fileCall");
        QTest::addColumn<QString>("fileMove");
        QTest::addColumn<QString>("loopCall");
        QTest::addColumn<QString>("loopMove");

        // The single-file branch takes the argument with its own quotes dropped (%~1),
        // so that a quoted name with blanks stays one argument.
        CallScriptValues v = commandLineIndenter();
        QTest::newRow("command line, pio")
            << v << "\"C:/ind/astyle.exe\" -a -b  \"%~1\" -o out.tmp"
            << "if errorlevel 0 if not errorlevel 1 move /Y out.tmp \"%~1\""
            << "\"C:/ind/astyle.exe\" -a -b  \"%%G\" -o out.tmp"
            << "if errorlevel 0 if not errorlevel 1 move /Y out.tmp \"%%G\"";

        v = commandLineIndenter();
        v.parameterOrder = QStringLiteral("ipo");
        v.configFilename = QStringLiteral("fmt.cfg");
        v.useCfgFileParameter = QStringLiteral("--options=");
        v.outputFileParameter = QStringLiteral("stdout");
        QTest::newRow("config file, stdout, ipo")
            << v << "\"C:/ind/astyle.exe\" \"%~1\" --options=\"C:/ind/fmt.cfg\" >out.tmp"
            << "if errorlevel 0 if not errorlevel 1 move /Y out.tmp \"%~1\""
            << "\"C:/ind/astyle.exe\" \"%%G\" --options=\"C:/ind/fmt.cfg\" >out.tmp"
            << "if errorlevel 0 if not errorlevel 1 move /Y out.tmp \"%%G\"";

        v = commandLineIndenter();
        v.outputFileName = v.inputFileName;
        v.parameterOrder = QStringLiteral("poi");
        QTest::newRow("same input and output names, poi: no move line")
            << v << "\"C:/ind/astyle.exe\" -a -b  -o \"%~1\" \"%~1\""
            << ""
            << "\"C:/ind/astyle.exe\" -a -b  -o \"%%G\" \"%%G\""
            << "";

        v = commandLineIndenter();
        v.outputFileParameter = QStringLiteral("none");
        v.configFilename = QStringLiteral("fmt.cfg");
        v.useCfgFileParameter = QStringLiteral("none");
        v.parameterOrder = QStringLiteral("xyz");
        v.inputFileParameter = QStringLiteral("-f ");
        QTest::newRow("none, config found by itself, other order")
            << v << "\"C:/ind/astyle.exe\" -f \"%~1\""
            << "if errorlevel 0 if not errorlevel 1 move /Y out.tmp \"%~1\""
            << "\"C:/ind/astyle.exe\" -f \"%%G\""
            << "if errorlevel 0 if not errorlevel 1 move /Y out.tmp \"%%G\"";

        v = commandLineIndenter();
        v.parameterString = QStringLiteral("--x=%1 ");
        v.indenterCallString = QStringLiteral("\"C:/%1/i.exe\"");
        QTest::newRow("%1 inside the parameter and call strings is changed in the loop too")
            << v << "\"C:/%1/i.exe\" --x=%1  \"%~1\" -o out.tmp"
            << "if errorlevel 0 if not errorlevel 1 move /Y out.tmp \"%~1\""
            << "\"C:/%%G/i.exe\" --x=%%G  \"%%G\" -o out.tmp"
            << "if errorlevel 0 if not errorlevel 1 move /Y out.tmp \"%%G\"";

        v = commandLineIndenter();
        v.indenterCallString.clear();
        QTest::newRow("no way to call the indenter")
            << v << " -a -b  \"%~1\" -o out.tmp"
            << "if errorlevel 0 if not errorlevel 1 move /Y out.tmp \"%~1\""
            << " -a -b  \"%%G\" -o out.tmp"
            << "if errorlevel 0 if not errorlevel 1 move /Y out.tmp \"%%G\"";
    }

    void batchCallLines()
    {
        QFETCH(CallScriptValues, values);
        QFETCH(QString, fileCall);
        QFETCH(QString, fileMove);
        QFETCH(QString, loopCall);
        QFETCH(QString, loopMove);

        const QString script = CallScript::buildBatchScript(values);
        // Where a temporary file carries the result, a leftover of it goes first.
        const QStringList clear = fileMove.isEmpty()
            ? QStringList()
            : QStringList { QStringLiteral("if exist out.tmp del out.tmp") };
        QCOMPARE(linesAfter(script, QStringLiteral("echo Indenting one file %1"), clear.size() + 2),
            clear + QStringList({ fileCall, fileMove }));
        QCOMPARE(
            linesAfter(script, QStringLiteral("echo Indenting file \"%%G\""), clear.size() + 2),
            clear + QStringList({ loopCall, loopMove }));
        // Everything else of the template is untouched.
        QVERIFY(script.startsWith(QStringLiteral("@echo off\n\nIF (%1)==() GOTO error\n")));
        QCOMPARE(script.count(CallScript::scriptNamePlaceholder.toString()), 3);
        QVERIFY(script.endsWith(QStringLiteral(":ende\n")));
    }

    void indenterName_data()
    {
        QTest::addColumn<QString>("chooserText");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("two words and a remark") << "Artistic Style (C, C++)"
                                                << "call_Artistic_Style.bat";
        QTest::newRow("bracket right after a letter loses the letter") << "Tidy(HTML)"
                                                                       << "call_Tid.bat";
        QTest::newRow("leading bracket keeps the whole text") << "(odd) name"
                                                              << "call_(odd)_name.bat";
        QTest::newRow("no bracket") << "GNU Indent"
                                    << "call_GNU_Indent.bat";
    }

    void indenterName()
    {
        QFETCH(QString, chooserText);
        QFETCH(QString, proposed);
        QCOMPARE(CallScript::proposedFileName(
                     CallScript::shortenedIndenterName(chooserText), QStringLiteral("bat")),
            proposed);
    }

    void scriptNameIsBare()
    {
        const QString script = CallScript::withScriptName(
            CallScript::buildBatchScript(commandLineIndenter()), QStringLiteral("call_x.bat"));
        QVERIFY(script.contains(QStringLiteral("echo Syntax is: call_x.bat filename\n")));
        QVERIFY(!script.contains(CallScript::scriptNamePlaceholder.toString()));
    }

    void writtenScript()
    {
        TestTree tree;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        QVERIFY(access.indenterSelectionCombobox());
        access.indenterSelectionCombobox()->addItem(QStringLiteral("Fake Tool (test)"));
        access.configFilename() = QStringLiteral("fake.cfg");
        access.useCfgFileParameter() = QStringLiteral("-c ");
        access.inputFileName() = QStringLiteral("in");
        access.outputFileName() = QStringLiteral("in");
        access.indenterCallString() = QStringLiteral("true");

        QString askedName, askedFilter, askedCaption;
        QString answer;
        UserPrompts &prompts = UserPrompts::instance();
        const UserPrompts saved = prompts;
        prompts.saveFileName
            = [&](QWidget *, const QString &caption, const QString &start, const QString &filter) {
                  askedCaption = caption;
                  askedName = start;
                  askedFilter = filter;
                  return answer;
              };

        // Cancelling writes nothing at all.
        const QStringList filesBefore = QDir(tree.indentersDir()).entryList(QDir::Files);
        access.createIndenterCallShellScript();
        QCOMPARE(QDir(tree.indentersDir()).entryList(QDir::Files), filesBefore);
        QCOMPARE(askedCaption, QStringLiteral("Save shell script"));
#ifdef Q_OS_WIN
        QCOMPARE(askedName, QStringLiteral("call_Fake_Tool.bat"));
        QCOMPARE(askedFilter, QStringLiteral("Shell Script (*.bat);;All files (*.*)"));
#else
        QCOMPARE(askedName, QStringLiteral("call_Fake_Tool.sh"));
        QCOMPARE(askedFilter, QStringLiteral("Shell Script (*.sh);;All files (*.*)"));
#endif

        answer = tree.root() + QStringLiteral("/out/myscript.") + QFileInfo(askedName).suffix();
        QDir().mkpath(QFileInfo(answer).path());
        access.createIndenterCallShellScript();
        QFile written(answer);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.contains(
            "Syntax is: myscript." + QFileInfo(askedName).suffix().toLatin1() + " filename"));
        // The script reads its own settings, beside it and named after it.
        const QString ownConfig = tree.root() + QStringLiteral("/out/myscript.fake.cfg");
        QVERIFY(QFile::exists(ownConfig));
        QVERIFY2(bytes.contains("-c \"" + ownConfig.toLocal8Bit() + '"')
                || bytes.contains("'" + ownConfig.toLocal8Bit() + "'"),
            bytes.constData());
        QVERIFY(!QFile::exists(tree.indentersDir() + QStringLiteral("/fake.cfg")));
#ifdef Q_OS_WIN
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
#else
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(written.permissions() & QFileDevice::ExeOwner);
#endif
        prompts = saved;
    }

    void javaScriptIndenterRefused()
    {
        TestTree tree;
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        access.indenterFileSuffix() = QStringLiteral(".js");
        access.indenterCallString() = tree.indentersDir() + QStringLiteral("/tool.js");
        recorder.clear();
        bool asked = false;
        UserPrompts &prompts = UserPrompts::instance();
        const UserPrompts saved = prompts;
        prompts.saveFileName = [&](QWidget *, const QString &, const QString &, const QString &) {
            asked = true;
            return tree.root() + QStringLiteral("/script.sh");
        };
        access.createIndenterCallShellScript();
        prompts = saved;
        QVERIFY(!asked);
        QVERIFY(!QFile::exists(tree.root() + QStringLiteral("/script.sh")));
        QCOMPARE(recorder.reports().size(), 1);
        QVERIFY2(recorder.reports().first().startsWith(QStringLiteral("No call script: ")),
            qPrintable(recorder.reports().first()));
    }

#ifndef Q_OS_WIN
    void shellScriptFormatsTree_data()
    {
        QTest::addColumn<QString>("inputFileParameter");
        QTest::addColumn<QString>("outputFileParameter");
        QTest::addColumn<QString>("outputFileName");
        QTest::newRow("file argument, output file moved over") << ""
                                                               << "-o "
                                                               << "out";
        QTest::newRow("standard input and output") << "<"
                                                   << "stdout"
                                                   << "out";
        QTest::newRow("standard input named with blanks around it") << " < "
                                                                    << "stdout"
                                                                    << "out";
        QTest::newRow("rewritten in place") << ""
                                            << "none"
                                            << "in";
    }

    void shellScriptFormatsTree()
    {
        QFETCH(QString, inputFileParameter);
        QFETCH(QString, outputFileParameter);
        QFETCH(QString, outputFileName);

        QTemporaryDir dir;
        // A fake indenter: upper-cases its input, from a file or standard input,
        // into "-o FILE", standard output, or the input file itself.
        const QString fake = dir.path() + QStringLiteral("/fake indenter.sh");
        {
            QFile file(fake);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(
                "#!/bin/sh\n"
                "out=; in=\n"
                "while [ $# -gt 0 ]; do\n"
                "  case \"$1\" in -o) out=$2; shift 2;; --opt=*) shift;; *) in=$1; shift;; esac\n"
                "done\n"
                "if [ -n \"$in\" ]; then text=$(cat \"$in\"); else text=$(cat); fi\n"
                "upper=$(printf '%s' \"$text\" | tr a-z A-Z)\n"
                "if [ -n \"$out\" ]; then printf '%s\\n' \"$upper\" > \"$out\";\n"
                "elif [ -n \"$in\" ]; then printf '%s\\n' \"$upper\" > \"$in\";\n"
                "else printf '%s\\n' \"$upper\"; fi\n");
            file.close();
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }

        CallScriptValues v;
        v.indenterCallString = QLatin1Char('"') + fake + QLatin1Char('"');
        v.parameterString = QStringLiteral("--opt='$HOME;*' ");
        v.inputFileParameter = inputFileParameter;
        v.inputFileName = QStringLiteral("in");
        v.outputFileParameter = outputFileParameter;
        v.outputFileName = outputFileName;
        v.parameterOrder = QStringLiteral("pio");
        const QString scriptPath = dir.path() + QStringLiteral("/call_fake.sh");
        {
            QFile file(scriptPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(CallScript::withScriptName(
                CallScript::buildShellScript(v), QStringLiteral("call_fake.sh"))
                           .toLatin1());
        }

        const QString tree = dir.path() + QStringLiteral("/src tree");
        QDir().mkpath(tree + QStringLiteral("/sub dir"));
        const QStringList files = { tree + QStringLiteral("/a.cpp"),
            tree + QStringLiteral("/sub dir/b c.cpp"), tree + QStringLiteral("/notes.txt") };
        for (const QString &path : files) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("int x;\n");
        }

        const auto run = [&](const QStringList &arguments) {
            QProcess process;
            process.setWorkingDirectory(dir.path());
            process.start(QStringLiteral("/bin/sh"), QStringList { scriptPath } + arguments);
            process.closeWriteChannel();
            process.waitForFinished(20000);
            return QString::fromLocal8Bit(process.readAllStandardOutput());
        };
        const auto content = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };

        QString output = run({ tree, QStringLiteral("cpp") });
        QVERIFY2(output.contains(QStringLiteral("Indenting file \"") + files[1] + QLatin1Char('"')),
            qPrintable(output));
        QCOMPARE(content(files[0]), QByteArray("INT X;\n"));
        QCOMPARE(content(files[1]), QByteArray("INT X;\n"));
        QCOMPARE(content(files[2]), QByteArray("int x;\n"));

        // Without a suffix every file is formatted, one without a dot too.
        const QString makefile = tree + QStringLiteral("/sub dir/Makefile");
        {
            QFile file(makefile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("all:\n");
        }
        output = run({ tree });
        QVERIFY2(output.contains(QStringLiteral("Indenting file \"") + makefile + QLatin1Char('"')),
            qPrintable(output));
        QCOMPARE(content(makefile), QByteArray("ALL:\n"));
        QCOMPARE(content(files[2]), QByteArray("INT X;\n"));
        QVERIFY(QFile::remove(files[2]));
        {
            QFile file(files[2]);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("int x;\n");
        }

        output = run({ files[2] });
        QVERIFY(output.contains(QStringLiteral("Indenting one file ") + files[2]));
        QCOMPARE(content(files[2]), QByteArray("INT X;\n"));

        for (const QStringList &bad : { QStringList(), QStringList {
                                           dir.path() + QStringLiteral("/missing")
                                       } }) {
            output = run(bad);
            QVERIFY2(output.contains(QStringLiteral(
                         "ERROR: As parameter given directory or file does not exist!")),
                qPrintable(output));
            QVERIFY(output.contains(QStringLiteral("Syntax is: call_fake.sh dirname filesuffix")));
        }
    }
#endif
};

QTEST_MAIN(tst_CallScript)
#include "tst_CallScript.moc"
