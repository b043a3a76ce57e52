/*
 * Remembers that a command ran with a certain program file, then asks the cache again after one
 * thing about that file has changed. Each row applies a single change between remembering and
 * asking, so a wrong answer points to the property that was not compared.
 */
#include "ProbeCache.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_ProbeCache : public QObject {
    Q_OBJECT

private slots:
    void knownOnlyForTheSameFile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("known");
        QTest::newRow("unchanged") << QString() << true;
        QTest::newRow("modified later") << QStringLiteral("mtime") << false;
        QTest::newRow("same time, other content") << QStringLiteral("size") << false;
        QTest::newRow("removed") << QStringLiteral("remove") << false;
        QTest::newRow("another program for the command") << QStringLiteral("path") << false;
    }
    void knownOnlyForTheSameFile()
    {
        QFETCH(QString, change);
        QFETCH(bool, known);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("tool"));
        const QString other = dir.filePath(QStringLiteral("other"));
        // Both files get the same content, so in the "path" row the file asked about differs by
        // its path.
        for (const QString &path : { program, other }) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
        }
        const QString command = QStringLiteral("tool --version");
        ProbeCache cache;
        cache.rememberRun(command, program);

        QFile file(program);
        const QDateTime modified = QFileInfo(program).lastModified();
        QString askedPath = program;
        if (change == u"mtime") {
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Five seconds is enough to show even on file systems with coarse time stamps.
            QVERIFY(file.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
        } else if (change == u"size") {
            // Appending makes the file grow from 10 to 17 bytes.
            QVERIFY(file.open(QIODevice::Append));
            file.write("exit 0\n");
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        } else if (change == u"remove") {
            QVERIFY(file.remove());
        } else if (change == u"path") {
            askedPath = other;
        }
        file.close();
        QCOMPARE(cache.knownToRun(command, askedPath), known);
        // Holds in every row: the full command text counts, so a successful run with other
        // arguments proves nothing for this one.
        QVERIFY(!cache.knownToRun(QStringLiteral("tool --help"), program));
    }

    void programNotFoundIsNeverKnown()
    {
        ProbeCache cache;
        // An empty path stands for a program that was not found. Two empty paths are equal, so a
        // plain comparison would wrongly call the command known.
        cache.rememberRun(QStringLiteral("tool --version"), QString());
        QVERIFY(!cache.knownToRun(QStringLiteral("tool --version"), QString()));
    }
};

QTEST_MAIN(tst_ProbeCache)
#include "tst_ProbeCache.moc"
