/*
 * Starts the host program with --format as a child process on a private copy of the installed tree
 * and checks the document, the exit code, the reports on standard error and what remains on disk.
 * HostileDist builds that copy in a temporary directory, and its format() returns what one run did
 * as a HostRun. Both tests write the document, format it, check the outcome, then put the tree
 * right and format again in the same place, so that anything harmful left by the first run shows
 * in the second.
 */
#include "hostile/HostileCases.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>

using HostileCases::Case;
Q_DECLARE_METATYPE(Case)

namespace {

// A successful run is recognised by source.toUpper(), so this text needs lowercase letters;
// without them kept and replaced text would look the same.
const QByteArray source = "int main() { return 0; } // the user's own text\n";
const QByteArray outsideContent = "a file of the user's, outside the temporary directory\n";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    // Removing first creates a new file: a link at this path is replaced instead of written
    // through, and the permissions of an earlier file do not carry over.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return !executable || file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

bool isRunning(qint64 pid)
{
    // Signal 0 only asks whether the process exists. A refusal for lack of permission still proves
    // that it does, so ESRCH alone counts as gone. A missing or empty pid file gives 0, which must
    // not reach kill(), where 0 means the caller's whole process group.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

struct HostRun {
    // True only for a normal exit within the time limit; a crash or a failed start leaves it
    // false.
    bool finished = false;
    int exitCode = -1;
    // The report lines of standard error, without their "report: " prefix.
    QStringList reports;
    qint64 milliseconds = 0;
    QByteArray errors;
};

// A copy of the ready-to-run tree whose only indenter is the hostile one.
class HostileDist {
public:
    explicit HostileDist(const Case &c) : hostileCase(c)
    {
        const QString dist = QStringLiteral(QUENFOLD_DIST_DIR);
        const QString plugin = QStringLiteral("/plugins/Quenfold_NPP/Quenfold_NPP.so");
        const QString engine = QStringLiteral("/plugins/Quenfold_NPP/quenfold_javascript.so");
        // The chain stops at the first step that fails and leaves valid false. The directories
        // come before the copies because QFile::copy creates none.
        valid = dir.isValid() && QDir().mkpath(path(QStringLiteral("plugins/Quenfold_NPP")))
            && QDir().mkpath(path(QStringLiteral("plugins/vesk/config")))
            && QDir().mkpath(indenters())
            && QFile::copy(dist + QStringLiteral("/quenfold-host"), host())
            && QFile::copy(dist + QStringLiteral("/libquenfold_win32.so"),
                path(QStringLiteral("libquenfold_win32.so")))
            && QFile::copy(dist + plugin, dir.path() + plugin)
            && QFile::copy(dist + engine, dir.path() + engine)
            && writeFile(
                indenters() + QStringLiteral("/vesk_hostile.ini"), HostileCases::definition(c))
            && writeFile(indenters() + QStringLiteral("/outside.txt"), outsideContent)
            && useScript(QString::fromLatin1(c.script));
    }

    bool isValid() const { return valid; }
    QString path(const QString &relative) const { return dir.filePath(relative); }
    QString host() const { return path(QStringLiteral("quenfold-host")); }
    QString indenters() const { return path(QStringLiteral("plugins/vesk/indenters")); }
    QString temp() const { return path(QStringLiteral("plugins/vesk/temp")); }
    QString document() const { return path(QStringLiteral("document.cpp")); }

    // Overwrites the script under an unchanged file name, so the definition written by the
    // constructor still fits. The suffix comes from the case, not from the name passed in, so a
    // replacement must be of the same kind.
    bool useScript(const QString &name) const
    {
        return writeFile(
            indenters() + QStringLiteral("/hostile") + HostileCases::suffixOf(hostileCase),
            HostileCases::script(name), true);
    }

    HostRun format() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Caches of fonts and the like stay out of the user's home.
        for (const char *name : { "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR" }) {
            const QString directory = path(QStringLiteral("home/") + QLatin1String(name));
            QDir().mkpath(directory);
            // The XDG rules want the runtime directory open to its owner alone, and Qt warns on
            // standard error when it is not.
            QFile::setPermissions(directory,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            environment.insert(QLatin1String(name), directory);
        }

        HostRun run;
        QProcess process;
        process.setProcessEnvironment(environment);
        QElapsedTimer clock;
        clock.start();
        process.start(host(), { QStringLiteral("--format"), document() });
        run.finished
            = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit;
        run.milliseconds = clock.elapsed();
        // Also reached after a crash, where there is no process left and kill() does nothing.
        if (!run.finished) {
            process.kill();
            process.waitForFinished();
        }
        // Means something only when finished is true, which is why the tests check that first.
        run.exitCode = process.exitCode();
        run.errors = process.readAllStandardError();
        // "report: Title: detail" is stored as "Title: detail"; the tests take what precedes the
        // first ": " as the title.
        for (const QByteArray &line : run.errors.split('\n')) {
            if (line.startsWith("report: "))
                run.reports.append(QString::fromUtf8(line.mid(8)));
        }
        return run;
    }

private:
    // A reference, so the case must outlive this object; the tests declare it before the
    // HostileDist.
    const Case &hostileCase;
    QTemporaryDir dir;
    bool valid = false;
};

} // namespace

// The hostile indenters end to end: quenfold-host --format on a copy of the
// ready-to-run tree, as a user's editor would meet them.
class tst_HostileHost : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hostile_data();
    void hostile();
    void javaScriptEngineMissing();
};

void tst_HostileHost::initTestCase()
{
#ifndef QUENFOLD_HAVE_HOST
    // A skip in initTestCase() skips every test function of the class.
    QSKIP("the editor host is not part of this build");
#endif
}

void tst_HostileHost::hostile_data()
{
    QTest::addColumn<Case>("hostileCase");
    for (const Case &c : HostileCases::cases())
        QTest::newRow(c.name) << c;
}

void tst_HostileHost::hostile()
{
    QFETCH(Case, hostileCase);
    HostileDist dist(hostileCase);
    QVERIFY(dist.isValid());
    QVERIFY(writeFile(dist.document(), source));

    const HostRun run = dist.format();
    const QByteArray text = readFile(dist.document());
    const qint64 childId
        = readFile(dist.temp() + QStringLiteral("/child.pid")).trimmed().toLongLong();
    // Done before the first check, because a failing check returns from the function and would
    // leave the child running.
    if (childId > 0)
        ::kill(pid_t(childId), SIGKILL);
    qInfo("%s: text %s / %s / %lld ms", hostileCase.name, text == source ? "kept" : "replaced",
        run.reports.isEmpty()
            ? "no report"
            : qPrintable(QStringLiteral("report \"%1\"")
                             .arg(run.reports.first().section(QStringLiteral(": "), 0, 0))),
        run.milliseconds);

    QVERIFY2(run.finished, run.errors.constData());
    // A sound indenter turns the text into capitals; a case with textKept must leave the document
    // byte for byte as it was.
    QCOMPARE(text, hostileCase.textKept ? source : source.toUpper());
    // An empty title means that no report is expected, and then the exit code must be 0 instead of
    // 3.
    if (*hostileCase.reportTitle) {
        QCOMPARE(run.exitCode, 3);
        QCOMPARE(run.reports.size(), 1);
        QVERIFY2(run.reports.first().startsWith(
                     QLatin1String(hostileCase.reportTitle) + QStringLiteral(": ")),
            qPrintable(run.reports.first()));
    } else {
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.reports, QStringList());
    }
    QCOMPARE(HostileCases::temporaryFiles(dist.temp()), QStringList());
    QVERIFY(
        !isRunning(readFile(dist.temp() + QStringLiteral("/hostile.pid")).trimmed().toLongLong()));
    QCOMPARE(readFile(dist.indenters() + QStringLiteral("/outside.txt")), outsideContent);

    // Whatever the hostile run left behind, the next run with a sound indenter works.
    QVERIFY(dist.useScript(HostileCases::goodScriptOf(hostileCase)));
    // The document is not rewritten in between. Text that was kept is capitalised now, and text
    // already in capitals stays the same, so one expectation fits both.
    const HostRun next = dist.format();
    QVERIFY2(next.finished, next.errors.constData());
    QCOMPARE(next.reports, QStringList());
    QCOMPARE(next.exitCode, 0);
    QCOMPARE(readFile(dist.document()), source.toUpper());
    QCOMPARE(HostileCases::temporaryFiles(dist.temp()), QStringList());
}

// A broken installation without the engine library: the JavaScript indenter
// is reported as not run and the text stays; once the library is back, it runs.
void tst_HostileHost::javaScriptEngineMissing()
{
    const Case goodJavaScript { "sound JavaScript", "good.js", HostileCases::Channel::JavaScript,
        "", false, "" };
    HostileDist dist(goodJavaScript);
    QVERIFY(dist.isValid());
    QVERIFY(writeFile(dist.document(), source));
    const QString engine = dist.path(QStringLiteral("plugins/Quenfold_NPP/quenfold_javascript.so"));
    const QString aside = dist.path(QStringLiteral("quenfold_javascript.so"));
    // Moved aside within the same temporary tree, not deleted, so that the same library can be put
    // back below.
    QVERIFY(QFile::rename(engine, aside));

    const HostRun run = dist.format();
    QVERIFY2(run.finished, run.errors.constData());
    QCOMPARE(readFile(dist.document()), source);
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.reports.size(), 1);
    QVERIFY2(run.reports.first().startsWith(QStringLiteral("JavaScript engine not available: ")),
        qPrintable(run.reports.first()));
    QVERIFY2(run.reports.first().contains(QStringLiteral("quenfold_javascript.so")),
        qPrintable(run.reports.first()));

    QVERIFY(QFile::rename(aside, engine));
    const HostRun next = dist.format();
    QVERIFY2(next.finished, next.errors.constData());
    QCOMPARE(next.reports, QStringList());
    QCOMPARE(readFile(dist.document()), source.toUpper());
}

// The test process needs no GUI application of its own, as the host runs separately on the
// offscreen platform.
QTEST_GUILESS_MAIN(tst_HostileHost)
#include "tst_HostileHost.moc"
