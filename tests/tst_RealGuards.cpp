#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

// What the shipped definitions promise beyond their golden samples, with the
// real tools: defaults that take the code written today, and line-end choices
// that say where they act.
class tst_RealGuards : public QObject {
    Q_OBJECT

private:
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

private slots:
    void initTestCase()
    {
        if (!QDir(TestTree::shippedIndenters()).exists())
            QSKIP("The ready-to-run tree has not been built.");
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
                [](const StringParameter &p) { return p.name == u"filter"; });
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
        for (const MultipleParameter &p : access.multipleParameters()) {
            if (!lineEnd.match(p.choices.join(u'|')).hasMatch())
                continue;
            for (int i = 0; i < p.comboBox->count(); ++i)
                QVERIFY2(p.comboBox->itemText(i).endsWith(QStringLiteral(" (call scripts)")),
                    qPrintable(p.name + QStringLiteral(" shows ") + p.comboBox->itemText(i)));
        }
    }
};

QTEST_MAIN(tst_RealGuards)
#include "tst_RealGuards.moc"
