/*
 * Runs IndentHandler::resolveIndenterExecutable against fake programs placed in the indenters
 * directory and on the search path. It checks the return value, the call string, the file suffix
 * and the reports that are left behind. Each test builds a Fixture, places its files and then
 * calls resolve. The fakes write marker, log and pid files, from which a test learns what was
 * started, with which arguments and in which directory. Most cases are rows of one table;
 * repeated, empty and unfinished probes have tests of their own.
 */
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Most rows keep the system's search path, so no real program of this name may be on it, or
// "nothing found" would fail.
const QString toolName = QStringLiteral("quenfold-fake-tool");

// A file for a test to create. Without the executable bit the system refuses to start it directly,
// which is how the script, JavaScript and wine cases are reached.
struct FakeFile {
    QString name;
    QByteArray content;
    bool executable = true;
};
using FakeFiles = QList<FakeFile>;

// Reads a fake from the source directory compiled into the test. A missing one ends the whole run,
// as an empty file in its place could let a row that expects a failed start pass for the wrong
// reason.
QByteArray fake(const QString &name)
{
    QFile file(QStringLiteral(QUENFOLD_FAKE_INDENTERS_DIR) + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fake indenter %s", qPrintable(name));
    return file.readAll();
}

// Puts the content of one fake under any name, so the same script can play N, N.exe or wine.
FakeFile executable(const QString &name, const QString &fakeName)
{
    return { name, fake(fakeName), true };
}

FakeFile plain(const QString &name, const QByteArray &content)
{
    return { name, content, false };
}

// A failed QVERIFY leaves only this function: the test is marked as failed, but the caller goes
// on.
void writeFile(const QString &path, const FakeFile &file)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file.content);
    // Closed before anything can start it: the content has to be written out, and Linux does not
    // execute a file that is still open for writing.
    out.close();
    if (file.executable)
        QVERIFY(out.setPermissions(out.permissions() | QFileDevice::ExeOwner));
}

// A missing file reads as empty text, so a log that was not written shows up as a failed
// comparison, and a missing pid becomes 0.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

// Signal 0 is not delivered, it only asks whether the process can be signalled. The check for pid
// > 0 comes first because kill takes 0 and negative numbers as process groups, and a pid file that
// could not be read gives 0.
bool processAlive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// The search path of one test; the test's own processes keep the system tools.
class SearchPath {
public:
    // PATH belongs to the whole process. It is saved here and put back by the destructor, so one
    // test's fakes do not reach the next.
    SearchPath() : saved(qgetenv("PATH")) { }
    ~SearchPath() { qputenv("PATH", saved); }
    // The fake directory goes in front, so its programs win over real ones of the same name.
    // Without the system's path it is the sole entry, and an installed php or wine cannot be
    // found.
    void set(const QString &fakeDirectory, bool keepSystemPath)
    {
        QByteArray value = QFile::encodeName(fakeDirectory);
        if (keepSystemPath)
            value += ':' + saved;
        qputenv("PATH", value);
    }

private:
    QByteArray saved;
};

} // namespace

// Lets a list of files be the value of a test column.
Q_DECLARE_METATYPE(FakeFiles)

class tst_ExecutableResolution : public QObject {
    Q_OBJECT

private:
    // The order of the members matters. access is built from handler and has to follow it. On the
    // way out the handler goes first, then the recorder, then PATH is restored, and the temporary
    // directories are removed last.
    struct Fixture {
        TestTree tree;
        QTemporaryDir pathDir;
        SearchPath searchPath;
        ReportRecorder recorder;
        IndentHandler handler { 0 };
        IndentHandlerTestAccess access { handler };

        // Runs after the members are built, so reports made while the handler was being
        // constructed do not count for the test.
        Fixture() { recorder.clear(); }
        QString directory() const { return QDir(tree.indentersDir()).absolutePath(); }
        void addIndenters(const FakeFiles &files)
        {
            for (const FakeFile &file : files)
                writeFile(tree.indentersDir() + QLatin1Char('/') + file.name, file);
        }
        // A test that does not call this keeps the PATH it started with, without any fake on it.
        void setSearchPath(const FakeFiles &files, bool keepSystemPath)
        {
            for (const FakeFile &file : files)
                writeFile(pathDir.path() + QLatin1Char('/') + file.name, file);
            searchPath.set(pathDir.path(), keepSystemPath);
        }
        // Sets the name and the help parameter straight in the handler's fields, so no definition
        // file has to be loaded before the search.
        bool resolve(const QString &name, const QString &help = QStringLiteral("--help"))
        {
            access.indenterFileName() = name;
            access.showHelpParameter() = help;
            return handler.resolveIndenterExecutable();
        }
    };

    // The reports are compared word for word, so a change to the handler's message has to be made
    // here and in wineNotInstalled as well.
    static QString interpreterNeeded(const QString &interpreter)
    {
        return QStringLiteral("Interpreter needed: To use the selected indenter the program \"%1\" "
                              "needs to be available in the global environment. You should add an "
                              "entry to your path settings.")
            .arg(interpreter);
    }
    static QString wineNotInstalled()
    {
        return QStringLiteral("wine not installed: There exists only a win32 executable of the "
                              "indenter and wine does not seem to be installed. Please install "
                              "wine to be able to run the indenter.");
    }

private slots:
    // The first four columns set the scene, the last four are what the handler must leave behind.
    // Where a row has several files, they show which candidate wins.
    void outcomes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<FakeFiles>("indenters");
        QTest::addColumn<FakeFiles>("onSearchPath");
        QTest::addColumn<bool>("keepSystemPath");
        QTest::addColumn<QString>("callString"); // "D" stands for the indenters directory
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("reports");

        const QString n = toolName;
        const FakeFiles none;
        const FakeFile interpreter
            = executable(QStringLiteral("quenfold-sh"), QStringLiteral("quenfold-sh"));
        // The length is given because the fourth byte is zero: without it the array would end
        // after three bytes. 4 bytes and 20 characters of text make 24.
        const QByteArray windowsBytes("MZ\x90\x00 not for this system", 24);

        // One row for each suffix, with the same program behind it. For ".exe" the call string is
        // the quoted path ending in .exe and the suffix is ".exe"; without a suffix both are the
        // bare name's.
        for (const QString &suffix : { QString(), QStringLiteral(".exe"), QStringLiteral(".bat"),
                 QStringLiteral(".com"), QStringLiteral(".sh") }) {
            QTest::newRow(qPrintable(QStringLiteral("program \"%1\" in the directory").arg(suffix)))
                << n << FakeFiles { executable(n + suffix, QStringLiteral("marker.sh")) } << none
                << true << QStringLiteral("\"D/%1%2\"").arg(n, suffix) << suffix << true
                << QStringList();
        }
        // The probe asks whether the program starts, not whether it likes the help parameter.
        QTest::newRow("non-zero exit code counts as found")
            << n << FakeFiles { executable(n, QStringLiteral("exit3.sh")) } << none << true
            << QStringLiteral("\"D/%1\"").arg(n) << QString() << true << QStringList();
        QTest::newRow("N preferred to N.exe")
            << n
            << FakeFiles { executable(n, QStringLiteral("marker.sh")),
                   executable(n + QStringLiteral(".exe"), QStringLiteral("marker.sh")) }
            << none << true << QStringLiteral("\"D/%1\"").arg(n) << QString() << true
            << QStringList();
        // N lacks the executable bit and has no interpreter line, so the search moves on to the
        // next suffix instead of giving up.
        QTest::newRow("N.exe when N cannot be started")
            << n
            << FakeFiles { plain(n, "plain text"),
                   executable(n + QStringLiteral(".exe"), QStringLiteral("marker.sh")) }
            << none << true << QStringLiteral("\"D/%1.exe\"").arg(n) << QStringLiteral(".exe")
            << true << QStringList();

        // The script is not executable itself, so the interpreter named in its first line is put
        // in front. The path is quoted, the interpreter is not.
        QTest::newRow("script with an interpreter")
            << n
            << FakeFiles { plain(
                   n + QStringLiteral(".sh"), fake(QStringLiteral("interpreted-script"))) }
            << FakeFiles { interpreter } << true << QStringLiteral("quenfold-sh \"D/%1.sh\"").arg(n)
            << QStringLiteral(".sh") << true << QStringList();
        // A missing interpreter does not undo the find: the call string and the return value are
        // those of the row above, and only the report differs.
        QTest::newRow("interpreter missing")
            << n
            << FakeFiles { plain(
                   n + QStringLiteral(".sh"), fake(QStringLiteral("interpreted-script"))) }
            << none << true << QStringLiteral("quenfold-sh \"D/%1.sh\"").arg(n)
            << QStringLiteral(".sh") << true
            << QStringList { interpreterNeeded(QStringLiteral("quenfold-sh")) };
        // No slash stands before the interpreter's name here, and the #! stays part of it, in the
        // call string as well as in the report.
        QTest::newRow("#!php names itself")
            << n << FakeFiles { plain(n + QStringLiteral(".sh"), "#!php\n<?php echo 1; ?>\n") }
            << none << true << QStringLiteral("#!php \"D/%1.sh\"").arg(n) << QStringLiteral(".sh")
            << true << QStringList { interpreterNeeded(QStringLiteral("#!php")) };
        // The interpreter's name ends exactly at the 75th character of the line.
        QTest::newRow("first line cut at 75 characters")
            << n
            << FakeFiles { plain(
                   n, "#!/" + QByteArray(60, 'd') + "/quenfold-sh-beyond-the-cut\nexit 0\n") }
            << FakeFiles { interpreter } << true << QStringLiteral("quenfold-sh \"D/%1\"").arg(n)
            << QString() << true << QStringList();
        // The extension is part of the name here, so the suffix stays empty. The file goes to php
        // -f even though it could be started itself.
        QTest::newRow("php file with php")
            << n + QStringLiteral(".php")
            << FakeFiles { executable(n + QStringLiteral(".php"), QStringLiteral("marker.sh")) }
            << FakeFiles { executable(QStringLiteral("php"), QStringLiteral("php")) } << true
            << QStringLiteral("php -f \"D/%1.php\"").arg(n) << QString() << true << QStringList();
        // The upper-case extension is recognised too, and the path keeps its spelling. The report
        // names "php -f", the whole command, and not just php.
        QTest::newRow("php file without php")
            << n + QStringLiteral(".PHP")
            << FakeFiles { executable(n + QStringLiteral(".PHP"), QStringLiteral("marker.sh")) }
            // Without the system's path: CI installs php for a definition of its own.
            << none << false << QStringLiteral("php -f \"D/%1.PHP\"").arg(n) << QString() << true
            << QStringList { interpreterNeeded(QStringLiteral("php -f")) };

        // The call string is the bare path without quotes, unlike that of a program.
        QTest::newRow("JavaScript file")
            << n << FakeFiles { plain(n + QStringLiteral(".js"), "unformattedCode") } << none
            << true << QStringLiteral("D/%1.js").arg(n) << QStringLiteral(".js") << true
            << QStringList();
        // Neither N nor N.sh is executable or has an interpreter line, so both drop out before the
        // JavaScript file is taken.
        QTest::newRow("JavaScript after files that cannot run")
            << n
            << FakeFiles { plain(n, "plain text"),
                   plain(n + QStringLiteral(".sh"), "echo no first line\n"),
                   plain(n + QStringLiteral(".js"), "unformattedCode") }
            << none << true << QStringLiteral("D/%1.js").arg(n) << QStringLiteral(".js") << true
            << QStringList();
        QTest::newRow("JavaScript loses to a runnable program")
            << n
            << FakeFiles { executable(n + QStringLiteral(".bat"), QStringLiteral("marker.sh")),
                   plain(n + QStringLiteral(".js"), "unformattedCode") }
            << none << true << QStringLiteral("\"D/%1.bat\"").arg(n) << QStringLiteral(".bat")
            << true << QStringList();

        // A program found through the search path is called by its name alone, without directory
        // or quotes.
        QTest::newRow("global environment")
            << n << none << FakeFiles { executable(n, QStringLiteral("marker.sh")) } << true << n
            << QString() << true << QStringList();
        // The suffix has to be part of the call string, as the system does not add .sh when it
        // looks for a program.
        QTest::newRow("global environment with .sh")
            << n << none
            << FakeFiles { executable(n + QStringLiteral(".sh"), QStringLiteral("marker.sh")) }
            << true << n + QStringLiteral(".sh") << QStringLiteral(".sh") << true << QStringList();
        QTest::newRow("directory preferred to the global environment")
            << n << FakeFiles { executable(n, QStringLiteral("marker.sh")) }
            << FakeFiles { executable(n, QStringLiteral("marker.sh")) } << true
            << QStringLiteral("\"D/%1\"").arg(n) << QString() << true << QStringList();

        // The file cannot be started directly, so it is passed to the wine on the search path,
        // with its path in quotes.
        QTest::newRow("Windows executable under wine")
            << n << FakeFiles { plain(n + QStringLiteral(".exe"), windowsBytes) }
            << FakeFiles { executable(QStringLiteral("wine"), QStringLiteral("wine")) } << true
            << QStringLiteral("wine \"D/%1.exe\"").arg(n) << QStringLiteral(".exe") << true
            << QStringList();
        QTest::newRow("Windows .com under wine")
            << n << FakeFiles { plain(n + QStringLiteral(".com"), windowsBytes) }
            << FakeFiles { executable(QStringLiteral("wine"), QStringLiteral("wine")) } << true
            << QStringLiteral("wine \"D/%1.com\"").arg(n) << QStringLiteral(".com") << true
            << QStringList();
        // The system's path is left out so that an installed wine cannot turn this into a find.
        // The suffix is still .exe although the call string is empty and the search failed.
        QTest::newRow("Windows executable without wine")
            << n << FakeFiles { plain(n + QStringLiteral(".exe"), windowsBytes) } << none << false
            << QString() << QStringLiteral(".exe") << false << QStringList { wineNotInstalled() };

        // No report comes from the search itself in this case; the return value and the empty call
        // string are the whole answer.
        QTest::newRow("nothing found")
            << n << none << none << true << QString() << QString() << false << QStringList();
        // wine helps with a Windows file that exists. Its presence alone must not produce a call
        // string.
        QTest::newRow("wine alone finds nothing")
            << n << none << FakeFiles { executable(QStringLiteral("wine"), QStringLiteral("wine")) }
            << true << QString() << QString() << false << QStringList();
    }
    void outcomes()
    {
        QFETCH(QString, name);
        QFETCH(FakeFiles, indenters);
        QFETCH(FakeFiles, onSearchPath);
        QFETCH(bool, keepSystemPath);
        QFETCH(QString, callString);
        QFETCH(QString, suffix);
        QFETCH(bool, found);
        QFETCH(QStringList, reports);

        Fixture f;
        f.addIndenters(indenters);
        f.setSearchPath(onSearchPath, keepSystemPath);
        // Left-overs of an earlier indenter. Where nothing is found the row expects both fields
        // empty, which shows that the search clears them and does not merely leave them alone.
        f.access.indenterCallString() = QStringLiteral("left from before");
        f.access.indenterFileSuffix() = QStringLiteral(".bat");

        QCOMPARE(f.resolve(name), found);
        // The placeholder is filled in here because the temporary directory does not exist yet
        // when the rows are made. "D/N.js" becomes the fixture's directory, a slash and N.js.
        QCOMPARE(f.access.indenterCallString(),
            QString(callString).replace(QStringLiteral("D/"), f.directory() + QLatin1Char('/')));
        QCOMPARE(f.access.indenterFileSuffix(), suffix);
        // The whole list is compared, so a report too many fails the row just like a missing one.
        QCOMPARE(f.recorder.reports(), reports);
    }

    void probesRunInTheIndentersDirectoryWithTheHelpParameter()
    {
        Fixture f;
        f.addIndenters({ executable(toolName, QStringLiteral("logging-indenter.sh")) });
        // A help parameter other than the fixture's default shows that the definition's own value
        // reaches the program.
        QVERIFY(f.resolve(toolName, QStringLiteral("--version")));
        const QString log = readAll(f.directory() + QStringLiteral("/fake.log"));
        QCOMPARE(log, QStringLiteral("arg:--version\ncwd:%1\n").arg(f.directory()));
    }

    void interpreterProbedWithDashH()
    {
        Fixture f;
        f.addIndenters({ plain(
            toolName + QStringLiteral(".sh"), fake(QStringLiteral("interpreted-script"))) });
        f.setSearchPath(
            { executable(QStringLiteral("quenfold-sh"), QStringLiteral("quenfold-sh")) }, true);
        QVERIFY(f.resolve(toolName));
        // The interpreter is asked with -h, although the help parameter of the indenter is --help
        // here.
        QCOMPARE(
            readAll(f.directory() + QStringLiteral("/interpreter.log")), QStringLiteral("-h\n"));
    }

    // A switch back to an indenter already found starts no process; a program
    // changed since, in the indenters folder or on the search path, is probed again.
    void programProbedOncePerProcessUntilItChanges_data()
    {
        QTest::addColumn<bool>("onSearchPath");
        QTest::newRow("in the indenters folder") << false;
        QTest::newRow("on the search path") << true;
    }
    void programProbedOncePerProcessUntilItChanges()
    {
        QFETCH(bool, onSearchPath);
        Fixture f;
        const FakeFile program = executable(toolName, QStringLiteral("marker.sh"));
        QString programPath;
        if (onSearchPath) {
            f.setSearchPath({ program }, true);
            programPath = f.pathDir.path() + QLatin1Char('/') + toolName;
        } else {
            f.addIndenters({ program });
            programPath = f.directory() + QLatin1Char('/') + toolName;
        }
        // The marker is looked for in the indenters directory in both rows, also when the program
        // itself lies on the search path, because probes run in that directory.
        const QString marker = f.directory() + QStringLiteral("/started.marker");
        QVERIFY(f.resolve(toolName));
        // Removed after the first probe, so that its return or absence tells whether the program
        // was started again.
        QVERIFY(QFile::remove(marker));
        const QString callString = f.access.indenterCallString();

        QVERIFY(f.resolve(toolName));
        // The second search succeeds without a new marker, so its answer was remembered. The call
        // string has to be the same as after a real probe.
        QVERIFY(!QFile::exists(marker));
        QCOMPARE(f.access.indenterCallString(), callString);

        QFile file(programPath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Only the time stamp changes, not the content. Five seconds are enough for file systems
        // that store times coarsely to show a difference.
        QVERIFY(file.setFileTime(
            QFileInfo(programPath).lastModified().addSecs(5), QFileDevice::FileModificationTime));
        // Must happen before the next search, which would otherwise try to start a program that is
        // still open for writing.
        file.close();
        QVERIFY(f.resolve(toolName));
        QVERIFY(QFile::exists(marker));
    }

    void phpFileNeverStartedDirectly()
    {
        Fixture f;
        const QString name = toolName + QStringLiteral(".php");
        // The file is executable and would leave a marker if it were started directly. The log of
        // the fake php shows instead that php alone was asked, with -f -h.
        f.addIndenters({ executable(name, QStringLiteral("marker.sh")) });
        f.setSearchPath({ executable(QStringLiteral("php"), QStringLiteral("php")) }, true);
        QVERIFY(f.resolve(name));
        QVERIFY(!QFile::exists(f.directory() + QStringLiteral("/started.marker")));
        QCOMPARE(readAll(f.directory() + QStringLiteral("/php.log")), QStringLiteral("-f -h\n"));
    }

    void emptyNameStartsNothing()
    {
        Fixture f;
        // Files that only an unguarded search for the empty name would find and start.
        f.addIndenters({ executable(QStringLiteral(".exe"), QStringLiteral("marker.sh")),
            executable(QStringLiteral(".sh"), QStringLiteral("marker.sh")),
            plain(QStringLiteral(".js"), "unformattedCode") });
        f.setSearchPath({ executable(QStringLiteral(".exe"), QStringLiteral("marker.sh")) }, true);
        f.access.indenterCallString() = QStringLiteral("left from before");
        f.access.indenterFileSuffix() = QStringLiteral(".exe");
        QVERIFY(!f.resolve(QString()));
        // The values set above must be gone, or a later run would use the call string of the
        // previous indenter.
        QVERIFY(f.access.indenterCallString().isEmpty());
        QVERIFY(f.access.indenterFileSuffix().isEmpty());
        QVERIFY(!QFile::exists(f.directory() + QStringLiteral("/started.marker")));
        QVERIFY(f.recorder.reports().isEmpty());
    }

    void directoryWithBlanks()
    {
        Fixture f;
        const QString spaced = f.tree.root() + QStringLiteral("/indenters with blanks");
        QVERIFY(QDir().mkpath(spaced));
        // Points the handler at the new directory. The fixture's directory() still names the old
        // one, so the paths below are built from spaced.
        f.access.indentersDirPath() = spaced;
        writeFile(spaced + QLatin1Char('/') + toolName,
            executable(toolName, QStringLiteral("marker.sh")));
        QVERIFY(f.resolve(toolName));
        // The quotes keep a path with blanks together as one word of the command line.
        QCOMPARE(f.access.indenterCallString(), QStringLiteral("\"%1/%2\"").arg(spaced, toolName));
        QVERIFY(QFile::exists(spaced + QStringLiteral("/started.marker")));
    }

    // Bounds around the 2-second probe limit, wide enough for a loaded machine.
    static void checkProbeTime(qint64 milliseconds)
    {
        // A shorter time means that the probe ended by itself and the limit was not tested, a
        // longer one that it was not cut off. The 100 ms below the limit allow for a timer that
        // fires a little early.
        QVERIFY2(milliseconds >= 1900 && milliseconds < 5000,
            qPrintable(QStringLiteral("%1 ms").arg(milliseconds)));
    }

    // The slow cases, which need the real 2-second limit, in one place.
    void probesThatDoNotFinish()
    {
        {
            Fixture f;
            f.addIndenters({ executable(toolName, QStringLiteral("sleeper.sh")) });
            QElapsedTimer clock;
            clock.start();
            // A program still running at the limit has been started, so it counts as found.
            QVERIFY(f.resolve(toolName));
            checkProbeTime(clock.elapsed());
            QCOMPARE(f.access.indenterCallString(),
                QStringLiteral("\"%1/%2\"").arg(f.directory(), toolName));
            const qint64 probePid
                = readAll(f.directory() + QStringLiteral("/sleeper.pid")).trimmed().toLongLong();
            const qint64 childPid = readAll(f.directory() + QStringLiteral("/sleeper-child.pid"))
                                        .trimmed()
                                        .toLongLong();
            QVERIFY(probePid > 0);
            // Tried repeatedly because the end of a killed process is not immediate. It also has
            // to be reaped by its parent, since signal 0 still reaches a process that has ended
            // but was not collected.
            QTRY_VERIFY(!processAlive(probePid));
            // The sleeper's own child may outlive the probe. The test ends it here so that it does
            // not stay behind.
            if (processAlive(childPid))
                ::kill(pid_t(childPid), SIGKILL);
        }
        {
            Fixture f;
            f.addIndenters({ plain(toolName + QStringLiteral(".exe"), "MZ") });
            f.setSearchPath(
                { executable(QStringLiteral("wine"), QStringLiteral("hanging-wine")) }, true);
            QElapsedTimer clock;
            clock.start();
            // The opposite of the case above: a wine that does not answer within the limit counts
            // as not installed, so the search fails with that report.
            QVERIFY(!f.resolve(toolName));
            checkProbeTime(clock.elapsed());
            QVERIFY(f.access.indenterCallString().isEmpty());
            QCOMPARE(f.access.indenterFileSuffix(), QStringLiteral(".exe"));
            QCOMPARE(f.recorder.reports(), QStringList { wineNotInstalled() });
        }
    }
};

QTEST_MAIN(tst_ExecutableResolution)
#include "tst_ExecutableResolution.moc"
