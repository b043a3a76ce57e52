/*
 * Drives FormatRunner with real Unix programs and small scripts and reads the answers from a
 * QSignalSpy on its finished signal. A test starts a run, waits in a way that keeps the event loop
 * going, then looks at the FormatOutcome the signal carried. A run can be ended early in two ways:
 * cancel still delivers an outcome, stop delivers none. The temporary directory is declared before
 * the runner, so it outlives the runner even when a failed check returns early.
 */
#include "FormatRunner.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The program gets the text on standard input and answers on standard output, so a plain filter
// such as cat or tr can play the indenter.
FormatTask processTask(const QString &program, const QString &tempDir)
{
    FormatTask task;
    task.call.indenterCallString = program;
    task.call.inputFileParameter = u"<"_s;
    task.call.inputFileName = u"in"_s;
    task.call.outputFileParameter = u"stdout"_s;
    task.call.outputFileName = u"out"_s;
    task.call.parameterOrder = u"pio"_s;
    task.tempDirPath = tempDir;
    task.text = u"int x;\n"_s;
    task.extension = u"cpp"_s;
    return task;
}

// Reads the first signal only, and the spy must have caught one, since first() needs a list that
// is not empty. Later runs are read with at().
FormatOutcome outcomeOf(const QSignalSpy &spy)
{
    return spy.first().first().value<FormatOutcome>();
}

} // namespace

Q_DECLARE_METATYPE(FormatOutcome)

// Runs on a thread of their own, handed back through the event loop.
class tst_FormatRunner : public QObject {
    Q_OBJECT

private slots:
    // The spy can record the signal's argument only if the meta-object system knows its type, so
    // this has to come before the first spy.
    void initTestCase() { qRegisterMetaType<FormatOutcome>(); }

    void eventLoopGoesOnMeanwhile()
    {
        QTemporaryDir temp;
        FormatRunner runner;
        QSignalSpy finished(&runner, &FormatRunner::finished);
        int ticks = 0;
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
        timer.start();
        // The sleep makes the run last at least a second, time for about 100 ticks of the 10 ms
        // timer; the 10 demanded below leave room for a slow machine.
        QVERIFY(runner.start(processTask(u"/bin/sh -c \"sleep 1; tr a-z A-Z\""_s, temp.path())));
        QVERIFY(runner.isRunning());
        // Runs are not queued: a second one is refused while the first is on.
        QVERIFY(!runner.start(processTask(u"/bin/cat"_s, temp.path())));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
        QVERIFY(!runner.isRunning());
        const FormatOutcome outcome = outcomeOf(finished);
        QVERIFY(outcome.formatted);
        QCOMPARE(outcome.text, u"INT X;\n"_s);
        // A run that held the event loop would have let no tick through.
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    }

    void cancelled()
    {
        QTemporaryDir temp;
        FormatRunner runner;
        QSignalSpy finished(&runner, &FormatRunner::finished);
        QVERIFY(runner.start(processTask(u"/bin/sleep 30"_s, temp.path())));
        // Gives the program time to start, so that cancel meets a run in progress.
        QTest::qWait(200);
        runner.cancel();
        // The 5 seconds are far below the 30 of the sleep, so waiting for the program to end by
        // itself would fail here.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        const FormatOutcome outcome = outcomeOf(finished);
        QVERIFY(outcome.cancelled);
        QVERIFY(!outcome.formatted);
        QCOMPARE(outcome.text, u"int x;\n"_s);
        QVERIFY(outcome.reportText.isEmpty());
        // The next run starts afresh, not cancelled.
        QVERIFY(runner.start(processTask(u"/bin/cat"_s, temp.path())));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, 5000);
        QVERIFY(finished.at(1).first().value<FormatOutcome>().formatted);
    }

    void stoppedRunSaysNothing()
    {
        QTemporaryDir temp;
        QElapsedTimer clock;
        clock.start();
        {
            FormatRunner runner;
            QSignalSpy finished(&runner, &FormatRunner::finished);
            QVERIFY(runner.start(processTask(u"/bin/sleep 30"_s, temp.path())));
            QTest::qWait(100);
            runner.stop();
            QVERIFY(!runner.isRunning());
            // Lets the event loop deliver a signal still on its way before the count is taken.
            QTest::qWait(100);
            QCOMPARE(finished.count(), 0);
            QVERIFY(runner.start(processTask(u"/bin/sleep 30"_s, temp.path())));
            // The runner's end ends its run as well.
        }
        // The inner block has destroyed the runner by now. Had its end waited out the second
        // sleep, the clock would show more than 30000 ms.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(
            QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void javaScriptOnTheWorker_data()
    {
        QTest::addColumn<QByteArray>("script");
        // Both rows are written to the same upper.mjs, so the file name cannot tell the two forms
        // apart.
        QTest::newRow("plain script") << QByteArray("unformattedCode.toUpperCase();\n");
        QTest::newRow("module") << QByteArray("export default unformattedCode.toUpperCase();\n");
    }

    // One engine per run, made on the run's own thread.
    void javaScriptOnTheWorker()
    {
        QFETCH(QByteArray, script);
        QTemporaryDir temp;
        const QString path = temp.filePath(u"upper.mjs"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        FormatRunner runner;
        QSignalSpy finished(&runner, &FormatRunner::finished);
        // The spy counts across both runs: run 2 waits for a count of 2 and reads entry 1.
        for (int run = 1; run <= 2; ++run) {
            FormatTask task;
            task.javaScript = true;
            task.call.indenterCallString = path;
            task.text = u"var a;\n"_s;
            QVERIFY(runner.start(task));
            QTRY_COMPARE_WITH_TIMEOUT(finished.count(), run, 10000);
            const FormatOutcome outcome = finished.at(run - 1).first().value<FormatOutcome>();
            QVERIFY2(outcome.formatted, qPrintable(outcome.reportText));
            QCOMPARE(outcome.text, u"VAR A;\n"_s);
        }
    }
};

QTEST_MAIN(tst_FormatRunner)
#include "tst_FormatRunner.moc"
