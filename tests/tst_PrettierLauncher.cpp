/*
 * Formats JSON through a copy of the shipped launcher whose interpreter line has been made
 * useless, once with Node.js on the search path and once without. Each test builds a folder for
 * PATH, sets PATH to that folder alone, fills a fresh tree and only then creates the handler,
 * because the search for the interpreter already reports while the handler is constructed. The
 * recorder must therefore exist before the handler. PATH belongs to the whole process and is put
 * back after each test.
 */
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The shipped prettier launcher on a machine whose Node.js is not at the path its
// first line names: found through the search path, or reported as missing
// before any run, never started half-way.
class tst_PrettierLauncher : public QObject {
    Q_OBJECT

private:
    static QString distIndenters()
    {
        return QStringLiteral(QUENFOLD_DIST_DIR "/plugins/vesk/indenters");
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The definition, prettier itself and the launcher, whose interpreter line
    // points into a folder that does not exist.
    static void copyWithoutNodeAtItsPath(const TestTree &tree)
    {
        const QDir source(distIndenters());
        QDirIterator it(
            source.path() + QStringLiteral("/prettier"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The path relative to the source is kept, so the launcher finds prettier's files in
            // the same places as in the shipped tree.
            const QString target
                = tree.indentersDir() + QLatin1Char('/') + source.relativeFilePath(path);
            // QFile::copy() does not create missing folders.
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(path, target);
        }
        tree.addIndenterFile(QStringLiteral("vesk_prettier.ini"),
            readFile(source.filePath(QStringLiteral("vesk_prettier.ini"))));
        QByteArray launcher = readFile(source.filePath(QStringLiteral("quenfold-prettier")));
        // Also catches an unreadable launcher, since readFile() returns empty bytes for it.
        QVERIFY(launcher.startsWith("#!/usr/bin/"));
        // Only the folder part is exchanged; the program name and everything after it stay as
        // shipped.
        launcher.replace(0, int(qstrlen("#!/usr/bin/")), "#!/nonexistent/bin/");
        tree.addIndenterFile(QStringLiteral("quenfold-prettier"), launcher, true);
    }

    QByteArray savedPath;
    QTemporaryDir searchPath;

private slots:
    void initTestCase()
    {
        // A skip in initTestCase() skips all tests of the class.
        if (!QFile::exists(distIndenters() + QStringLiteral("/prettier/package.json")))
            QSKIP("prettier is not in the ready-to-run tree (npm was missing at build time).");
        savedPath = qgetenv("PATH");
        QVERIFY(searchPath.isValid());
    }

    // Runs after failed and skipped tests too, so no test starts with the narrowed PATH of
    // another.
    void cleanup() { qputenv("PATH", savedPath); }

    void nodeOnTheSearchPathFormats()
    {
        // Has to come before PATH is replaced, or the installed Node.js could not be found.
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            QSKIP("Node.js is not installed.");
        const QString bin = searchPath.filePath(QStringLiteral("with-node"));
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QFile::link(node, bin + QStringLiteral("/node")));
        qputenv("PATH", QFile::encodeName(bin));

        TestTree tree;
        copyWithoutNodeAtItsPath(tree);
        ReportRecorder recorder;
        IndentHandler handler(0);
        QCOMPARE(recorder.reports(), QStringList());
        QCOMPARE(handler.runIndenter(QStringLiteral("{\"a\":[1,2]}\n"), QStringLiteral("json")),
            QStringLiteral("{\n  \"a\": [\n    1,\n    2\n  ]\n}\n"));
        QCOMPARE(recorder.reports(), QStringList());
    }

    void noNodeIsReportedAndKeepsTheText()
    {
        const QString bin = searchPath.filePath(QStringLiteral("without-node"));
        QVERIFY(QDir().mkpath(bin));
        qputenv("PATH", QFile::encodeName(bin));

        TestTree tree;
        copyWithoutNodeAtItsPath(tree);
        ReportRecorder recorder;
        IndentHandler handler(0);
        // The one report comes from constructing the handler; nothing has been formatted yet.
        QCOMPARE(recorder.reports().size(), 1);
        QVERIFY2(recorder.reports().first().startsWith(QStringLiteral("Interpreter needed: "))
                && recorder.reports().first().contains(QStringLiteral("\"node\"")),
            qPrintable(recorder.reports().first()));

        // Lets the count below cover the run alone.
        recorder.clear();
        const QString text = QStringLiteral("{\"a\":[1,2]}\n");
        // A run that cannot start returns its input unchanged, so the user's text is not lost.
        QCOMPARE(handler.runIndenter(text, QStringLiteral("json")), text);
        QCOMPARE(recorder.reports().size(), 1);
        QVERIFY2(recorder.reports().first().startsWith(QStringLiteral("Error calling Indenter: ")),
            qPrintable(recorder.reports().first()));
    }
};

QTEST_MAIN(tst_PrettierLauncher)
#include "tst_PrettierLauncher.moc"
