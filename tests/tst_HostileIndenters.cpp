#include "TestSupport.h"
#include "hostile/HostileCases.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <csignal>

using HostileCases::Case;
Q_DECLARE_METATYPE(Case)

namespace {

const QString source = QStringLiteral("int main() { return 0; } // the user's own text\n");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile::remove(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}

qint64 processId(const QString &pidFile)
{
    return readFile(pidFile).trimmed().toLongLong();
}

bool isRunning(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// The peak resident memory of this process since the last reset, in MB.
void resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

qint64 peakMemoryMegabytes()
{
    const QByteArray status = readFile(QStringLiteral("/proc/self/status"));
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return -1;
}

// One indenter tree: the hostile definition and the script found as indenter "hostile".
struct HostileTree {
    explicit HostileTree(const Case &c) : hostileCase(c)
    {
        writeFile(
            tree.indentersDir() + QStringLiteral("/vesk_hostile.ini"), HostileCases::definition(c));
        useScript(QString::fromLatin1(c.script));
        writeFile(outsidePath(), outsideContent);
    }
    void useScript(const QString &name)
    {
        writeFile(scriptPath(), HostileCases::script(name), true);
    }
    QString scriptPath() const
    {
        return tree.indentersDir() + QStringLiteral("/hostile")
            + HostileCases::suffixOf(hostileCase);
    }
    QString outsidePath() const { return tree.indentersDir() + QStringLiteral("/outside.txt"); }
    QString tempFile(const QString &name) const { return tree.tempDir() + QLatin1Char('/') + name; }

    const Case &hostileCase;
    const QByteArray outsideContent = "a file of the user's, outside the temporary directory\n";
    TestTree tree;
};

} // namespace

// Indenters that hang, crash, flood, lie about their output or return no text,
// run through the window as the editor command runs them.
class tst_HostileIndenters : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(!QApplication::overrideCursor()); }

    void hostile_data();
    void hostile();
    void outputOfAnEarlierRunIsNotTaken();
};

void tst_HostileIndenters::hostile_data()
{
    QTest::addColumn<Case>("hostileCase");
    for (const Case &c : HostileCases::cases())
        QTest::newRow(c.name) << c;
}

void tst_HostileIndenters::hostile()
{
    QFETCH(Case, hostileCase);
    HostileTree hostile(hostileCase);
    ReportRecorder recorder;
    IndentHandler handler(0);
    // The window found the case's script, and runs it as its kind is run.
    const std::optional<FormatTask> task = handler.formatTask(QStringLiteral("cpp"));
    QVERIFY(task);
    QVERIFY2(task->call.indenterCallString.contains(hostile.scriptPath()),
        qPrintable(task->call.indenterCallString));
    QCOMPARE(task->javaScript, HostileCases::suffixOf(hostileCase) == u".js");
    recorder.clear();

    resetPeakMemory();
    QElapsedTimer clock;
    clock.start();
    const QString result = handler.runIndenter(source, QStringLiteral("cpp"));
    const qint64 milliseconds = clock.elapsed();
    const qint64 peak = peakMemoryMegabytes();

    const qint64 childId = processId(hostile.tempFile(QStringLiteral("child.pid")));
    const bool childAlive = isRunning(childId);
    if (childId > 0)
        ::kill(pid_t(childId), SIGKILL);
    const QStringList reports = recorder.reports();
    qInfo("%s: text %s / %s / %lld ms / peak %lld MB", hostileCase.name,
        result == source ? "kept" : "replaced",
        reports.isEmpty()
            ? "no report"
            : qPrintable(QStringLiteral("report \"%1\"")
                             .arg(reports.first().section(QStringLiteral(": "), 0, 0))),
        milliseconds, peak);

    // The run limit is 10 seconds, for processes and scripts alike.
    QVERIFY2(milliseconds < 15000, qPrintable(QStringLiteral("%1 ms").arg(milliseconds)));
    QCOMPARE(result, hostileCase.textKept ? source : source.toUpper());
    if (*hostileCase.reportTitle) {
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().startsWith(
                     QLatin1String(hostileCase.reportTitle) + QStringLiteral(": ")),
            qPrintable(reports.first()));
    } else {
        QCOMPARE(reports, QStringList());
    }
    QCOMPARE(HostileCases::temporaryFiles(hostile.tree.tempDir()), QStringList());

    // An indenter that outlives its limit is ended; one that is done is not waited
    // for beyond its own end, whatever its children do.
    QVERIFY(!isRunning(processId(hostile.tempFile(QStringLiteral("hostile.pid")))));
    if (childId > 0)
        QVERIFY2(childAlive, "the call waited for the indenter's child");
    QCOMPARE(readFile(hostile.outsidePath()), hostile.outsideContent);
    // Nothing of a runaway output is kept beyond the cap.
    if (peak > 0)
        QVERIFY2(peak < 512, qPrintable(QStringLiteral("peak memory %1 MB").arg(peak)));

    // The same window formats again once the indenter behaves.
    hostile.useScript(HostileCases::goodScriptOf(hostileCase));
    recorder.clear();
    QCOMPARE(handler.runIndenter(source, QStringLiteral("cpp")), source.toUpper());
    QCOMPARE(recorder.reports(), QStringList());
    QCOMPARE(HostileCases::temporaryFiles(hostile.tree.tempDir()), QStringList());
}

void tst_HostileIndenters::outputOfAnEarlierRunIsNotTaken()
{
    // A run past the limit writes half an output; the next indenter that writes
    // nothing must not hand that back as its result.
    const Case &hang = HostileCases::cases().first();
    QCOMPARE(QByteArray(hang.script), QByteArray("hang.sh"));
    HostileTree hostile(hang);
    ReportRecorder recorder;
    IndentHandler handler(0);
    QCOMPARE(handler.runIndenter(source, QStringLiteral("cpp")), source);

    hostile.useScript(QStringLiteral("silent.sh"));
    recorder.clear();
    QCOMPARE(handler.runIndenter(source, QStringLiteral("cpp")), source);
    QCOMPARE(recorder.reports().size(), 1);
    QVERIFY(recorder.reports().first().startsWith(QStringLiteral("Indenter output missing: ")));
}

QTEST_MAIN(tst_HostileIndenters)
#include "tst_HostileIndenters.moc"
