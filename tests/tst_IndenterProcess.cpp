/*
 * Exercises the functions that run an indenter under limits on time and output, read its output
 * file back, tell text from other bytes and clear away temporary files. Most tests are driven by
 * data: a function ending in _data fills a table, and its namesake runs once per row, fetching the
 * columns by name and type. Small scripts play the indenter and leave pid files, by which
 * processGone() can tell whether they were really ended. Tests that touch the disk work in a
 * QTemporaryDir of their own, so they share no state and may run in any order.
 */
#include "IndenterProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <signal.h>
#include <sys/stat.h>

using IndenterProcess::Failure;
using IndenterProcess::OutputFileRead;
// Lets the enum travel through the test tables as a column type; it has to stand outside any
// namespace and before the first addColumn() or QFETCH that uses it.
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(OutputFileRead)

namespace {

// The result is the start of a command line, to which a row may append arguments.
QString fake(const char *name)
{
    return QStringLiteral(QUENFOLD_FAKE_INDENTERS_DIR "/") + QLatin1String(name);
}

// A zombie counts as gone: it runs no more, and a container's first process
// may never reap it.
bool processGone(const QString &pidFile)
{
    QFile file(pidFile);
    // A missing or empty pid file counts as not gone, so a script that never started cannot make
    // the check pass.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 pid = file.readAll().trimmed().toLongLong();
    if (pid <= 0)
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray fields = stat.readAll();
    // The line reads "pid (name) state ...", and the name may itself hold spaces or brackets,
    // hence the search for the last one. In "42 (sh) Z 1" that bracket is at 6, so the state is
    // read at 8.
    return fields.mid(fields.lastIndexOf(')') + 2, 1) == "Z";
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// The runner and the files around a run, called as the window calls them.
class tst_IndenterProcess : public QObject {
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void floodIsCutAtTheLimit();
    void endedEarlyWithItsChildren_data();
    void endedEarlyWithItsChildren();
    void readOutputFile_data();
    void readOutputFile();
    void isText_data();
    void isText();
    void removeTemporaryPath_data();
    void removeTemporaryPath();
    void runFolder();
};

void tst_IndenterProcess::run_data()
{
    // "W" in a command line stands for the working directory.
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QByteArray>("standardInput"); // none when null
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("standardOutput");
    QTest::addColumn<QByteArray>("standardError");

    QTest::newRow("channels kept apart")
        << QStringLiteral("/bin/sh -c \"printf out; printf err >&2\"") << QByteArray()
        << Failure::None << 0 << QByteArray("out") << QByteArray("err");
    // A nonzero exit code is not a failure of the run: the failure stays None and the code is
    // handed on with both outputs.
    QTest::newRow("exit code with its output") << fake("exit3.sh") << QByteArray() << Failure::None
                                               << 3 << QByteArray("exit3 says <hello> & \"bye\"")
                                               << QByteArray("exit3 complains\nabout two lines");
    QTest::newRow("standard input from the file")
        << QStringLiteral("/bin/cat") << QByteArray("fed\r\nlines") << Failure::None << 0
        << QByteArray("fed\r\nlines") << QByteArray();
    QTest::newRow("runs in the working directory")
        << QStringLiteral("/bin/sh -c pwd") << QByteArray() << Failure::None << 0
        << QByteArray("W\n") << QByteArray();
    QTest::newRow("missing program") << QStringLiteral("/nonexistent/indenter") << QByteArray()
                                     << Failure::FailedToStart << 0 << QByteArray() << QByteArray();
    // What was written before the crash is still returned, but the failure is Crashed and the exit
    // code is expected to be 0.
    QTest::newRow("crash is no result")
        << fake("crasher.sh") + QStringLiteral(" W/out") << QByteArray() << Failure::Crashed << 0
        << QByteArray("partial output") << QByteArray();
}

void tst_IndenterProcess::run()
{
    QFETCH(QString, commandLine);
    QFETCH(QByteArray, standardInput);
    QFETCH(Failure, failure);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, standardOutput);
    QFETCH(QByteArray, standardError);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The canonical path, as pwd prints it.
    const QString work = QDir(dir.path()).canonicalPath();
    // Every capital W is replaced, here and in the expected output below, so a row must not use
    // that letter for anything else.
    IndenterProcess::Request request { commandLine.replace(QLatin1Char('W'), work), work, {} };
    // The test is for null, not for empty: an empty array that is not null would still create an
    // input file and pass it on.
    if (!standardInput.isNull()) {
        request.standardInputFile = work + QStringLiteral("/input");
        QVERIFY(writeFile(request.standardInputFile, standardInput));
    }

    const IndenterProcess::Result result = IndenterProcess::run(request);
    QCOMPARE(result.failure, failure);
    // The description must be empty exactly when there was no failure.
    QCOMPARE(result.failure == Failure::None, result.errorDescription.isEmpty());
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY(!result.outputTooLarge);
    // pwd prints the path as bytes in the local encoding, so the expected path is converted the
    // same way.
    QCOMPARE(result.standardOutput, standardOutput.replace('W', work.toLocal8Bit()));
    QCOMPARE(result.standardError, standardError);
}

void tst_IndenterProcess::floodIsCutAtTheLimit()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const IndenterProcess::Result result
        = IndenterProcess::run({ fake("flood.sh") + QStringLiteral(" stdout"), dir.path(), {} });
    QVERIFY(result.outputTooLarge);
    // Exactly the limit, not merely at most: the output up to the cap is kept and nothing beyond
    // it.
    QCOMPARE(result.standardOutput.size(), IndenterProcess::outputLimitBytes);
}

void tst_IndenterProcess::endedEarlyWithItsChildren_data()
{
    QTest::addColumn<int>("timeLimitMs");
    QTest::addColumn<int>("cancelAfterMs"); // never when negative
    QTest::addColumn<Failure>("failure");

    // The time limit is far beyond both the 300 ms and the 5 seconds allowed below, so only the
    // cancellation can end this run in time. In the next row it is the other way round: no
    // cancelling thread is started.
    QTest::newRow("cancelled from another thread") << 10000 << 300 << Failure::Cancelled;
    QTest::newRow("past the time limit") << 300 << -1 << Failure::TimedOut;
}

// The wrapper's own child would otherwise sleep on, holding the run's files.
void tst_IndenterProcess::endedEarlyWithItsChildren()
{
    QFETCH(int, timeLimitMs);
    QFETCH(int, cancelAfterMs);
    QFETCH(Failure, failure);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Atomic because the other thread sets it while run() may be reading it through the pointer in
    // the request. It must live until the thread has been joined.
    std::atomic<bool> cancelled { false };
    IndenterProcess::Request request { fake("sleeper.sh"), dir.path(), {} };
    request.timeLimitMs = timeLimitMs;
    request.cancelled = &cancelled;
    std::thread canceller;
    if (cancelAfterMs >= 0)
        canceller = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(cancelAfterMs));
            cancelled = true;
        });
    QElapsedTimer clock;
    clock.start();
    const IndenterProcess::Result result = IndenterProcess::run(request);
    const qint64 elapsed = clock.elapsed();
    // Joined before the first check: a failing check returns from the function, and destroying a
    // thread that is still joinable terminates the program. In the time limit row no thread was
    // started, so there is nothing to join.
    if (canceller.joinable())
        canceller.join();

    QCOMPARE(result.failure, failure);
    QVERIFY(!result.errorDescription.isEmpty());
    // Far below the sleeper's 30 seconds, wide enough for a loaded machine.
    QVERIFY2(elapsed < 5000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    // The script itself must be gone as soon as run() returns, while its child gets a little time
    // to disappear and is polled for.
    QVERIFY(processGone(dir.path() + QStringLiteral("/sleeper.pid")));
    QTRY_VERIFY(processGone(dir.path() + QStringLiteral("/sleeper-child.pid")));
}

void tst_IndenterProcess::readOutputFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<OutputFileRead>("read");
    QTest::addColumn<QByteArray>("bytes");

    // The length is given because the array holds a NUL; without it the constructor would stop
    // after the four bytes before it.
    QTest::newRow("plain file, bytes as written")
        << QStringLiteral("file") << OutputFileRead::Read << QByteArray("a\r\nb\0c", 6);
    // An empty file is a successful read of nothing, unlike a missing one.
    QTest::newRow("empty file") << QStringLiteral("empty") << OutputFileRead::Read << QByteArray();
    QTest::newRow("missing") << QStringLiteral("missing") << OutputFileRead::Missing
                             << QByteArray();
    QTest::newRow("directory") << QStringLiteral("directory") << OutputFileRead::Missing
                               << QByteArray();
    QTest::newRow("link to a file is not followed")
        << QStringLiteral("link") << OutputFileRead::Missing << QByteArray();
    QTest::newRow("named pipe does not block")
        << QStringLiteral("fifo") << OutputFileRead::Missing << QByteArray();
    QTest::newRow("beyond the limit")
        << QStringLiteral("large") << OutputFileRead::TooLarge << QByteArray();
}

void tst_IndenterProcess::readOutputFile()
{
    QFETCH(QString, kind);
    QFETCH(OutputFileRead, read);
    QFETCH(QByteArray, bytes);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("output"));
    const QString target = dir.filePath(QStringLiteral("users-file"));
    if (kind == u"file" || kind == u"empty") {
        QVERIFY(writeFile(path, bytes));
    } else if (kind == u"directory") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"link") {
        QVERIFY(writeFile(target, "the user's own text"));
        // The target exists and has content, so Missing can only come from refusing the link, not
        // from a link that leads nowhere.
        QVERIFY(QFile::link(target, path));
    } else if (kind == u"fifo") {
        // The pipe has no writer, so an ordinary blocking open for reading would wait forever and
        // hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"large") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte past the limit is the smallest size that must be refused. Resizing sets the
        // length without writing the data out.
        QVERIFY(file.resize(IndenterProcess::outputLimitBytes + 1));
    }

    QByteArray got;
    QCOMPARE(IndenterProcess::readOutputFile(path, got), read);
    // The bytes are compared only after a successful read; what the array holds otherwise is left
    // open.
    if (read == OutputFileRead::Read)
        QCOMPARE(got, bytes);
}

void tst_IndenterProcess::isText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("text");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ASCII with CRLF") << QByteArray("int a;\r\n") << true;
    QTest::newRow("UTF-8") << QByteArray("caf\xC3\xA9") << true;
    // In UTF-8 the byte E9 opens a sequence of three, and here nothing follows it, so the bytes
    // are not valid UTF-8.
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xE9") << false;
    // A NUL is valid UTF-8 and is still refused as text. The length 3 keeps it and the byte after
    // it in the array.
    QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << false;
}

void tst_IndenterProcess::isText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, text);
    QCOMPARE(IndenterProcess::isText(bytes), text);
}

void tst_IndenterProcess::removeTemporaryPath_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");

    QTest::newRow("file") << QStringLiteral("indentinput.cpp") << QStringLiteral("file") << true;
    QTest::newRow("directory with content")
        << QStringLiteral("indentoutput.cpp") << QStringLiteral("directory") << true;
    QTest::newRow("link, its target kept")
        << QStringLiteral("indentoutput.cpp") << QStringLiteral("link") << true;
    QTest::newRow("link to a folder, its content kept")
        << QStringLiteral("indentoutput.cpp") << QStringLiteral("folder link") << true;
    // With an empty name or a dot the joined path is the temporary folder itself, so removing it
    // would take everything inside along.
    QTest::newRow("empty name leaves the folder") << QString() << QStringLiteral("none") << false;
    QTest::newRow("dot leaves the folder")
        << QStringLiteral(".") << QStringLiteral("none") << false;
    QTest::newRow("name reaching out")
        << QStringLiteral("../outside") << QStringLiteral("outside") << false;
}

void tst_IndenterProcess::removeTemporaryPath()
{
    QFETCH(QString, fileName);
    QFETCH(QString, kind);
    QFETCH(bool, removed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString tempDir = dir.filePath(QStringLiteral("temp"));
    QVERIFY(QDir().mkdir(tempDir));
    // An unrelated neighbour that has to survive in every row, as does the file outside the
    // folder.
    const QString sentinel = tempDir + QStringLiteral("/kept");
    QVERIFY(writeFile(sentinel, "kept"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    QVERIFY(writeFile(outside, "the user's own text"));
    const QString path = tempDir + QLatin1Char('/') + fileName;
    if (kind == u"file") {
        QVERIFY(writeFile(path, "left over"));
    } else if (kind == u"directory") {
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inner")));
        QVERIFY(writeFile(path + QStringLiteral("/inner/file"), "x"));
    } else if (kind == u"link") {
        QVERIFY(QFile::link(outside, path));
    } else if (kind == u"folder link") {
        // The link leads to the parent of the temporary folder, so following it while deleting
        // would destroy both the sentinel and the outside file.
        QVERIFY(QFile::link(dir.path(), path));
    }

    IndenterProcess::removeTemporaryPath(tempDir, fileName);
    // exists() follows links and reports false for one whose target is gone, so a link left behind
    // has to be looked for separately.
    QCOMPARE(!QFileInfo(path).isSymLink() && !QFileInfo::exists(path), removed);
    QVERIFY(QFile::exists(sentinel));
    QVERIFY(QFile::exists(outside));
}

// Each run's folder is its own, private, and goes with everything in it; a link
// put in its place goes as a link.
void tst_IndenterProcess::runFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Only named here, not created, so the first RunFolder has to make it.
    const QString tempDir = dir.filePath(QStringLiteral("temp"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere));
    QVERIFY(writeFile(elsewhere + QStringLiteral("/kept"), "the user's own"));
    QString firstPath;
    {
        // Both objects live in this inner block, so their destructors have run by the time the
        // checks after it look at the disk.
        const IndenterProcess::RunFolder first(tempDir);
        const IndenterProcess::RunFolder second(tempDir);
        QVERIFY(first.isValid() && second.isValid());
        firstPath = first.path();
        QVERIFY(first.path() != second.path());
        QCOMPARE(QFileInfo(first.path()).absolutePath(), tempDir);
        // Qt reports the rights of the current user next to those of the owner. Those bits are
        // masked out, and any right for group or others makes the comparison fail.
        QCOMPARE(QFile::permissions(first.path())
                & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(QDir().mkpath(first.path() + QStringLiteral("/inner")));
        QVERIFY(writeFile(first.path() + QStringLiteral("/inner/out.cpp"), "x"));
        // The second folder is swapped for a link to a folder with content while its object is
        // still alive, so the destructor meets the link.
        QVERIFY(QDir(second.path()).removeRecursively());
        QVERIFY(QFile::link(elsewhere, second.path()));
    }
    QVERIFY(!QFileInfo::exists(firstPath));
    // QDir::System makes the listing include broken links and special files, which would otherwise
    // go unnoticed.
    QCOMPARE(QDir(tempDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
        QStringList());
    QVERIFY(QFile::exists(elsewhere + QStringLiteral("/kept")));
}

QTEST_GUILESS_MAIN(tst_IndenterProcess)
#include "tst_IndenterProcess.moc"
