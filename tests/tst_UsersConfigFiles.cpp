/*
 * Checks that configuration files survive the way through the plugin's window. A handler is built
 * on a tree made for one shipped definition, reads a file with applyConfigFile() and gives its
 * values back through composeParameterString(). The first tests compare the outcome with the real
 * tool, either as formatted source or as the tool's own view of the settings; the later ones write
 * the values out, reset the window and read them in again. Throughout, a ReportRecorder created
 * before the handler must stay empty.
 */
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// Configuration files as users have them, loaded into the window and formatted
// through the plugin, against the tool run directly with the original file.
class tst_UsersConfigFiles : public QObject {
    Q_OBJECT

private:
    static QString corpus(const QString &part)
    {
        return QStringLiteral(QUENFOLD_TEST_DATA_DIR "/configs/") + part;
    }

    // An unreadable file gives an empty array, just like an empty one, so callers notice it only
    // through the comparison that follows.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The tool with the user's own file, the source handed over as *.cpp as the plugin does.
    static QByteArray direct(const QString &tool, const QString &config, const QString &source)
    {
        // The source is copied into a directory of its own, which is removed again on return, so
        // the corpus is not touched. The name in.cpp tells tools that go by the extension to treat
        // it as C++.
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("in.cpp"));
        QFile::copy(source, input);
        QProcess process;
        process.setWorkingDirectory(dir.path());
        QStringList arguments;
        // All three command lines name the configuration file outright and leave the result on
        // standard output, so the copied source is not rewritten.
        if (tool == u"uncrustify") {
            arguments = { QStringLiteral("-q"), QStringLiteral("-c"), config, QStringLiteral("-f"),
                input };
        } else if (tool == u"clang-format") {
            arguments = { QStringLiteral("--style=file:") + config, input };
        } else {
            // Without --project=none astyle could add options from a project file it finds, and
            // the comparison would no longer rest on the given file alone.
            arguments = { QStringLiteral("--project=none"), QStringLiteral("--options=") + config,
                QStringLiteral("--stdin=") + input };
        }
        process.start(tool, arguments);
        process.waitForFinished(10000);
        // A tool that cannot be started leaves this empty, which the caller refuses before it
        // compares anything.
        return process.readAllStandardOutput();
    }

private slots:
    // Skipping in initTestCase() skips every test of the class, as they all need the shipped
    // definitions.
    void initTestCase()
    {
        if (!QDir(TestTree::shippedIndenters()).exists())
            QSKIP("The ready-to-run tree has not been built.");
    }

    // One row for each combination of tool, configuration and source: two configurations and three
    // sources make six rows for a tool. Files are picked up by pattern, so a new sample in the
    // corpus needs no change here.
    void sameAsTheTool_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("source");
        const QStringList sources
            = QDir(corpus(QStringLiteral("sources"))).entryList(QDir::Files, QDir::Name);
        for (const QString &tool : { QStringLiteral("uncrustify"), QStringLiteral("clang-format"),
                 QStringLiteral("astyle") }) {
            const QDir dir(corpus(tool));
            const QStringList configs = dir.entryList(
                { QStringLiteral("*.cfg"), QStringLiteral("*.yaml"), QStringLiteral("*.astylerc") },
                QDir::Files, QDir::Name);
            for (const QString &config : configs) {
                for (const QString &source : sources)
                    QTest::newRow(qPrintable(tool + u'/' + config + u'/' + source))
                        << tool << dir.filePath(config)
                        << corpus(QStringLiteral("sources/") + source);
            }
        }
    }

    // The same source is formatted twice, once by the tool with the user's file and once by the
    // plugin after loading that file, and the bytes must agree.
    void sameAsTheTool()
    {
        QFETCH(QString, tool);
        QFETCH(QString, config);
        QFETCH(QString, source);
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP("The tool is not installed.");

        // The definition is found by the tool's name: "astyle" leads to vesk_astyle.ini. A tool
        // added to the rows needs a definition named the same way.
        auto tree = TestTree::withShippedDefinition(
            QStringLiteral("vesk_") + tool + QStringLiteral(".ini"));
        ReportRecorder recorder;
        IndentHandler handler(0);
        QVERIFY(handler.applyConfigFile(config));
        // Checked here and again after formatting, so that a failure shows whether loading the
        // file or running the tool caused the report.
        QVERIFY2(recorder.reports().isEmpty(), qPrintable(recorder.reports().join(u'\n')));

        const QByteArray wanted = direct(tool, config, source);
        // An empty result means the direct run failed, and there would be nothing to measure the
        // plugin against.
        QVERIFY(!wanted.isEmpty());
        // The type "cpp" matches the extension used for the direct run, so both work on the same
        // language.
        const QString result
            = handler.runIndenter(QString::fromUtf8(readFile(source)), QStringLiteral("cpp"));
        QVERIFY2(recorder.reports().isEmpty(), qPrintable(recorder.reports().join(u'\n')));
        // The composed settings are printed only for a mismatch, since they show which option was
        // lost or changed; the comparison after that is what fails the test.
        if (result.toUtf8() != wanted) {
            qWarning().noquote() << QStringLiteral("written:\n") + handler.composeParameterString();
            QCOMPARE(result.toUtf8(), wanted);
        }
    }

    // The tool resolving a user's file is handed its name as one argument, whatever
    // the name holds: quotes in it cannot add options of their own.
    void resolvedFileNameStaysOneArgument()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("clang-format")).isEmpty())
            QSKIP("The tool is not installed.");
        // value(0) gives an empty string when the directory holds no such file, which the next
        // check turns into a plain failure.
        const QString plain = QDir(corpus(QStringLiteral("clang-format")))
                                  .entryList({ QStringLiteral("*.yaml") }, QDir::Files, QDir::Name)
                                  .value(0);
        QVERIFY(!plain.isEmpty());
        auto tree = TestTree::withShippedDefinition(QStringLiteral("vesk_clang-format.ini"));
        const QString odd = tree->root() + QStringLiteral("/my\" -i \"style.yaml");
        QVERIFY(QFile::copy(corpus(QStringLiteral("clang-format/")) + plain, odd));

        ReportRecorder recorder;
        IndentHandler handler(0);
        QVERIFY(handler.applyConfigFile(corpus(QStringLiteral("clang-format/")) + plain));
        const QString wanted = handler.composeParameterString();
        // Back to the defaults between the two loads; otherwise a second load that did nothing
        // would still leave the right values in the window.
        handler.restoreDefaults();
        QVERIFY(handler.applyConfigFile(odd));
        QVERIFY2(recorder.reports().isEmpty(), qPrintable(recorder.reports().join(u'\n')));
        QCOMPARE(handler.composeParameterString(), wanted);
    }

    // clang-format's view of a file for one language: its every setting, or its error.
    static QByteArray resolved(const QString &config, const QString &suffix)
    {
        QProcess process;
        // The assumed file name picks the language by its suffix, and --dump-config prints the
        // complete settings after base styles are applied.
        process.start(QStringLiteral("clang-format"),
            { QStringLiteral("--assume-filename=in.") + suffix, QStringLiteral("--dump-config"),
                QStringLiteral("--style=file:") + config });
        process.waitForFinished(10000);
        // The mark in front keeps an error text from passing as settings; the caller looks for it
        // before comparing.
        return process.exitCode() == 0 ? process.readAllStandardOutput()
                                       : "error: " + process.readAllStandardError();
    }

    // A file with a section per language keeps every section; one that names no
    // language stays one for every language.
    void clangFormatKeepsEveryLanguage_data()
    {
        QTest::addColumn<QString>("config");
        QTest::addColumn<QStringList>("suffixes");
        QTest::newRow("three languages")
            << u"languages.yaml"_qs << QStringList { u"cpp"_qs, u"js"_qs, u"proto"_qs };
        // A single section without a language has to give the same settings for all four suffixes
        // as the original does.
        QTest::newRow("no language named")
            << u"anylanguage.yaml"_qs << QStringList { u"cpp"_qs, u"java"_qs, u"js"_qs, u"cs"_qs };
    }

    void clangFormatKeepsEveryLanguage()
    {
        QFETCH(QString, config);
        QFETCH(QStringList, suffixes);
        if (QStandardPaths::findExecutable(QStringLiteral("clang-format")).isEmpty())
            QSKIP("The tool is not installed.");
        auto tree = TestTree::withShippedDefinition(QStringLiteral("vesk_clang-format.ini"));
        ReportRecorder recorder;
        IndentHandler handler(0);
        const QString original = corpus(QStringLiteral("clang-format/")) + config;
        QVERIFY(handler.applyConfigFile(original));
        const QString written = handler.composeParameterString();
        const QString path = tree->tempDir() + QStringLiteral("/written.yaml");
        QVERIFY(IndentHandler::writeIndenterConfigFile(path, written));
        // Compares presence on both sides: a file with languages must keep them, and one without
        // must not gain any, as that would limit it to the language named.
        QCOMPARE(written.contains(QStringLiteral("Language:")),
            readFile(original).contains("Language:"));
        for (const QString &suffix : suffixes) {
            const QByteArray wanted = resolved(original, suffix);
            QVERIFY2(!wanted.startsWith("error: "), wanted.constData());
            QCOMPARE(resolved(path, suffix), wanted);
        }
        // Read again, the plugin's own file keeps them all.
        QVERIFY(handler.applyConfigFile(path));
        QCOMPARE(handler.composeParameterString(), written);
        QVERIFY2(recorder.reports().isEmpty(), qPrintable(recorder.reports().join(u'\n')));
    }

    // What the plugin writes itself reads back as it was, for every shipped definition.
    void shippedRoundTrip_data()
    {
        QTest::addColumn<QString>("definition");
        for (const QString &definition :
            QDir(TestTree::shippedIndenters())
                .entryList({ QStringLiteral("vesk_*.ini") }, QDir::Files))
            QTest::newRow(qPrintable(definition)) << definition;
    }

    // Moves the parameters away from their starting values all at once, writes them, resets the
    // window and reads them back. The tools themselves are not run for this.
    void shippedRoundTrip()
    {
        QFETCH(QString, definition);
        auto tree = TestTree::withShippedDefinition(definition);
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        for (const ParameterEditor &p : access.booleanParameters())
            p.checkBox->setChecked(!p.checkBox->isChecked());
        for (const ParameterEditor &p : access.numericParameters()) {
            p.enableBox->setChecked(true);
            // One above the minimum, so a minimum of 0 gives 1, which a value that fell back to
            // the lower limit would not match.
            p.spinBox->setValue(p.spinBox->minimum() + 1);
        }
        // A string parameter is switched on only if it already has text.
        for (const ParameterEditor &p : access.stringParameters())
            p.enableBox->setChecked(!p.lineEdit->text().isEmpty());
        for (const ParameterEditor &p : access.multipleParameters()) {
            p.enableBox->setChecked(true);
            // Takes the last entry: with four choices that is index 3.
            p.comboBox->setCurrentIndex(p.comboBox->count() - 1);
        }
        const QString written = handler.composeParameterString();
        const QString path = tree->tempDir() + QStringLiteral("/round.cfg");
        IndentHandler::writeIndenterConfigFile(path, written);
        // Without the reset the old values would still stand in the editors, and a reader that did
        // nothing would pass.
        handler.restoreDefaults();
        QVERIFY(handler.applyConfigFile(path));
        // Line by line, so that a failure names the entry that changed.
        QCOMPARE(handler.composeParameterString().split(u'\n'), written.split(u'\n'));
        QVERIFY2(recorder.reports().isEmpty(), qPrintable(recorder.reports().join(u'\n')));
    }

    // Every flag and every choice, set alone over the defaults, reads back as itself:
    // a text that begins another one ("--standard=PSR1", "--standard=PSR12") must not
    // pass for it.
    void eachChoiceReadsBackAlone_data() { shippedRoundTrip_data(); }

    void eachChoiceReadsBackAlone()
    {
        QFETCH(QString, definition);
        auto tree = TestTree::withShippedDefinition(definition);
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        const QString path = tree->tempDir() + QStringLiteral("/alone.cfg");
        // Differences are gathered and reported together at the end, so one run names all the
        // choices that fail and not just the first.
        QStringList changed;
        // Writes the current state, reads it back over the defaults and notes a difference. It
        // ends with the defaults restored, so that the next setting is again the only one changed.
        // A QVERIFY failing in here returns from the lambda alone, not from the test.
        const auto readsBack = [&](const QString &what) {
            const QString written = handler.composeParameterString();
            IndentHandler::writeIndenterConfigFile(path, written);
            handler.restoreDefaults();
            QVERIFY(handler.applyConfigFile(path));
            if (handler.composeParameterString() != written)
                changed.append(
                    what + QStringLiteral(" came back as:\n") + handler.composeParameterString());
            handler.restoreDefaults();
        };
        // Gives the first round the same starting point that readsBack leaves for the later ones.
        handler.restoreDefaults();
        // The loop keeps references to the editors while settings are reset and loaded, so it
        // relies on both changing the widgets in place and not building new ones.
        for (const ParameterEditor &p : access.booleanParameters()) {
            p.checkBox->setChecked(!p.checkBox->isChecked());
            // The description is put together before the call, while the box still shows the state
            // being tried; afterwards it would show the default.
            readsBack(p.definition.name
                + (p.checkBox->isChecked() ? QStringLiteral(" checked")
                                           : QStringLiteral(" unchecked")));
        }
        for (const ParameterEditor &p : access.multipleParameters()) {
            for (int choice = 0; choice < p.definition.choices.size(); ++choice) {
                // Needed for every choice, because the defaults restored after the previous one
                // may have switched the parameter off.
                p.enableBox->setChecked(true);
                p.comboBox->setCurrentIndex(choice);
                readsBack(
                    p.definition.name + QStringLiteral(": ") + p.definition.choices.at(choice));
            }
        }
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(u'\n')));
        QVERIFY2(recorder.reports().isEmpty(), qPrintable(recorder.reports().join(u'\n')));
    }
};

QTEST_MAIN(tst_UsersConfigFiles)
#include "tst_UsersConfigFiles.moc"
