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
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

// A slow indenter's run beside the editor host, the real plugin in this
// process: the host's loop goes on, the document waits read-only, and the
// result goes back only to the document it came from.
class tst_HostRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(PluginTestSupport::prepareApplicationTree(
            { QStringLiteral("slow"), QStringLiteral("saving"), QStringLiteral("slowscript") }));
        host = HostTestSupport::quietHost(configRoot.filePath(QStringLiteral("Config")));
        QCOMPARE(host->loadedPlugins().size(), 1);
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }
    void init()
    {
        host->mainView()->setBytes(QByteArray("int a;\n"));
        host->mainView()->setFocus();
    }
    void cleanupTestCase()
    {
        host->unloadPlugins();
        host.reset();
    }

    // The host's timer ticks, its view repaints, and a key typed meanwhile is
    // refused rather than put where the result moves the caret.
    void editorGoesOnMeanwhile()
    {
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(50);
        bool readOnlyMeanwhile = false;
        QString progress;
        duringRun(800, [&] {
            readOnlyMeanwhile = host->mainView()->isReadOnly();
            QTest::keyClicks(host->mainView(), QStringLiteral("typed"));
            progress = runLineText(QStringLiteral("runProgressLabel"));
        });
        indentText();
        QCOMPARE(host->mainView()->bytes(), QByteArray("> int a;\n"));
        QVERIFY(readOnlyMeanwhile);
        QVERIFY(!host->mainView()->isReadOnly());
        QVERIFY2(progress.startsWith(QStringLiteral("Slow Indenter is running: ")),
            qPrintable(progress));
        // The run takes two seconds; a frozen loop gives none.
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        qInfo("host timer ticks during a 2-second run: %d", ticks);
    }

    void cancelled_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("by the button") << false;
        QTest::newRow("by Esc in the editor") << true;
    }
    void cancelled()
    {
        QFETCH(bool, byEscape);
        duringRun(700, [this, byEscape] {
            if (byEscape) {
                QTest::keyClick(host->mainView(), Qt::Key_Escape);
            } else {
                auto *button
                    = window()->findChild<QPushButton *>(QStringLiteral("runCancelButton"));
                QVERIFY(button && button->isVisibleTo(window()));
                button->click();
            }
        });
        indentText();
        QCOMPARE(host->mainView()->bytes(), QByteArray("int a;\n"));
        QVERIFY(!host->mainView()->isReadOnly());
        QVERIFY2(runLineText(QStringLiteral("runNoteLabel")).contains(QStringLiteral("cancelled")),
            qPrintable(runLineText(QStringLiteral("runNoteLabel"))));
    }

    void resultDropped_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("document closed") << QStringLiteral("close");
        QTest::newRow("another document in the view") << QStringLiteral("replace");
        QTest::newRow("document edited all the same") << QStringLiteral("edit");
    }
    // The result belongs to the document as it was sent, nowhere else.
    void resultDropped()
    {
        QFETCH(QString, change);
        QByteArray expected;
        duringRun(500, [&] {
            EditorView *view = host->mainView();
            if (change == u"close") {
                host->closeCurrent();
            } else if (change == u"replace") {
                view->setBytes(QByteArray("other;\n"));
            } else {
                view->setReadOnly(false);
                view->insertAt(QStringLiteral("// "), 0, 0);
            }
            expected = view->bytes();
        });
        indentText();
        QCOMPARE(host->mainView()->bytes(), expected);
        QVERIFY(!host->mainView()->isReadOnly());
        if (change != u"close")
            QVERIFY(
                runLineText(QStringLiteral("runNoteLabel")).contains(QStringLiteral("dropped")));
    }

    // Runs are not queued: the second command says so in the window and the
    // first one's result arrives once.
    void secondRunRefused()
    {
        QString note;
        duringRun(500, [&] {
            indentText();
            note = runLineText(QStringLiteral("runNoteLabel"));
        });
        indentText();
        QCOMPARE(host->mainView()->bytes(), QByteArray("> int a;\n"));
        QVERIFY2(note.contains(QStringLiteral("still running")), qPrintable(note));
    }

    void javaScriptMeanwhile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("result");
        QTest::newRow("done") << QByteArray("int a;\n") << QByteArray("// script\nint a;\n");
        // Well within the definition's limit of 20 s.
        QTest::newRow("cancelled by Esc") << QByteArray("forever;\n") << QByteArray("forever;\n");
    }
    // The JavaScript engine runs beside the editor as a program does, and Esc
    // stops it.
    void javaScriptMeanwhile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, result);
        EditorView *view = host->mainView();
        const QString path = view->filePath();
        const auto back = qScopeGuard([view, path] { view->setFilePath(path); });
        view->setFilePath(configRoot.filePath(QStringLiteral("a.slowjs")));
        view->setBytes(text);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(50);
        const bool cancelled = result == text;
        if (cancelled)
            duringRun(1000, [view] { QTest::keyClick(view, Qt::Key_Escape); });
        indentText();
        QCOMPARE(view->bytes(), result);
        if (cancelled)
            QVERIFY2(
                runLineText(QStringLiteral("runNoteLabel")).contains(QStringLiteral("cancelled")),
                qPrintable(runLineText(QStringLiteral("runNoteLabel"))));
        QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
        qInfo("host timer ticks during a JavaScript run: %d", ticks);
    }

    void formatOnSave_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("saved");
        QTest::addColumn<QString>("note"); // the window's line afterwards; empty: none looked for
        QTest::newRow("formatted")
            << QStringLiteral("a.cpp") << QByteArray("> int a;\n") << QString();
        // The window is on the Slow Indenter then, which would format it.
        QTest::newRow("no indenter for the type")
            << QStringLiteral("a.txt") << QByteArray("int a;\n") << QString();
        QTest::newRow("failing indenter") << QStringLiteral("a.fail") << QByteArray("int a;\n")
                                          << QStringLiteral("Format on save: Indenter returned "
                                                            "error (Failing Indenter)");
        QTest::newRow("indenter past its limit")
            << QStringLiteral("a.hang") << QByteArray("int a;\n")
            << QStringLiteral("Format on save: Error calling Indenter (Hanging Indenter)");
    }
    // Last: the window follows the saved documents' indenters. The save holds
    // the result, or the text as it was.
    void formatOnSave()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, saved);
        QFETCH(QString, note);
        auto *box = window()->findChild<QCheckBox *>(QStringLiteral("formatOnSaveBox"));
        QVERIFY(box);
        box->setChecked(true);
        const auto off = qScopeGuard([box] { box->setChecked(false); });
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        EditorView *view = host->mainView();
        view->setFilePath(path);
        QVERIFY(host->saveFile(view, path));
        QCOMPARE(PluginTestSupport::readFile(path), saved);
        QCOMPARE(view->bytes(), saved);
        if (!note.isEmpty())
            QVERIFY2(runLineText(QStringLiteral("runNoteLabel")).startsWith(note),
                qPrintable(runLineText(QStringLiteral("runNoteLabel"))));
    }

private:
    void indentText() { host->commandAction(QStringLiteral("&Indent text"))->trigger(); }
    // Runs ACTION once the run has gone on for MS milliseconds.
    void duringRun(int ms, std::function<void()> action)
    {
        QTimer::singleShot(ms, this, std::move(action));
    }
    static QWidget *window()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("IndentHandler"))
                return widget;
        }
        return nullptr;
    }
    static QString runLineText(const QString &name)
    {
        const auto *label = window() ? window()->findChild<QLabel *>(name) : nullptr;
        return label ? label->text() : QString();
    }

    QTemporaryDir configRoot;
    std::unique_ptr<HostWindow> host;
};

QTEST_MAIN(tst_HostRun)

#else

class tst_HostRun : public QObject {
    Q_OBJECT
private slots:
    void skipped() { QSKIP("built without the editor host"); }
};
QTEST_MAIN(tst_HostRun)

#endif

#include "tst_HostRun.moc"
