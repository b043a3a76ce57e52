/*
 * Checks the batch and shell scripts that CallScript builds from a set of indenter values, and the
 * saving of such a script through IndentHandler. The batch tests compare text: single lines picked
 * out by the line before them, and the final bytes after the script name is filled in. The saving
 * tests replace the file dialog in the shared UserPrompts object with a lambda and put the old one
 * back afterwards. Outside Windows, a last test runs the shell script with /bin/sh on a temporary
 * tree and compares the files before and after.
 */
#include "CallScript.h"
#include "TestSupport.h"
#include "UserPrompts.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QtTest>

// Qt Test runs the private slots as tests, and a slot with a partner ending in _data runs once for
// each row of it. The two helpers stand outside the slots section so that they aren't run as
// tests.
class tst_CallScript : public QObject {
    Q_OBJECT

private:
    // The rows start from this and change only what they are about. It has no configuration file,
    // no file types and an empty inputFileParameter, so the input name is a plain argument. The
    // blank that ends parameterString is kept in the call, which is why the expected lines have
    // two blanks after -b.
    static CallScriptValues commandLineIndenter()
    {
        CallScriptValues v;
        v.indenterCallString = QStringLiteral("\"C:/ind/astyle.exe\"");
        v.parameterString = QStringLiteral("-a -b ");
        v.configFilePath = QStringLiteral("D:/scripts/call.fmt.cfg");
        v.inputFileName = QStringLiteral("in");
        v.outputFileName = QStringLiteral("out");
        v.outputFileParameter = QStringLiteral("-o ");
        v.parameterOrder = QStringLiteral("pio");
        return v;
    }

    // The line after the first line that holds the marker.
    static QString lineAfter(const QString &script, const QString &marker)
    {
        // A null string comes back both when no line holds the marker and when only the last line
        // does, since nothing follows that one. The marker may be just a part of its line, so it
        // must not occur earlier in the script than the place meant.
        const QStringList lines = script.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (lines.at(i).contains(marker))
                return lines.at(i + 1);
        }
        return QString();
    }

private slots:
    void everyPlaceholderFilled_data()
    {
        QTest::addColumn<CallScriptValues>("values");
        // One object grows from row to row: the second row adds the configuration file and the
        // types, and the third keeps both but drops the path.
        CallScriptValues v = commandLineIndenter();
        QTest::newRow("plain") << v;
        v.configFilename = QStringLiteral("fmt.cfg");
        v.useCfgFileParameter = QStringLiteral("--options=");
        v.fileTypes = QStringList { QStringLiteral("*.cpp"), QStringLiteral("Makefile") };
        QTest::newRow("configuration file and file types") << v;
        v.configFilePath.clear();
        QTest::newRow("configuration file without its path") << v;
    }

    void everyPlaceholderFilled()
    {
        QFETCH(CallScriptValues, values);
        // Both kinds of script are built from the same values, so a placeholder that only one
        // builder forgets is still found.
        for (const QString &script :
            { CallScript::buildBatchScript(values), CallScript::buildShellScript(values) }) {
            const QString named = CallScript::withScriptName(script, QStringLiteral("x"));
            // Only the batch script starts with @echo. It goes through batchFileBytes as well,
            // because that step can add lines of its own, while the shell text is checked as it
            // is.
            const QString written = named.startsWith(QStringLiteral("@echo"))
                ? QString::fromUtf8(CallScript::batchFileBytes(named))
                : named;
            // The bare prefix is searched for, not single names, so one left-over placeholder that
            // starts with it fails the row, and the message shows the whole script.
            QVERIFY2(!written.contains(QStringLiteral("__INDENTER")), qPrintable(written));
            // Never the script's folder itself, which copy would take as all its files in one.
            QVERIFY(!written.contains(QStringLiteral("%quenfoldScriptFolder%\"")));
        }
    }

    void batchCallLine_data()
    {
        QTest::addColumn<CallScriptValues>("values");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("result");

        // The indenter runs in its private folder on the copy, named as in
        // the editor's runs; the file's extension is the script's to know.
        CallScriptValues v = commandLineIndenter();
        // With pio the parameters come first, then the input and then the output. Names are
        // relative because the call follows the pushd into the run folder, while the result is
        // named by its full path.
        QTest::newRow("command line, pio")
            << v << "\"C:/ind/astyle.exe\" -a -b  in%quenfoldExt% -o out%quenfoldExt%"
            << "set \"quenfoldResult=%quenfoldWork%\\run\\out%quenfoldExt%\"";

        v = commandLineIndenter();
        // The configuration option takes the place of "-a -b " although parameterString is still
        // set. The word stdout becomes a redirection into the file "output" of the work folder,
        // outside run, and the result line has to name that same file.
        v.parameterOrder = QStringLiteral("ipo");
        v.configFilename = QStringLiteral("fmt.cfg");
        v.useCfgFileParameter = QStringLiteral("--options=");
        v.outputFileParameter = QStringLiteral("stdout");
        QTest::newRow("config file beside the copy, stdout, ipo")
            << v
            << "\"C:/ind/astyle.exe\" in%quenfoldExt% --options=\"./fmt.cfg\" "
               ">\"%quenfoldWork%\\output\""
            << "set \"quenfoldResult=%quenfoldWork%\\output\"";

        v = commandLineIndenter();
        // With equal names and "none" there is no output argument, so the result must be read from
        // the input copy itself.
        v.outputFileName = v.inputFileName;
        v.outputFileParameter = QStringLiteral("none");
        QTest::newRow("rewritten in place: the copy is the result")
            << v << "\"C:/ind/astyle.exe\" -a -b  in%quenfoldExt%"
            << "set \"quenfoldResult=%quenfoldWork%\\run\\in%quenfoldExt%\"";

        v = commandLineIndenter();
        // The word stdin turns the input name into a quoted redirection, which stays at the
        // input's place in the order, here after the parameters.
        v.inputFileParameter = QStringLiteral("stdin");
        v.outputFileParameter = QStringLiteral("stdout");
        QTest::newRow("standard input and output")
            << v << "\"C:/ind/astyle.exe\" -a -b  <\"in%quenfoldExt%\" >\"%quenfoldWork%\\output\""
            << "set \"quenfoldResult=%quenfoldWork%\\output\"";

        // cmd would expand these or run a command of their text.
        v = commandLineIndenter();
        // Percent signs are doubled inside and outside quotes, since cmd expands them in both. The
        // characters & and | get a caret only outside quotes, where cmd would act on them; within
        // quotes a caret would become part of the text. So a&b|c turns into a^&b^|c, while "%1 &
        // (q)" changes only to "%%1 & (q)".
        v.parameterString = QStringLiteral("--x=%PATH% --y=a&b|c --z=\"%1 & (q)\" ");
        QTest::newRow("the definition's texts stay literal")
            << v
            << "\"C:/ind/astyle.exe\" --x=%%PATH%% --y=a^&b^|c --z=\"%%1 & (q)\"  "
               "in%quenfoldExt% -o out%quenfoldExt%"
            << "set \"quenfoldResult=%quenfoldWork%\\run\\out%quenfoldExt%\"";

        v = commandLineIndenter();
        // Without a call string the line is still built and starts with the blank that would
        // separate the program from its parameters.
        v.indenterCallString.clear();
        QTest::newRow("no way to call the indenter")
            << v << " -a -b  in%quenfoldExt% -o out%quenfoldExt%"
            << "set \"quenfoldResult=%quenfoldWork%\\run\\out%quenfoldExt%\"";
    }

    void batchCallLine()
    {
        QFETCH(CallScriptValues, values);
        QFETCH(QString, call);
        QFETCH(QString, result);

        const QString script = CallScript::buildBatchScript(values);
        // The call must directly follow the pushd and the assignment of the result must directly
        // follow the status test. A line put between them in the script breaks these comparisons
        // even if the script still works.
        QCOMPARE(lineAfter(script, QStringLiteral("pushd \"%quenfoldWork%\\run\"")), call);
        QCOMPARE(lineAfter(script, QStringLiteral("if not \"%quenfoldStatus%\"==\"0\"")), result);
        // The script's own file name is not in the text: it finds its settings
        // beside itself in any folder.
        QVERIFY(!script.contains(QStringLiteral("D:/scripts")));
    }

    void batchFileTypes_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("test");
        // "dir *.htm" also lists .html files by their short names, so a
        // suffix is compared, not matched by cmd.
        QTest::newRow("suffix") << "*.htm"
                                << "if /i \"%quenfoldExt%\"==\".htm\" goto considered";
        // A pattern without wildcards is compared with the whole file name, and /i makes the
        // comparison ignore case.
        QTest::newRow("whole name")
            << "CMakeLists.txt"
            << "if /i \"%quenfoldName%\"==\"CMakeLists.txt\" goto considered";
        // This pattern needs no test at all, so the jump is unconditional and files without a dot
        // in their name are taken too.
        QTest::newRow("every file") << "*.*"
                                    << "goto considered";
        // Here cmd has to expand the pattern in the file's own folder, and the file is accepted
        // when one of the names found equals its own. The percent sign of the pattern is doubled
        // so that d%x reaches cmd as written.
        QTest::newRow("other wildcards, percent kept")
            << "*.d%x.ts"
            << "for %%M in (\"%quenfoldFile%\\..\\*.d%%x.ts\") do if /i "
               "\"%%~nxM\"==\"%quenfoldName%\" goto "
               "considered";
    }

    void batchFileTypes()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, test);
        CallScriptValues v = commandLineIndenter();
        // With a single type, its test is the first line below the label. The colon in the marker
        // keeps a plain "goto considerTypes" from being found instead of the label.
        v.fileTypes = QStringList { pattern };
        QCOMPARE(
            lineAfter(CallScript::buildBatchScript(v), QStringLiteral(":considerTypes")), test);
    }

    void batchFileBytes_data()
    {
        QTest::addColumn<QString>("scriptName");
        QTest::addColumn<bool>("switchesCodePage");
        QTest::newRow("ASCII") << "call_astyle.bat" << false;
        // The name holds ü and ó, which Latin-1 has, but also Ł and ź, which it lacks, so a
        // one-byte Latin-1 encoding could not carry it.
        QTest::newRow("letters beyond ASCII") << "Skripte für Łódź.bat" << true;
    }

    void batchFileBytes()
    {
        QFETCH(QString, scriptName);
        QFETCH(bool, switchesCodePage);
        // The name must be filled in before the bytes are made, because here it is the name that
        // decides whether the code page is switched.
        const QString script = CallScript::withScriptName(
            CallScript::buildBatchScript(commandLineIndenter()), scriptName);
        const QByteArray bytes = CallScript::batchFileBytes(script);
        // The counts are equal only if a carriage return stands before each line feed, so no line
        // is left with a bare line feed.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
        // The list is searched for a whole line, so the name must come through the encoding and
        // decoding unchanged, with nothing around it.
        QVERIFY(lines.contains(
            QStringLiteral("echo Syntax is: ") + scriptName + QStringLiteral(" filename")));
        if (switchesCodePage) {
            // Before the first letter beyond ASCII, and restored at the end.
            QCOMPARE(lines.mid(0, 4),
                QStringList({ QStringLiteral("@echo off"), QStringLiteral("setlocal"),
                    QStringLiteral("for /f \"tokens=2 delims=:.\" %%C in ('chcp') do set "
                                   "\"quenfoldCodePage=%%C\""),
                    QStringLiteral("chcp 65001 >nul") }));
            // The script ends with a line break, so the split leaves an empty last entry. In the
            // line before it, cmd replaces quenfoldFailed while reading the line, before endlocal
            // discards the variable, so the two commands must stay on one line.
            QCOMPARE(lines.mid(lines.size() - 3),
                QStringList(
                    { QStringLiteral("if defined quenfoldCodePage chcp %quenfoldCodePage% >nul"),
                        QStringLiteral("endlocal & exit /b %quenfoldFailed%"), QString() }));
        } else {
            QVERIFY(!bytes.contains("chcp"));
            // A byte above 127 would turn into two bytes on the way through Latin-1 and UTF-8, so
            // equality shows that the file is plain ASCII.
            QCOMPARE(QString::fromLatin1(bytes).toUtf8(), bytes);
        }
    }

    void indenterName_data()
    {
        QTest::addColumn<QString>("chooserText");
        QTest::addColumn<QString>("proposed");
        // The text is cut one character before the bracket, which here removes the blank:
        // "Artistic Style" is left, and its inner blank becomes an underscore.
        QTest::newRow("two words and a remark") << "Artistic Style (C, C++)"
                                                << "call_Artistic_Style.bat";
        // The bracket is the fifth character and the cut again falls one before it, so three
        // letters stay.
        QTest::newRow("bracket right after a letter loses the letter") << "Tidy(HTML)"
                                                                       << "call_Tid.bat";
        // No character stands before the bracket, so nothing is cut and only the blank is
        // replaced.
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
        // At this stage lines still end with a bare line feed; batchFileBytes adds the carriage
        // returns later. The name is expected without quotes or a folder.
        QVERIFY(script.contains(QStringLiteral("echo Syntax is: call_x.bat filename\n")));
        QVERIFY(!script.contains(CallScript::scriptNamePlaceholder.toString()));
    }

    void writtenScript()
    {
        TestTree tree;
        // The definition and its program must exist before the handler is built. The check of the
        // call string below stops the test if the handler has no way to call the program, as the
        // later checks would then mean little.
        tree.addIndenterFile(QStringLiteral("vesk_fake.ini"),
            "[header]\nindenterName=Fake Tool (test)\nindenterFileName=fake\n"
            "configFilename=fake.cfg\nuseCfgFileParameter=\"-c \"\ninputFileName=in\n"
            "outputFileName=in\n");
        tree.addIndenterFile(QStringLiteral("fake"), "#!/bin/sh\nexit 0\n", true);
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        QVERIFY(!handler.commandLineValues().indenterCallString.isEmpty());

        QString askedName, askedFilter, askedCaption;
        QString answer;
        UserPrompts &prompts = UserPrompts::instance();
        // This is a copy of the whole object, not a reference, so it keeps the real prompts while
        // the shared instance is changed. It is assigned back at the end of the test.
        const UserPrompts saved = prompts;
        // The lambda holds answer by reference: it is still null for the first call, which stands
        // for a cancelled dialog, and gets a path before the second. The other variables record
        // what the dialog was asked to show.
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
        // The remark in brackets is dropped from "Fake Tool (test)" before the name is proposed.
        QCOMPARE(askedName, QStringLiteral("call_Fake_Tool.sh"));
        QCOMPARE(askedFilter, QStringLiteral("Shell Script (*.sh);;All files (*.*)"));
#endif

        // The suffix comes from the proposed name, so the same lines serve both platforms. The out
        // folder lies apart from the indenters' folder, so a settings file written to the wrong
        // one of the two is noticed.
        answer = tree.root() + QStringLiteral("/out/myscript.") + QFileInfo(askedName).suffix();
        QDir().mkpath(QFileInfo(answer).path());
        access.createIndenterCallShellScript();
        QFile written(answer);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        // The usage line must carry the name chosen in the dialog, not the proposed
        // call_Fake_Tool.
        QVERIFY(bytes.contains(
            "Syntax is: myscript." + QFileInfo(askedName).suffix().toLatin1() + " filename"));
        // The script reads its own settings, beside it and named after it.
        const QString ownConfig = tree.root() + QStringLiteral("/out/myscript.fake.cfg");
        QVERIFY(QFile::exists(ownConfig));
#ifdef Q_OS_WIN
        // The batch script finds its settings through its folder variable, so it can be moved
        // together with them. The shell script below holds the absolute path in single quotes
        // instead.
        QVERIFY2(bytes.contains("\"%quenfoldScriptFolder%myscript.fake.cfg\""), bytes.constData());
#else
        QVERIFY2(bytes.contains("'" + ownConfig.toUtf8() + "'"), bytes.constData());
#endif
        // Saving a call script must not leave a settings file beside the indenter definitions.
        QVERIFY(!QFile::exists(tree.indentersDir() + QStringLiteral("/fake.cfg")));
#ifdef Q_OS_WIN
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
#else
        // A carriage return would become part of the commands for a Unix shell, and without the
        // owner's execute bit the script could not be started directly.
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(written.permissions() & QFileDevice::ExeOwner);
#endif
        prompts = saved;
    }

    void javaScriptIndenterRefused()
    {
        TestTree tree;
        tree.addIndenterFile(QStringLiteral("vesk_tool.ini"),
            "[header]\nindenterName=Tool\nindenterFileName=tool\ninputFileName=in\n"
            "outputFileName=out\n");
        tree.addIndenterFile(QStringLiteral("tool.js"), "unformattedCode");
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        // This makes sure that the definition really led to a JavaScript indenter; otherwise the
        // refusal below could have another cause.
        QVERIFY(handler.formatTask(QString())->javaScript);
        // Reports from setting up the handler are dropped, so that the count of one below covers
        // the refusal alone.
        recorder.clear();
        bool asked = false;
        UserPrompts &prompts = UserPrompts::instance();
        const UserPrompts saved = prompts;
        // The answer is a usable path, so if the handler did ask, it would have a place to write
        // to. The flag and the missing file thus check two separate things.
        prompts.saveFileName = [&](QWidget *, const QString &, const QString &, const QString &) {
            asked = true;
            return tree.root() + QStringLiteral("/script.sh");
        };
        access.createIndenterCallShellScript();
        // The prompts are restored before the checks, because a failing QVERIFY returns from the
        // test at once.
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
        // An empty parameter passes the input name as a plain argument, and the fake indenter
        // takes it as its input file.
        QTest::newRow("file argument, output file") << ""
                                                    << "-o "
                                                    << "out";
        QTest::newRow("standard input and output") << "<"
                                                   << "stdout"
                                                   << "out";
        QTest::newRow("standard input named with blanks around it") << " < "
                                                                    << "stdout"
                                                                    << "out";
        // The output name equals the input name, so the script has to take the changed copy as the
        // result.
        QTest::newRow("rewritten in place") << ""
                                            << "none"
                                            << "in";
    }

    void shellScriptFormatsTree()
    {
        QFETCH(QString, inputFileParameter);
        QFETCH(QString, outputFileParameter);
        QFETCH(QString, outputFileName);

        // The fake's file name, the tree and one of its folders contain blanks, so a path that the
        // script leaves unquoted falls apart and the run fails.
        QTemporaryDir dir;
        // A fake indenter: upper-cases its input, from a file or standard input,
        // into "-o FILE", standard output, or the input file itself. On "fail"
        // it writes a part and exits 1; on "silent" it writes nothing and exits 0,
        // as astyle and clang-format do on input they cannot read.
        const QString fake = dir.path() + QStringLiteral("/fake indenter.sh");
        {
            QFile file(fake);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The whole input is read before the target is opened, which the in-place case needs,
            // as opening the file for writing empties it. The $(cat) drops the line feeds at the
            // end and printf adds one back, so "int x;\n" becomes exactly "INT X;\n".
            file.write(
                "#!/bin/sh\n"
                "out=; in=\n"
                "while [ $# -gt 0 ]; do\n"
                "  case \"$1\" in -o) out=$2; shift 2;; --opt=*) shift;; *) in=$1; shift;; esac\n"
                "done\n"
                "if [ -n \"$in\" ]; then text=$(cat \"$in\"); else text=$(cat); fi\n"
                "target=${out:-${in:-/dev/stdout}}\n"
                "case \"$text\" in *fail*) echo partial >\"$target\"; exit 1;; *silent*) exit 0;; "
                "esac\n"
                "printf '%s\\n' \"$text\" | tr a-z A-Z >\"$target\"\n");
            file.close();
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }

        CallScriptValues v;
        v.indenterCallString = QLatin1Char('"') + fake + QLatin1Char('"');
        // A shell would expand $HOME and * and end the command at the semicolon if they stood
        // unquoted. The fake skips one argument that starts with --opt=, so a part split off from
        // it would be taken for the input file.
        v.parameterString = QStringLiteral("--opt='$HOME;*' ");
        v.inputFileParameter = inputFileParameter;
        v.inputFileName = QStringLiteral("in");
        v.outputFileParameter = outputFileParameter;
        v.outputFileName = outputFileName;
        v.parameterOrder = QStringLiteral("pio");
        v.fileTypes = QStringList { QStringLiteral("*.cpp"), QStringLiteral("Makefile") };
        // The values are a parameter because the script is written a second time below, without
        // file types. No execute bit is set, since the script is passed to /bin/sh.
        const auto writeScript = [&](const QString &path, const CallScriptValues &values) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(CallScript::withScriptName(
                CallScript::buildShellScript(values), QStringLiteral("call_fake.sh"))
                           .toUtf8());
        };
        const QString scriptPath = dir.path() + QStringLiteral("/call_fake.sh");
        writeScript(scriptPath, v);

        const auto write = [](const QString &path, const QByteArray &bytes) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // A file that can't be opened gives empty bytes, so a file deleted by the script fails the
        // comparisons below, which all expect some text.
        const auto content = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QString tree = dir.path() + QStringLiteral("/src tree");
        const QString a = tree + QStringLiteral("/a.cpp");
        const QString b = tree + QStringLiteral("/sub dir/b c.cpp");
        const QString makefile = tree + QStringLiteral("/sub dir/Makefile");
        const QString notes = tree + QStringLiteral("/notes.txt");
        const QString logo = tree + QStringLiteral("/logo.png");
        const QString object = tree + QStringLiteral("/.git/objects/ab/cd.cpp");
        const QString binary = tree + QStringLiteral("/binary.cpp");
        const QString failing = tree + QStringLiteral("/failing.cpp");
        const QString silent = tree + QStringLiteral("/sub dir/silent.cpp");
        // Each file but the first three has its own reason to stay unchanged: its type, the .git
        // folder, a zero byte, a failing run or an empty result. The length 7 is given for
        // binary.cpp because the literal would otherwise end at its zero byte.
        const QMap<QString, QByteArray> before { { a, "int x;\n" }, { b, "int x;\n" },
            { makefile, "all:\n" }, { notes, "int x;\n" }, { logo, "\x89PNG\r\n" },
            { object, "int x;\n" }, { binary, QByteArray("int\0x;\n", 7) }, { failing, "fail\n" },
            { silent,
                "silent\n" } };
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            write(it.key(), it.value());
        // The execute bit is set to see whether it survives when the script replaces the file's
        // text.
        QFile::setPermissions(a, QFile::permissions(a) | QFileDevice::ExeOwner);
        // A file of the user's own, named as the old scripts' temporary file.
        write(dir.path() + QStringLiteral("/out.tmp"), "mine\n");

        // Standard input is closed at once so that a command reading it sees its end and doesn't
        // wait. The working folder is the one that holds out.tmp, so a script using that name for
        // itself would overwrite the user's file.
        const auto run = [&](const QStringList &arguments, int *exitCode = nullptr) {
            QProcess process;
            process.setWorkingDirectory(dir.path());
            process.start(QStringLiteral("/bin/sh"), QStringList { scriptPath } + arguments);
            process.closeWriteChannel();
            process.waitForFinished(20000);
            if (exitCode)
                *exitCode = process.exitCode();
            return QString::fromUtf8(process.readAllStandardOutput());
        };

        // Without a suffix: the definition's file types, never a version-control
        // folder, no binary file, and only successful runs with a text.
        int exitCode = 0;
        QString output = run({ tree }, &exitCode);
        QVERIFY2(output.contains(QStringLiteral("Indenting file \"") + b + QLatin1Char('"')),
            qPrintable(output));
        // One file that fails makes the whole run exit with 1, although the good files are still
        // formatted.
        QCOMPARE(exitCode, 1);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const bool formatted = it.key() == a || it.key() == b || it.key() == makefile;
            QCOMPARE(content(it.key()), formatted ? it.value().toUpper() : it.value());
        }
        QVERIFY(QFile::permissions(a) & QFileDevice::ExeOwner);
        QCOMPARE(content(dir.path() + QStringLiteral("/out.tmp")), QByteArray("mine\n"));
        // These are a.cpp, notes.txt, logo.png, binary.cpp and failing.cpp; a sixth file would be
        // something the script left behind.
        QCOMPARE(QDir(tree).entryList(QDir::Files).size(), 5);
        // The script's work folders must be gone too, even after the runs that failed.
        QVERIFY(QDir(QDir::tempPath()).entryList({ QStringLiteral("quenfold-call.*") }).isEmpty());

        // A suffix given formats only its files.
        output = run({ tree, QStringLiteral("txt") }, &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(content(notes), QByteArray("INT X;\n"));
        QCOMPARE(content(object), QByteArray("int x;\n"));

        // One file given is formatted whatever its type, but only by a run that succeeds.
        write(notes, "int y;\n");
        output = run({ notes }, &exitCode);
        QVERIFY(output.contains(QStringLiteral("Indenting one file ") + notes));
        QCOMPARE(content(notes), QByteArray("INT Y;\n"));
        output = run({ failing }, &exitCode);
        QCOMPARE(exitCode, 1);
        QCOMPARE(content(failing), QByteArray("fail\n"));

        // Without file types a tree needs a suffix.
        CallScriptValues untyped = v;
        untyped.fileTypes.clear();
        // This overwrites the script at the path that run uses, so the calls from here on have no
        // types to fall back on.
        writeScript(scriptPath, untyped);
        write(a, "int x;\n");
        output = run({ tree }, &exitCode);
        QCOMPARE(exitCode, 1);
        QVERIFY2(output.contains(QStringLiteral("give the file suffix")), qPrintable(output));
        QCOMPARE(content(a), QByteArray("int x;\n"));

        // No argument and a path that doesn't exist must both end in the same error, followed by
        // the usage line with the name filled in by writeScript.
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
