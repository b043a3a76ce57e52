#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// What the shipped definitions promise beyond their golden samples, with the
// real tools: no JSON value changed, defaults that take the code written today,
// line-end choices that say where they act, and no settings taken from a
// configuration file that happens to lie above the folder the tool runs in.
class tst_RealGuards : public QObject {
    Q_OBJECT

private:
    QTemporaryDir blackCache;

    static QString realData(const QString &tool)
    {
        return QStringLiteral(QUENFOLD_TEST_DATA_DIR "/real/") + tool;
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList shippedDefinitions()
    {
        return QDir(TestTree::shippedIndenters())
            .entryList({ QStringLiteral("vesk_*.ini") }, QDir::Files);
    }

    static QString toolOf(const QString &definition)
    {
        return definition.mid(5, definition.size() - 9);
    }

    // Every string, number and literal in the order written, keys included, so
    // that a rewritten number, a changed escape or a dropped duplicate key shows.
    static QStringList scalarTexts(const QString &json)
    {
        static const QRegularExpression scalar(QStringLiteral(
            "\"(?:[^\"\\\\]|\\\\.)*\"|-?[0-9][0-9.eE+-]*|-?\\.[0-9]+|true|false|null"));
        QStringList texts;
        for (const QRegularExpressionMatch &match : scalar.globalMatch(json))
            texts.append(match.captured());
        return texts;
    }

private slots:
    void initTestCase()
    {
        if (!QDir(TestTree::shippedIndenters()).exists())
            QSKIP("The ready-to-run tree has not been built.");
        // Black keeps a cache of formatted files, by default in the user's home.
        QVERIFY(blackCache.isValid());
        qputenv("BLACK_CACHE_DIR", blackCache.path().toLocal8Bit());
    }

    void jsonValuesKept_data()
    {
        QTest::addColumn<QString>("definition");
        for (const QString &definition : shippedDefinitions()) {
            const QByteArray text
                = readFile(TestTree::shippedIndenters() + QLatin1Char('/') + definition);
            static const QRegularExpression jsonType(
                QStringLiteral("^fileTypes=(.*\\|)?\\*\\.json(\\||\\s*$)"),
                QRegularExpression::MultilineOption);
            if (jsonType.match(QString::fromUtf8(text)).hasMatch())
                QTest::newRow(qPrintable(toolOf(definition))) << definition;
        }
    }

    void jsonValuesKept()
    {
        QFETCH(QString, definition);
        auto tree = TestTree::withShippedDefinition(definition);
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        if (access.indenterCallString().isEmpty() && access.indenterFileSuffix() != u".js")
            QSKIP(qPrintable(QStringLiteral("The tool of %1 is not installed.").arg(definition)));

        const QString sample
            = QString::fromUtf8(readFile(realData(QString()) + QStringLiteral("json-values.json")));
        QVERIFY(!sample.isEmpty());
        const QString result = handler.runIndenter(sample, QStringLiteral("json"));
        QVERIFY2(recorder.reports().isEmpty(), qPrintable(recorder.reports().join(u'\n')));
        QVERIFY2(result != sample, "The document came back unformatted");
        QCOMPARE(scalarTexts(result), scalarTexts(sample));
    }

    void defaultsServeTodaysCode_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // rustfmt alone parses as Rust 2015, which rejects async fn.
        QTest::newRow("rustfmt async fn")
            << QStringLiteral("vesk_rustfmt.ini") << QStringLiteral("rs") << QString()
            << QStringLiteral("async fn f()->u8{ready(1).await}\n")
            << QStringLiteral("async fn f() -> u8 {\n    ready(1).await\n}\n");
        QTest::newRow("jq filter typed")
            << QStringLiteral("vesk_jq.ini") << QStringLiteral("json") << QStringLiteral(".a")
            << QStringLiteral("{\"a\": [1, 2], \"b\": 3}\n") << QStringLiteral("[\n  1,\n  2\n]\n");
    }

    // The definitions as shipped, or with only the filter typed into its box.
    void defaultsServeTodaysCode()
    {
        QFETCH(QString, definition);
        QFETCH(QString, extension);
        QFETCH(QString, filter);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        auto tree = TestTree::withShippedDefinition(definition);
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        if (access.indenterCallString().isEmpty())
            QSKIP(qPrintable(QStringLiteral("The tool of %1 is not installed.").arg(definition)));
        if (!filter.isEmpty()) {
            const auto &strings = access.stringParameters();
            const auto box = std::find_if(strings.begin(), strings.end(),
                [](const ParameterEditor &p) { return p.definition.name == u"filter"; });
            QVERIFY2(box != strings.end(), "The definition has no filter box");
            QVERIFY(box->enableBox->isChecked());
            QCOMPARE(box->lineEdit->text(), QStringLiteral("."));
            box->lineEdit->setText(filter);
        }
        const QString result = handler.runIndenter(input, extension);
        QVERIFY2(recorder.reports().isEmpty(), qPrintable(recorder.reports().join(u'\n')));
        QCOMPARE(result, expected);
    }

    void lineEndChoicesSayWhereTheyAct_data()
    {
        QTest::addColumn<QString>("definition");
        for (const QString &definition : shippedDefinitions())
            QTest::newRow(qPrintable(toolOf(definition))) << definition;
    }

    // The editor gives the result the document's own line ends, so a choice of
    // line end acts only in call scripts; the box must say so where it is seen.
    void lineEndChoicesSayWhereTheyAct()
    {
        QFETCH(QString, definition);
        auto tree = TestTree::withShippedDefinition(definition);
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        static const QRegularExpression lineEnd(
            QStringLiteral("crlf|line.?end|newline_style|\\bnewlines="),
            QRegularExpression::CaseInsensitiveOption);
        for (const ParameterEditor &p : access.multipleParameters()) {
            if (!lineEnd.match(p.definition.choices.join(u'|')).hasMatch())
                continue;
            for (int i = 0; i < p.comboBox->count(); ++i)
                QVERIFY2(p.comboBox->itemText(i).endsWith(QStringLiteral(" (call scripts)")),
                    qPrintable(
                        p.definition.name + QStringLiteral(" shows ") + p.comboBox->itemText(i)));
        }
    }

    void plantedConfigIgnored_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("tool");
        for (const QString &definition : shippedDefinitions()) {
            const QString tool = toolOf(definition);
            // Tools that search for no configuration file of their own have no fixture.
            if (QFileInfo::exists(realData(tool) + QStringLiteral("/planted")))
                QTest::newRow(qPrintable(tool)) << definition << tool;
        }
    }

    // The tool's own configuration files lie in the two folders above the
    // temporary one, where anyone may write on a shared machine (the folder a
    // run happens in is the user's own); every golden sample must still come
    // out as its reference, and no planted code may have run.
    void plantedConfigIgnored()
    {
        QFETCH(QString, definition);
        QFETCH(QString, tool);
        auto tree = TestTree::withShippedDefinition(definition);
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        if (access.indenterCallString().isEmpty())
            QSKIP(qPrintable(QStringLiteral("The tool of %1 is not installed.").arg(definition)));

        const QString tempRoot = QDir(access.tempDirPath()).absolutePath();
        const QString above = QFileInfo(tempRoot).absolutePath();
        const QStringList plantFolders { above, QFileInfo(above).absolutePath() };
        const QDir fixture(realData(tool) + QStringLiteral("/planted"));
        const QStringList planted = fixture.entryList(QDir::Files | QDir::Hidden);
        QVERIFY(!planted.isEmpty());
        for (const QString &folder : plantFolders) {
            QVERIFY(QDir().mkpath(folder));
            for (const QString &name : planted) {
                QFile file(folder + QLatin1Char('/') + name);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(readFile(fixture.filePath(name)).replace("@PLANT@", folder.toUtf8()));
            }
        }

        const QStringList samples
            = QDir(realData(tool))
                  .entryList({ QStringLiteral("sample.*") }, QDir::Files, QDir::Name);
        QVERIFY(!samples.isEmpty());
        QStringList failures;
        for (const QString &name : samples) {
            const QString extension = QFileInfo(name).suffix();
            recorder.clear();
            const QString result = handler.runIndenter(
                QString::fromUtf8(readFile(realData(tool) + QLatin1Char('/') + name)), extension);
            if (!recorder.reports().isEmpty())
                failures.append(name + QStringLiteral(": ") + recorder.reports().join(u'\n'));
            else if (result.toUtf8()
                != readFile(realData(tool) + QStringLiteral("/expected.") + extension))
                failures.append(
                    name + QStringLiteral(" came out differently:\n") + result.left(600));
        }
        for (const QString &folder : plantFolders)
            if (QFileInfo::exists(folder + QStringLiteral("/planted-config-ran")))
                failures.append(QStringLiteral("The planted configuration ran code in ") + folder);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

QTEST_MAIN(tst_RealGuards)
#include "tst_RealGuards.moc"
