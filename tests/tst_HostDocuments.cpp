#include <QTest>

#ifdef QUENFOLD_HAVE_HOST

#include "PluginTestSupport.h"

#include "EditorView.h"
#include "HostWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <memory>

// The editor host with the real plugin in this process, holding documents of
// several types: each is formatted by its own indenter, the window following.
class tst_HostDocuments : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void eachTabByItsOwnIndenter();
    void untitledByItsLanguage_data();
    void untitledByItsLanguage();

private:
    // Finds the plugin's window by its class name, so no header of the plugin is needed. Gives
    // null when no such window exists, which initTestCase() rules out before the tests use it.
    QComboBox *chooser() const
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->inherits("IndentHandler"))
                return window->findChild<QComboBox *>(QStringLiteral("indenterSelectionCombobox"));
        }
        return nullptr;
    }
    // The action is looked up by its full text, ampersand included. The tests read the result
    // right after trigger(), so formatting has to be finished when it returns.
    void indentText() { host->commandAction(QStringLiteral("&Indent text"))->trigger(); }

    QTemporaryDir configRoot;
    std::unique_ptr<HostWindow> host;
};

void tst_HostDocuments::initTestCase()
{
    QVERIFY(PluginTestSupport::prepareApplicationTree({ QStringLiteral("filetypes") }));
    HostOptions options;
    options.pluginsDirectory = QStringLiteral(QUENFOLD_DIST_DIR "/plugins");
    options.pluginConfigDirectory = configRoot.filePath(QStringLiteral("Config"));
    host = std::make_unique<HostWindow>(options);
    host->loadPlugins();
    QCOMPARE(host->loadedPlugins().size(), 1);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    QVERIFY(chooser());
}

void tst_HostDocuments::cleanupTestCase()
{
    // The plugin is unloaded while the host window still exists; only then is the window
    // destroyed.
    host->unloadPlugins();
    host.reset();
}

void tst_HostDocuments::eachTabByItsOwnIndenter()
{
    EditorView *view = host->mainView();
    // A .py tab and a .cpp tab in turn, the chooser never touched.
    for (int round = 0; round < 2; ++round) {
        // Only the name is set and no file is written: the extension alone selects the indenter.
        // The second round shows that switching back from C++ to Python works too.
        view->setFilePath(configRoot.filePath(QStringLiteral("tool.py")));
        view->setBytes("text\n");
        indentText();
        QCOMPARE(view->bytes(), QByteArray("formatted by py: quenfoldin.py\n"));
        QCOMPARE(chooser()->currentText(), QStringLiteral("Python Tag Indenter"));

        view->setFilePath(configRoot.filePath(QStringLiteral("main.cpp")));
        view->setBytes("text\n");
        indentText();
        QCOMPARE(view->bytes(), QByteArray("formatted by cpp: quenfoldin.cpp\n"));
        QCOMPARE(chooser()->currentText(), QStringLiteral("C++ Tag Indenter"));
    }
}

void tst_HostDocuments::untitledByItsLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("Python") << 22 << QByteArray("formatted by py: quenfoldin.py\n");
    QTest::newRow("C++") << 3 << QByteArray("formatted by cpp: quenfoldin.cpp\n");
}

void tst_HostDocuments::untitledByItsLanguage()
{
    QFETCH(int, language);
    QFETCH(QByteArray, expected);
    EditorView *view = host->mainView();
    // Without a path only the language is left to choose the indenter and the extension of its
    // input file.
    view->setFilePath(QString());
    view->setLanguage(language);
    view->setBytes("text\n");
    indentText();
    QCOMPARE(view->bytes(), expected);
    // The view is shared, so the language must not stay set for the next row.
    view->setLanguage(0);
}

QTEST_MAIN(tst_HostDocuments)

#else

class tst_HostDocuments : public QObject {
    Q_OBJECT

private slots:
    // Keeps the test target buildable and reports it as skipped.
    void initTestCase() { QSKIP("quenfold-host is not part of this build"); }
};

QTEST_GUILESS_MAIN(tst_HostDocuments)

#endif

#include "tst_HostDocuments.moc"
