/*
 * Checks how formatting is limited to the lines a user has modified. Such lines are found either
 * from a line's marker bits or by comparing the document with the bytes of its saved file. The
 * last test runs the whole chain: compare the document with its formatted text, keep the changes
 * that lie on modified lines, and apply only those. Line numbers count from 0 throughout.
 */
#include "ModifiedLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <string>

using LineDiff::Change;

namespace {

// "1 2 5": the lines, separated by blanks.
QString written(const std::vector<std::size_t> &lines)
{
    // Comparing lists as text makes a failed row readable, and order and repeated lines still
    // count.
    QStringList parts;
    for (std::size_t line : lines)
        parts.append(QString::number(line));
    return parts.join(QLatin1Char(' '));
}

std::vector<std::size_t> parsed(const QString &lines)
{
    std::vector<std::size_t> result;
    for (const QString &line : lines.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        result.push_back(line.toULongLong());
    return result;
}

} // namespace

class tst_ModifiedLines : public QObject {
    Q_OBJECT

private slots:
    void markedModified_data();
    void markedModified();
    void linesDifferingFrom_data();
    void linesDifferingFrom();
    void savedFileBytes();
    void onlyChangesOnModifiedLinesAreMade_data();
    void onlyChangesOnModifiedLinesAreMade();
};

// Each value is a set of bits, one per marker. Bits 23 and 24 make a line modified, whatever other
// bits are set: (1u << 23) | 2u still counts.
void tst_ModifiedLines::markedModified_data()
{
    QTest::addColumn<unsigned int>("markers");
    QTest::addColumn<bool>("modified");
    QTest::newRow("none") << 0u << false;
    QTest::newRow("bookmark") << 2u << false;
    QTest::newRow("reverted to origin") << (1u << 21) << false;
    QTest::newRow("saved") << (1u << 22) << false;
    QTest::newRow("modified") << (1u << 23) << true;
    QTest::newRow("reverted to modified") << (1u << 24) << true;
    QTest::newRow("modified beside a bookmark") << ((1u << 23) | 2u) << true;
}

void tst_ModifiedLines::markedModified()
{
    QFETCH(unsigned int, markers);
    QFETCH(bool, modified);
    QCOMPARE(ModifiedLines::markedModified(markers), modified);
}

void tst_ModifiedLines::linesDifferingFrom_data()
{
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("lines");
    QTest::newRow("unchanged") << QByteArray("a\nb\nc\n") << QByteArray("a\nb\nc\n") << QString();
    QTest::newRow("one line edited")
        << QByteArray("a\nb\nc\n") << QByteArray("a\nB\nc\n") << QStringLiteral("1");
    QTest::newRow("line inserted")
        << QByteArray("a\nb\nc\n") << QByteArray("a\nb\nx\nc\n") << QStringLiteral("2");
    QTest::newRow("line removed: the next one counts")
        << QByteArray("a\nb\nc\n") << QByteArray("a\nc\n") << QStringLiteral("1");
    QTest::newRow("last line removed: the one before counts")
        << QByteArray("a\nb\nc") << QByteArray("a\nb") << QStringLiteral("1");
    // Line ends are part of the comparison, so a line whose text is the same can still differ.
    QTest::newRow("line end changed")
        << QByteArray("a\nb\nc\n") << QByteArray("a\r\nb\nc\n") << QStringLiteral("0");
    QTest::newRow("two apart") << QByteArray("a\nb\nc\nd\n") << QByteArray("A\nb\nc\nD\n")
                               << QStringLiteral("0 3");
    QTest::newRow("no file content") << QByteArray() << QByteArray("a\nb") << QStringLiteral("0 1");
    // An empty document has no line left that could stand for the removed ones.
    QTest::newRow("all removed") << QByteArray("a\nb\n") << QByteArray() << QString();
}

void tst_ModifiedLines::linesDifferingFrom()
{
    QFETCH(QByteArray, saved);
    QFETCH(QByteArray, document);
    QFETCH(QString, lines);
    QCOMPARE(
        written(ModifiedLines::linesDifferingFrom(saved.toStdString(), document.toStdString())),
        lines);
}

// A folder's name beyond ASCII is found, and an untitled document's bare name
// is no file, even where one of that name is in the current folder.
void tst_ModifiedLines::savedFileBytes()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("caf\u00e9 \u4e2d/saved.cpp"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    // Opened without QIODevice::Text, so the "\r\n" reaches the disk as it is on every platform
    // and exactly 4 bytes are written.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("a\r\nb") == 4);
    // Closing flushes the buffered bytes; until then the read below could find an empty file.
    file.close();
    QCOMPARE(
        ModifiedLines::savedFileBytes(path.toStdWString()), std::optional<std::string>("a\r\nb"));
    QVERIFY(!ModifiedLines::savedFileBytes(path.toStdWString() + L"x"));
    QVERIFY(!ModifiedLines::savedFileBytes(folder.path().toStdWString()));
    // The folder of saved.cpp becomes the current one so that the bare name would open a real
    // file. The old folder is put back afterwards, as the setting holds for the whole process and
    // Windows does not remove a current folder.
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QFileInfo(path).path()));
    QVERIFY(!ModifiedLines::savedFileBytes(L"saved.cpp"));
    QDir::setCurrent(current);
    QVERIFY(!ModifiedLines::savedFileBytes(std::wstring()));
}

void tst_ModifiedLines::onlyChangesOnModifiedLinesAreMade_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("formatted");
    QTest::addColumn<QString>("modified");
    QTest::addColumn<QByteArray>("applied");
    const QByteArray document("if(a){\nx=1;\n  y=2;\nz=3;\n}\n");
    const QByteArray formatted("if (a) {\n    x = 1;\n    y = 2;\n    z = 3;\n}\n");
    QTest::newRow("one line") << document << formatted << QStringLiteral("2")
                              << QByteArray("if(a){\nx=1;\n    y = 2;\nz=3;\n}\n");
    QTest::newRow("two stretches") << document << formatted << QStringLiteral("0 3")
                                   << QByteArray("if (a) {\nx=1;\n  y=2;\n    z = 3;\n}\n");
    QTest::newRow("neighbouring lines") << document << formatted << QStringLiteral("1 2")
                                        << QByteArray("if(a){\n    x = 1;\n    y = 2;\nz=3;\n}\n");
    QTest::newRow("none") << document << formatted << QString() << document;
    QTest::newRow("every line") << document << formatted << QStringLiteral("0 1 2 3 4")
                                << formatted;
    // Two lines joined into one reach beyond the one modified line: not made.
    QTest::newRow("a change reaching outside")
        << QByteArray("a\nf(1,\n2);\nb\n") << QByteArray("a\nf(1, 2);\nb\n") << QStringLiteral("1")
        << QByteArray("a\nf(1,\n2);\nb\n");
    QTest::newRow("a change held within")
        << QByteArray("a\nf(1,\n2);\nb\n") << QByteArray("a\nf(1, 2);\nb\n")
        << QStringLiteral("1 2") << QByteArray("a\nf(1, 2);\nb\n");
}

void tst_ModifiedLines::onlyChangesOnModifiedLinesAreMade()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, formatted);
    QFETCH(QString, modified);
    QFETCH(QByteArray, applied);
    const std::string before = document.toStdString();
    const std::string after = formatted.toStdString();
    const LineDiff::Comparison comparison = LineDiff::compared(before, after);
    const std::vector<Change> on
        = ModifiedLines::changesOnLines(*LineDiff::changes(comparison), parsed(modified));
    // The replacements come from the same comparison as the chosen changes and are applied to the
    // text before formatting, which their positions refer to. With no change chosen, that text
    // comes back as it was.
    QCOMPARE(QByteArray::fromStdString(
                 LineDiff::applied(before, LineDiff::replacements(comparison, on))),
        applied);
}

// Runs without an application object, which the file and string classes used here do not need.
QTEST_APPLESS_MAIN(tst_ModifiedLines)
#include "tst_ModifiedLines.moc"
