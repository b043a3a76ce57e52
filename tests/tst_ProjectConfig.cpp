/*
 * Checks how a configuration file is found by walking up from a document's folder, and how its
 * path is put into a tool's command line. The search rows create empty files below a fresh
 * temporary root and compare the path found. The command line rows split the finished text with
 * QProcess and compare the arguments, so they test what the tool would receive and not how the
 * text is quoted.
 */
#include "ProjectConfig.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_ProjectConfig : public QObject {
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void callPart_data();
    void callPart();
};

void tst_ProjectConfig::find_data()
{
    QTest::addColumn<QStringList>("files"); // made below the temporary root
    QTest::addColumn<QString>("documentFolder");
    // The number of folders looked at, with the document's own folder as the first.
    QTest::addColumn<int>("levelLimit");
    QTest::addColumn<QString>("expected");

    QTest::newRow("beside") << QStringList { QStringLiteral("p/.clang-format") }
                            << QStringLiteral("p") << 64 << QStringLiteral("p/.clang-format");
    QTest::newRow("above") << QStringList { QStringLiteral("p/.clang-format") }
                           << QStringLiteral("p/a/b/c") << 64 << QStringLiteral("p/.clang-format");
    // The nearer folder wins although its file has the second name in the list. The order of names
    // decides only within one folder, as the next row shows.
    QTest::newRow("nearest first")
        << QStringList { QStringLiteral("p/.clang-format"), QStringLiteral("p/a/_clang-format") }
        << QStringLiteral("p/a/b") << 64 << QStringLiteral("p/a/_clang-format");
    QTest::newRow("names in their order")
        << QStringList { QStringLiteral("p/_clang-format"), QStringLiteral("p/.clang-format") }
        << QStringLiteral("p") << 64 << QStringLiteral("p/.clang-format");
    QTest::newRow("a folder of the name is skipped")
        << QStringList { QStringLiteral("p/.clang-format"), QStringLiteral("p/a/.clang-format/x") }
        << QStringLiteral("p/a") << 64 << QStringLiteral("p/.clang-format");
    // With a limit of 2 only p/a/b and p/a are looked at, so the file in p stays unseen. The next
    // row allows 3, which just includes p.
    QTest::newRow("beyond the limit") << QStringList { QStringLiteral("p/.clang-format") }
                                      << QStringLiteral("p/a/b") << 2 << QString();
    QTest::newRow("at the limit") << QStringList { QStringLiteral("p/.clang-format") }
                                  << QStringLiteral("p/a/b") << 3
                                  << QStringLiteral("p/.clang-format");
    QTest::newRow("none") << QStringList {} << QStringLiteral("p/a") << 64 << QString();
    // Neither "gone" nor "deeper" is created. The walk must climb past missing folders instead of
    // giving up at the first.
    QTest::newRow("folder gone") << QStringList { QStringLiteral("p/.clang-format") }
                                 << QStringLiteral("p/gone/deeper") << 64
                                 << QStringLiteral("p/.clang-format");
}

void tst_ProjectConfig::find()
{
    QFETCH(QStringList, files);
    QFETCH(QString, documentFolder);
    QFETCH(int, levelLimit);
    QFETCH(QString, expected);

    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("p/a/b/c"))));
    for (const QString &name : files) {
        QVERIFY(QDir().mkpath(QFileInfo(root.filePath(name)).path()));
        QFile file(root.filePath(name));
        // Opening for writing creates the file. It stays empty, because only its presence matters
        // here.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QStringList names { QStringLiteral(".clang-format"), QStringLiteral("_clang-format") };
    // An empty expectation must stay empty, since filePath() of an empty name would give the root
    // folder itself.
    QCOMPARE(ProjectConfig::find(root.filePath(documentFolder), names, levelLimit),
        expected.isEmpty() ? QString() : root.filePath(expected));
}

void tst_ProjectConfig::callPart_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("inside an argument")
        << QStringLiteral("--style=file:%1") << QStringLiteral("/p/.clang-format")
        << QStringList { QStringLiteral("--style=file:/p/.clang-format") };
    // The space in the path must not split it into two arguments.
    QTest::newRow("an argument of its own")
        << QStringLiteral("-c %1") << QStringLiteral("/my p/u.cfg")
        << QStringList { QStringLiteral("-c"), QStringLiteral("/my p/u.cfg") };
    // The quotes are part of the folder names. Put in unescaped, they would close the quoting and
    // make --evil an argument of its own.
    QTest::newRow("a quote cannot add an option")
        << QStringLiteral("--config %1") << QStringLiteral("/p\" --evil \"/x.toml")
        << QStringList { QStringLiteral("--config"), QStringLiteral("/p\" --evil \"/x.toml") };
}

// As the process facility splits the command line.
void tst_ProjectConfig::callPart()
{
    QFETCH(QString, call);
    QFETCH(QString, path);
    QFETCH(QStringList, arguments);
    QCOMPARE(QProcess::splitCommand(ProjectConfig::callPart(call, path)), arguments);
}

QTEST_GUILESS_MAIN(tst_ProjectConfig)
#include "tst_ProjectConfig.moc"
