/*
 * Checks the text that tells a user where a program was looked for, and the splitting of a PATH
 * value into folders. The two are tested apart: details() gets a ready list of folders, so its
 * rows do not depend on the PATH of the machine.
 */
#include "MissingProgram.h"

#include <QDir>
#include <QtTest>

class tst_MissingProgram : public QObject {
    Q_OBJECT

private slots:
    void details_data()
    {
        QTest::addColumn<QStringList>("pathFolders");
        QTest::addColumn<QString>("installHint");
        QTest::addColumn<QStringList>("expectedLines");
        const QString names = QStringLiteral("Looked for: astyle, astyle.exe");
        // Folders are expected with the platform's own separators, so the same rows hold on
        // Windows, where the text shows backslashes.
        const QString folder = QStringLiteral("In the indenters folder: ")
            + QDir::toNativeSeparators(QStringLiteral("/npp/plugins/vesk/indenters"));
        // The blanks around the hint must be gone in the sentence built from it.
        QTest::newRow("hint and two PATH folders")
            << QStringList { QStringLiteral("/usr/bin"), QStringLiteral("/opt/tools") }
            << QStringLiteral("  Artistic Style (astyle.exe) ")
            << QStringList { names, folder, QStringLiteral("In the folders of PATH:"),
                   QStringLiteral("    ") + QDir::toNativeSeparators(QStringLiteral("/usr/bin")),
                   QStringLiteral("    ") + QDir::toNativeSeparators(QStringLiteral("/opt/tools")),
                   QStringLiteral("The program comes from: Artistic Style (astyle.exe). Put it "
                                  "into the indenters folder or into a folder of PATH.") };
        // A hint of blanks alone counts as none, which changes the last sentence as well.
        QTest::newRow("no hint, empty PATH")
            << QStringList {} << QStringLiteral(" ")
            << QStringList { names, folder, QStringLiteral("PATH names no folder."),
                   QStringLiteral(
                       "Put the program into the indenters folder or into a folder of PATH.") };
    }

    void details()
    {
        QFETCH(QStringList, pathFolders);
        QFETCH(QString, installHint);
        QFETCH(QStringList, expectedLines);
        const QString text
            = MissingProgram::details({ QStringLiteral("astyle"), QStringLiteral("astyle.exe") },
                QStringLiteral("/npp/plugins/vesk/indenters"), pathFolders, installHint);
        // Comparing line by line also catches a line feed at the end, which would add an empty
        // last entry.
        QCOMPARE(text.split(u'\n'), expectedLines);
    }

    void pathFolders_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("folders");
        const QChar separator = QDir::listSeparator();
        QTest::newRow("unset") << QString() << QStringList {};
        // arg() replaces every %1, so with ":" the value is ":/a::/b:", which has empty entries at
        // the start, in the middle and at the end.
        QTest::newRow("empty entries dropped")
            << QStringLiteral("%1/a%1%1/b%1").arg(separator)
            << QStringList { QStringLiteral("/a"), QStringLiteral("/b") };
        // The first occurrence keeps its place, so the search order of PATH is preserved.
        QTest::newRow("repeated folder once")
            << QStringLiteral("/a%1/b%1/a").arg(separator)
            << QStringList { QStringLiteral("/a"), QStringLiteral("/b") };
    }

    void pathFolders()
    {
        QFETCH(QString, value);
        QFETCH(QStringList, folders);
        QCOMPARE(MissingProgram::pathFolders(value), folders);
    }
};

QTEST_GUILESS_MAIN(tst_MissingProgram)
#include "tst_MissingProgram.moc"
