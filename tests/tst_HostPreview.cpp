#include <QTest>

#ifdef QUENFOLD_HAVE_HOST

#include "PluginTestSupport.h"

#include "EditorView.h"
#include "HostTestSupport.h"
#include "HostWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

// Auto update as a live preview, the real plugin in the editor host: the
// newest values win over a run that is on, typing waits for a pause, and a
// series of parameter changes formats the text as it was before the series,
// in one undo step. The fake indenter logs the options of every run it ends.
class tst_HostPreview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(PluginTestSupport::prepareApplicationTree({ QStringLiteral("preview") }));
        qputenv("PREVIEW_LOG", logPath().toLocal8Bit());
        host = HostTestSupport::quietHost(configRoot.filePath(QStringLiteral("Config")));
        QCOMPARE(host->loadedPlugins().size(), 1);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
        // The window exists from here on.
        host->commandAction(QStringLiteral("&Show Parameter Settings"))->trigger();
        QVERIFY(window());
    }
    void init()
    {
        qunsetenv("PREVIEW_DELAY");
        // Set back with no change told: the window would run for it.
        const QSignalBlocker blocker(spinBox());
        spinBox()->setValue(2);
        indentBox()->setChecked(false);
        markBox()->setChecked(false);
        host->mainView()->setBytes(original);
        host->mainView()->setFocus();
        // The first run of a series, which leaves the text as it is.
        autoUpdate();
        QCOMPARE(host->mainView()->bytes(), original);
        QFile::remove(logPath());
    }
    void cleanup() { autoUpdate(); }
    void cleanupTestCase()
    {
        host->unloadPlugins();
        host.reset();
    }

    void latestValuesOnly_data()
    {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QByteArray>("ran");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("40 typed into the number field")
            << QStringLiteral("typed 40") << QByteArray("ran --indent=40\n")
            << QByteArray("[40]int a;\n[40]int b;\n");
        QTest::newRow("five steps within the pause")
            << QStringLiteral("up up up up up") << QByteArray("ran --indent=7\n")
            << QByteArray("[7]int a;\n[7]int b;\n");
        // The run of the first click is on when the others come.
        QTest::newRow("changes during a slow run")
            << QStringLiteral("slow mark, up up up mark") << QByteArray("ran --indent=5\n")
            << QByteArray("[5]int a;\n[5]int b;\n");
        QTest::newRow("a pause ends during the slow run of the changes before it")
            << QStringLiteral("slow mark, mark mark up up") << QByteArray("ran --mark --indent=4\n")
            << QByteArray("> [4]int a;\n> [4]int b;\n");
    }
    // The number's row is on first (a run of its own); the tool then ends a
    // run only for the values the user left, and the text is that run's.
    void latestValuesOnly()
    {
        QFETCH(QString, changes);
        QFETCH(QByteArray, ran);
        QFETCH(QByteArray, text);
        indentBox()->click();
        QFile::remove(logPath());
        const QStringList steps = changes.split(QStringLiteral(", "));
        if (steps.size() > 1) {
            const QString later = steps.at(1);
            QTimer::singleShot(400, this, [this, later] { change(later); });
        }
        change(steps.at(0));
        QTRY_COMPARE_WITH_TIMEOUT(PluginTestSupport::readFile(logPath()), ran, 15000);
        QCOMPARE(host->mainView()->bytes(), text);
        QVERIFY2(!runNote().contains(QStringLiteral("cancelled")), qPrintable(runNote()));
        QVERIFY(!host->mainView()->isReadOnly());
    }

    void seriesFormatsTheOriginal_data()
    {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("an option on and off again") << QStringLiteral("mark mark") << original;
        QTest::newRow("one of three changes taken back")
            << QStringLiteral("mark indent mark") << QByteArray("[2]int a;\n[2]int b;\n");
    }
    // Each run shows the option's effect on the text before the series, and
    // one undo takes the whole series back.
    void seriesFormatsTheOriginal()
    {
        QFETCH(QString, changes);
        QFETCH(QByteArray, text);
        change(changes);
        QCOMPARE(host->mainView()->bytes(), text);
        host->mainView()->undo();
        QCOMPARE(host->mainView()->bytes(), original);
    }

    // The user's edit is kept and is the next series' original: its changes
    // are undone one by one, the edit on its own.
    void editStartsNewSeries()
    {
        EditorView *view = host->mainView();
        change(QStringLiteral("mark"));
        QCOMPARE(view->bytes(), QByteArray("> int a;\n> int b;\n"));
        view->insertAt(QStringLiteral("// "), 1, 0);
        change(QStringLiteral("indent"));
        QCOMPARE(view->bytes(), QByteArray("> [2]> int a;\n> [2]// > int b;\n"));
        view->undo();
        QCOMPARE(view->bytes(), QByteArray("> int a;\n// > int b;\n"));
        view->undo();
        QCOMPARE(view->bytes(), QByteArray("> int a;\n> int b;\n"));
        view->undo();
        QCOMPARE(view->bytes(), original);
    }

private:
    // Turns auto update on or off, which runs once.
    void autoUpdate()
    {
        host->commandAction(QStringLiteral("&Enable Text Auto Update"))->trigger();
    }
    // What the user does, word by word: "mark" or "indent" clicks that check
    // box, "up" steps the number, "typed N" types N over it, "slow" makes the
    // tool take a second from here on.
    void change(const QString &changes)
    {
        const QStringList words = changes.split(u' ');
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString &word = words.at(i);
            if (word == u"mark") {
                markBox()->click();
            } else if (word == u"indent") {
                indentBox()->click();
            } else if (word == u"up") {
                QTest::keyClick(spinBox(), Qt::Key_Up);
            } else if (word == u"typed") {
                spinBox()->selectAll();
                QTest::keyClicks(spinBox(), words.at(++i));
            } else if (word == u"slow") {
                qputenv("PREVIEW_DELAY", "1");
            }
        }
    }
    static QString logPath()
    {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/preview-runs.log");
    }
    static QWidget *window()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("IndentHandler"))
                return widget;
        }
        return nullptr;
    }
    static QSpinBox *spinBox() { return window()->findChild<QSpinBox *>(); }
    static QCheckBox *markBox()
    {
        const QList<QCheckBox *> boxes = window()->findChildren<QCheckBox *>();
        for (QCheckBox *box : boxes) {
            if (box->text() == u"Mark")
                return box;
        }
        return nullptr;
    }
    // The number's row has the one box that turns a parameter on.
    static QCheckBox *indentBox()
    {
        const QList<QCheckBox *> boxes = window()->findChildren<QCheckBox *>();
        for (QCheckBox *box : boxes) {
            if (box->toolTip().startsWith(u"Enables/disables"))
                return box;
        }
        return nullptr;
    }
    static QString runNote()
    {
        const auto *label = window()->findChild<QLabel *>(QStringLiteral("runNoteLabel"));
        return label ? label->text() : QString();
    }

    static inline const QByteArray original = QByteArrayLiteral("int a;\nint b;\n");
    QTemporaryDir configRoot;
    std::unique_ptr<HostWindow> host;
};

QTEST_MAIN(tst_HostPreview)

#else

class tst_HostPreview : public QObject {
    Q_OBJECT
private slots:
    void skipped() { QSKIP("built without the editor host"); }
};
QTEST_MAIN(tst_HostPreview)

#endif

#include "tst_HostPreview.moc"
