/*
 * Runs the shipped indenter definitions against the real tools and judges them by the text that
 * comes back and by what the handler reports. Each data-driven test takes one row per definition
 * from addDefinitionRows(), sets up a tree holding that definition and builds a fresh handler on
 * it, so rows share no settings. The folder real/TOOL under the test data supplies the samples,
 * the expected results, the project fixture and the typical string values. In the tests that
 * record reports, an empty recorder is the sign of a good run. A tool that is not installed skips
 * the row in the tests that need it.
 */
#include "FormatRunner.h"
#include "FormatTask.h"
#include "TestSupport.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

// The shipped definitions, run against the real tools that .ci/run installs.
class tst_RealIndenters : public QObject {
    Q_OBJECT

private:
    // QUENFOLD_TEST_DATA_DIR must be defined as a string literal, since it is joined to the text
    // beside it at compile time. The tool's name is not checked here; a folder that does not exist
    // shows later as an empty list of samples.
    static QString realData(const QString &tool)
    {
        return QStringLiteral(QUENFOLD_TEST_DATA_DIR "/real/") + tool;
    }

    // A file that cannot be opened reads as empty, so callers cannot tell a missing file from an
    // empty one. Where that matters they check that the file exists first.
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Typical values for string parameters whose default is empty: "name=value"
    // lines, "@TESTDATA@" standing for the test data directory.
    static QHash<QString, QString> stringValues(const QString &tool)
    {
        QHash<QString, QString> values;
        const QList<QByteArray> lines
            = readFile(realData(tool) + QStringLiteral("/string-values.txt")).split('\n');
        for (const QByteArray &line : lines) {
            // Only the first '=' splits, so "style=a=b" gives the name "style" and the value
            // "a=b". Lines without '=' and lines with nothing before it are dropped. Nothing is
            // trimmed, so spaces around the '=' become part of the name or the value.
            const qsizetype at = line.indexOf('=');
            if (at > 0)
                values.insert(QString::fromUtf8(line.left(at)),
                    QString::fromUtf8(line.mid(at + 1))
                        .replace(
                            QStringLiteral("@TESTDATA@"), QStringLiteral(QUENFOLD_TEST_DATA_DIR)));
        }
        return values;
    }

    // The row is named after the tool, so one tool can be picked on the command line of the test.
    // The tool's name also selects its data folder, so the two must be spelled alike.
    static void addDefinitionRows()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("tool");
        const QStringList definitions
            = QDir(TestTree::shippedIndenters())
                  .entryList({ QStringLiteral("vesk_*.ini") }, QDir::Files);
        for (const QString &definition : definitions) {
            // Cuts the 5 characters of "vesk_" and the 4 of ".ini", 9 in all: "vesk_abc.ini" has
            // 12 characters, so mid(5, 3) leaves "abc". A change to the name filter above needs
            // new numbers here.
            const QString tool = definition.mid(5, definition.size() - 9);
            QTest::newRow(qPrintable(tool)) << definition << tool;
        }
    }

    // The run as the editors make it: on FormatRunner's thread, the outcome
    // handed back through the event loop.
    static QString runOnWorker(IndentHandler &handler, QString text, const QString &extension)
    {
        // Without a task for this extension the text goes back unchanged; that is settled before
        // the text is moved away.
        std::optional<FormatTask> task = handler.formatTask(extension);
        if (!task)
            return text;
        task->text = std::move(text);
        FormatRunner runner;
        std::optional<FormatOutcome> outcome;
        // Declared after the outcome and the runner, so it is destroyed before them, and its
        // connection goes with it.
        QEventLoop loop;
        // Connected before start(), so the signal cannot be missed. With the loop as context
        // object the lambda runs in the loop's own thread, even when the signal comes from another
        // one. A quit() before exec() has no effect, so the signal has to be delivered while the
        // loop runs.
        QObject::connect(&runner, &FormatRunner::finished, &loop,
            [&outcome, &loop](const FormatOutcome &finished) {
                outcome = finished;
                loop.quit();
            });
        runner.start(*std::move(task));
        loop.exec();
        // The lambda stores the outcome before it quits the loop, which is why the optional can be
        // dereferenced here without a test.
        return handler.reportedOutcome(*std::move(outcome));
    }

    // Sets each parameter alone away from its default (a box flipped, a number at
    // both ends, a text at its typical value, each choice), calls RUN with what
    // it set, and puts the parameter back; returns the texts without a value.
    static QStringList eachParameterAlone(IndentHandlerTestAccess &access,
        const QHash<QString, QString> &typical, const std::function<void(const QString &)> &run)
    {
        const auto &runWith = run;
        for (const ParameterEditor &p : access.booleanParameters()) {
            const bool original = p.checkBox->isChecked();
            p.checkBox->setChecked(!original);
            runWith(p.definition.name + QStringLiteral(" flipped"));
            p.checkBox->setChecked(original);
        }
        for (const ParameterEditor &p : access.numericParameters()) {
            // Box and number are both saved because both are changed. A parameter at 4 with the
            // range 0 to 16 gives the runs "name=0" and "name=16" and then returns to 4, so the
            // next parameter again starts from the defaults.
            const bool enabled = p.enableBox->isChecked();
            const int value = p.spinBox->value();
            p.enableBox->setChecked(true);
            for (int extreme : { p.spinBox->minimum(), p.spinBox->maximum() }) {
                p.spinBox->setValue(extreme);
                runWith(p.definition.name + QStringLiteral("=") + QString::number(extreme));
            }
            p.spinBox->setValue(value);
            p.enableBox->setChecked(enabled);
        }
        QStringList untestedStrings;
        for (const ParameterEditor &p : access.stringParameters()) {
            // The text already in the field wins over the typical one, so a parameter with a
            // default text is run with that text and its box ticked. A name missing from the hash
            // yields an empty string.
            const QString value = p.lineEdit->text().isEmpty() ? typical.value(p.definition.name)
                                                               : p.lineEdit->text();
            // Left before anything is changed, so there is nothing to put back.
            if (value.isEmpty()) {
                untestedStrings.append(p.definition.name);
                continue;
            }
            const bool enabled = p.enableBox->isChecked();
            const QString original = p.lineEdit->text();
            p.enableBox->setChecked(true);
            p.lineEdit->setText(value);
            runWith(p.definition.name + QStringLiteral("=") + value);
            p.lineEdit->setText(original);
            p.enableBox->setChecked(enabled);
        }
        for (const ParameterEditor &p : access.multipleParameters()) {
            const bool enabled = p.enableBox->isChecked();
            const int index = p.comboBox->currentIndex();
            p.enableBox->setChecked(true);
            // The choice that was current is run as well, now with its box ticked, so a box with
            // three entries gives three runs.
            for (int i = 0; i < p.comboBox->count(); ++i) {
                p.comboBox->setCurrentIndex(i);
                runWith(p.definition.name + QStringLiteral(" choice ") + p.comboBox->itemText(i));
            }
            p.comboBox->setCurrentIndex(index);
            p.enableBox->setChecked(enabled);
        }
        return untestedStrings;
    }

private slots:
    // Qt Test calls this once before the other tests; a skip here skips all of them.
    void initTestCase()
    {
        if (!QDir(TestTree::shippedIndenters()).exists())
            QSKIP("The ready-to-run tree has not been built.");
    }

    // Qt Test pairs a test with the function of the same name plus "_data", calls that one first
    // and then runs the test once for each row.
    void golden_data() { addDefinitionRows(); }

    // Every sample.EXT of the tool's folder is formatted and compared with its
    // expected.EXT, so one definition can show each file type it serves.
    void golden()
    {
        QFETCH(QString, definition);
        QFETCH(QString, tool);
        const QStringList samples
            = QDir(realData(tool))
                  .entryList({ QStringLiteral("sample.*") }, QDir::Files, QDir::Name);
        if (samples.isEmpty())
            QSKIP("No golden files for this definition.");

        auto tree = TestTree::withShippedDefinition(definition);
        // Created before the handler, so that the check below also covers what is reported while
        // the handler is being built.
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        // An empty call string is taken to mean that the tool was not found. This is asked before
        // the reports are looked at, so a report about the absent tool skips the row and does not
        // fail it.
        if (access.indenterCallString().isEmpty())
            QSKIP(qPrintable(QStringLiteral("The tool of %1 is not installed.").arg(definition)));
        QVERIFY2(recorder.reports().isEmpty(), qPrintable(recorder.reports().join(u'\n')));

        // Gathered over all samples and judged at the end, so one bad sample does not hide the
        // others.
        QStringList failures;
        for (const QString &name : samples) {
            const QString sample = realData(tool) + QLatin1Char('/') + name;
            // suffix() takes what follows the last dot: "sample.cpp" is compared with
            // "expected.cpp", and so would "sample.more.cpp" be. Samples with the same suffix
            // share one reference.
            const QString extension = QFileInfo(sample).suffix();
            const QString expected = realData(tool) + QStringLiteral("/expected.") + extension;
            // Without this check a missing reference would read as empty and show up as a
            // difference. Unlike the failures collected below, it ends the row at once.
            QVERIFY2(
                QFileInfo::exists(expected), qPrintable(expected + QStringLiteral(" is missing")));

            // Formatted as the editor hands it over: with the sample's own extension,
            // on the runner's thread.
            recorder.clear();
            const QString result
                = runOnWorker(handler, QString::fromUtf8(readFile(sample)), extension);
            // The recorder was cleared just before the run, so what it holds belongs to this
            // sample. Any report fails the sample, whatever text came back.
            if (!recorder.reports().isEmpty()) {
                failures.append(name + QStringLiteral(": ") + recorder.reports().join(u'\n'));
                continue;
            }
            // Compared as UTF-8 bytes, so line endings and a missing last line feed count as
            // differences too.
            const QByteArray actual = result.toUtf8();
            if (actual == readFile(expected))
                continue;
            QTemporaryFile actualFile;
            QVERIFY(actualFile.open());
            actualFile.write(actual);
            // diff is a separate process and reads only what has left this file's buffer.
            actualFile.flush();
            QProcess diff;
            // The reference comes first, so in the output "-" marks its lines and "+" those of the
            // indenter. The diff is only an explanation: if it cannot be started, its output is
            // empty and the sample still counts as failed.
            diff.start(
                QStringLiteral("diff"), { QStringLiteral("-u"), expected, actualFile.fileName() });
            diff.waitForFinished();
            qWarning().noquote() << diff.readAllStandardOutput();
            failures.append(name + QStringLiteral(" differs from its reference (diff above)"));
        }
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }

    void projectConfigDecides_data() { addDefinitionRows(); }

    // A project folder with the tool's own configuration file above the
    // document: that file decides the result, and the window's parameters a
    // different one once "Use the project's configuration file" is off.
    void projectConfigDecides()
    {
        QFETCH(QString, definition);
        QFETCH(QString, tool);
        const QString fixture = realData(tool) + QStringLiteral("/project");
        // Latin-1 maps every byte to one character, so the search for an ASCII key works whatever
        // encoding the rest of the definition has.
        const QString header = QString::fromLatin1(
            readFile(TestTree::shippedIndenters() + QLatin1Char('/') + definition));
        // The line feed in front ties the match to the start of a line, so a longer key that
        // merely ends in this name does not count.
        const bool hasKeys = header.contains(QStringLiteral("\nprojectConfigFiles="));
        // Key and fixture must go together: a fixture without the key fails, and so does a key
        // without the fixture. A definition that gains the key therefore needs a project folder as
        // well.
        if (!hasKeys) {
            QVERIFY2(!QDir(fixture).exists(), "a project fixture for a definition without keys");
            QSKIP("The tool has no project configuration file in its definition.");
        }
        QVERIFY2(QDir(fixture).exists(), qPrintable(fixture + QStringLiteral(" is missing")));

        auto tree = TestTree::withShippedDefinition(definition);
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        if (access.indenterCallString().isEmpty())
            QSKIP(qPrintable(QStringLiteral("The tool of %1 is not installed.").arg(definition)));

        // Copied, dot files included, so that the document lies in a folder of its own.
        QTemporaryDir project;
        // On Unix a name that starts with a dot is hidden and would be left out without
        // QDir::Hidden.
        QDirIterator files(fixture, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString source = files.next();
            const QString target = project.filePath(QDir(fixture).relativeFilePath(source));
            // QFile::copy() creates no folders, so the target's folder is made first; mkpath()
            // also succeeds where it exists already.
            QVERIFY(QDir().mkpath(QFileInfo(target).path()));
            QVERIFY(QFile::copy(source, target));
        }
        // The tool's own sample of the project's expected file's kind, formatted
        // by the project's file instead.
        const QStringList expectedFiles
            = QDir(project.filePath(QStringLiteral("src")))
                  .entryList({ QStringLiteral("expected.*") }, QDir::Files);
        // The one expected file decides which sample is used: "expected.py" calls for "sample.py".
        // With two of them the choice would be arbitrary.
        QCOMPARE(expectedFiles.size(), 1);
        const QString extension = QFileInfo(expectedFiles.first()).suffix();
        const QString sample = project.filePath(QStringLiteral("src/sample.") + extension);
        // QFile::copy() does not overwrite, so this fails if the fixture brings a sample of its
        // own.
        QVERIFY(QFile::copy(realData(tool) + QStringLiteral("/sample.") + extension, sample));
        const QByteArray expected
            = readFile(project.filePath(QStringLiteral("src/") + expectedFiles.first()));

        // Has to come before the run: runIndenter() is given only a text and an extension, so this
        // call is what ties the text to the project folder.
        handler.followDocument(sample);
        const QString text = QString::fromUtf8(readFile(sample));
        const QByteArray result = handler.runIndenter(text, extension).toUtf8();
        QVERIFY2(recorder.reports().isEmpty(), qPrintable(recorder.reports().join(u'\n')));
        if (result != expected)
            qWarning().noquote() << result;
        QVERIFY2(result == expected, "the result differs from the project's expected file");

        // Found by its object name, so renaming the box in the window needs the same change here.
        handler.findChild<QCheckBox *>(QStringLiteral("useProjectConfigBox"))->setChecked(false);
        // Shows that the project's file made the difference. If the parameters alone gave the
        // expected text, the check above would pass even with that file ignored.
        QVERIFY(handler.runIndenter(text, extension).toUtf8() != expected);
        QVERIFY2(recorder.reports().isEmpty(), qPrintable(recorder.reports().join(u'\n')));
    }

    void choicesNameTheirOption_data() { addDefinitionRows(); }

    // A choice box has no label of its own; each of its texts says what it sets.
    void choicesNameTheirOption()
    {
        QFETCH(QString, definition);
        auto tree = TestTree::withShippedDefinition(definition);
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        // Only the window's texts are read and no tool is run, so the row needs no installed tool.
        // A parameter named "style" must show texts such as "style: one"; a definition without
        // choices passes.
        for (const ParameterEditor &p : access.multipleParameters()) {
            for (int i = 0; i < p.comboBox->count(); ++i)
                QVERIFY2(
                    p.comboBox->itemText(i).startsWith(p.definition.name + QStringLiteral(": ")),
                    qPrintable(
                        p.definition.name + QStringLiteral(" shows ") + p.comboBox->itemText(i)));
        }
    }

    void windowPicture_data() { addDefinitionRows(); }

    // A picture of the window at its first size, one per definition, kept in the
    // test's working directory for a look by eye.
    void windowPicture()
    {
        QFETCH(QString, definition);
        QFETCH(QString, tool);
        auto tree = TestTree::withShippedDefinition(definition);
        IndentHandler handler(0);
        handler.resize(WindowPlacement::parameterWindowSize);
        handler.show();
        QVERIFY(QTest::qWaitForWindowExposed(&handler));
        // Named after the tool alone, so a later run in the same directory replaces the picture.
        // The content is not compared; the row fails only if the window does not appear or the
        // picture cannot be saved.
        const QString path
            = QDir::current().absoluteFilePath(QStringLiteral("window-%1.png").arg(tool));
        QVERIFY(handler.grab().save(path));
    }

    void everyParameterAccepted_data() { addDefinitionRows(); }

    // Tries every setting that eachParameterAlone() makes on every sample and asks only for a text
    // and no report; how the text is laid out is not judged. With 12 settings and 2 samples that
    // is 24 runs.
    void everyParameterAccepted()
    {
        QFETCH(QString, definition);
        QFETCH(QString, tool);
        auto tree = TestTree::withShippedDefinition(definition);
        ReportRecorder recorder;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        if (access.indenterCallString().isEmpty())
            QSKIP(qPrintable(QStringLiteral("The tool of %1 is not installed.").arg(definition)));

        // Each file type the golden samples show, since a tool may take an option
        // for one language and reject it for another.
        struct Sample {
            QString text;
            QString extension;
        };
        QList<Sample> samples;
        const QStringList sampleFiles
            = QDir(realData(tool))
                  .entryList({ QStringLiteral("sample.*") }, QDir::Files, QDir::Name);
        for (const QString &name : sampleFiles) {
            const QString path = realData(tool) + QLatin1Char('/') + name;
            samples.append({ QString::fromUtf8(readFile(path)), QFileInfo(path).suffix() });
        }
        // Gives a definition without samples a small C++ program, so that each setting is run at
        // least once and the test cannot pass for want of input.
        if (samples.isEmpty())
            samples.append({ QStringLiteral("int main(){return 0;}\n"), QStringLiteral("cpp") });
        const QHash<QString, QString> typical = stringValues(tool);

        QStringList failures;
        int runs = 0;
        const auto runWith = [&](const QString &what) {
            for (const Sample &sample : std::as_const(samples)) {
                recorder.clear();
                const QString result = handler.runIndenter(sample.text, sample.extension);
                ++runs;
                // An empty result counts as rejected even without a report. Reports are cut to 300
                // characters to keep the list of failures readable.
                if (!recorder.reports().isEmpty() || result.isEmpty())
                    failures.append(what + QStringLiteral(" (.") + sample.extension
                        + QStringLiteral("): ") + recorder.reports().join(u' ').left(300));
            }
        };

        const QStringList untestedStrings = eachParameterAlone(access, typical, runWith);
        // Logged on success too, because a string parameter with neither a default nor a typical
        // value is passed over without failing the row.
        qInfo().noquote() << definition << ":" << runs << "runs," << failures.size() << "rejected"
                          << (untestedStrings.isEmpty()
                                     ? QString()
                                     : QStringLiteral(", strings without a typical value: ")
                                         + untestedStrings.join(QStringLiteral(", ")));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
    void javaScriptMatchesNode_data() { addDefinitionRows(); }

    // A JavaScript indenter gives the same text in the embedded engine and under
    // Node.js, which runs it for large texts: with its defaults and with each
    // parameter set alone, on every sample.
    void javaScriptMatchesNode()
    {
        QFETCH(QString, definition);
        QFETCH(QString, tool);
        auto tree = TestTree::withShippedDefinition(definition);
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        if (access.indenterFileSuffix() != u".js")
            QSKIP("Not a JavaScript indenter.");
        const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
        if (node.isEmpty())
            QSKIP("Node.js is not installed.");
        // A Node.js run that fails falls back to the engine with this warning.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Node.js did not run")));

        const QStringList sampleFiles
            = QDir(realData(tool))
                  .entryList({ QStringLiteral("sample.*") }, QDir::Files, QDir::Name);
        QVERIFY(!sampleFiles.isEmpty());
        QStringList failures;
        // The engine's text for each sample under the defaults, which later settings are measured
        // against.
        QHash<QString, QString> defaultResults;
        QStringList unchanging;
        const auto compare = [&](const QString &what) {
            bool changed = false;
            for (const QString &name : sampleFiles) {
                // Asked for anew each time, so that the task carries the parameters as they are
                // set at this moment.
                std::optional<FormatTask> task = handler.formatTask(QFileInfo(name).suffix());
                // Inside a lambda QVERIFY returns from the lambda only: the test is marked as
                // failed, but the settings that follow are still run.
                QVERIFY(task);
                task->text = QString::fromUtf8(readFile(realData(tool) + QLatin1Char('/') + name));
                // An empty program keeps this run in the engine. The copy is made after the text
                // is set, so both runs get the same input, and the limit of 0 sends even a short
                // sample to Node.js.
                task->nodeProgram.clear();
                FormatTask byNode = *task;
                byNode.nodeProgram = node;
                byNode.nodeFromChars = 0;
                const FormatOutcome inEngine = FormatTasks::run(*task);
                const FormatOutcome underNode = FormatTasks::run(byNode);
                // One failed run is enough, and two that fail alike do not count as a match.
                if (!inEngine.formatted || !underNode.formatted)
                    failures.append(what + QStringLiteral(" (") + name + QStringLiteral("): ")
                        + inEngine.reportText + underNode.reportText);
                else if (inEngine.text.toUtf8() != underNode.text.toUtf8())
                    failures.append(what + QStringLiteral(" (") + name
                        + QStringLiteral("): the engine's and Node.js's texts differ"));
                // Only the first text of each sample is kept, so the call with the defaults has to
                // be the first one.
                if (!defaultResults.contains(name))
                    defaultResults.insert(name, inEngine.text);
                changed = changed || defaultResults.value(name) != inEngine.text;
            }
            // Collected for information: a parameter that alters none of the samples does not fail
            // the test, but hints that the samples do not exercise it.
            if (!changed && !defaultResults.isEmpty() && what != u"defaults")
                unchanging.append(what);
        };
        // Must stay ahead of eachParameterAlone(), since this call fills defaultResults.
        compare(QStringLiteral("defaults"));
        eachParameterAlone(access, stringValues(tool), compare);
        if (!unchanging.isEmpty())
            qInfo().noquote() << "no change on the samples:" << unchanging.join(u", ");
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    }
};

// The handler is a widget and needs a QApplication, which a guiless main would not create.
QTEST_MAIN(tst_RealIndenters)
#include "tst_RealIndenters.moc"
