/*
 * Drives a real IndentHandler through its named child widgets and checks how it reacts when the
 * document in front changes. Definitions are written into a TestTree before the handler is built,
 * then followDocument moves the window from document to document. One test covers which indenter
 * is chosen for a file type and when a pick is remembered, the other how a project's configuration
 * file is found, shown, loaded and switched off.
 */
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The window and the document in front: the indenter of its type, and its
// project's configuration file.
class tst_DocumentIndenter : public QObject {
    Q_OBJECT

private:
    // Gives the text of a definition with one numeric parameter, written as --indent= with a range
    // of 1 to 16 and a default of 4. extraHeader goes in before the [Indent width] section, so its
    // lines belong to [header], and it has to end with its own line break.
    static QByteArray definition(const QByteArray &name, const QByteArray &fileTypes,
        const QByteArray &extraHeader = QByteArray())
    {
        return "[header]\nindenterName=" + name + "\nindenterFileName=qftest_" + name
            + "\ninputFileName=in\noutputFileParameter=stdout\nfileTypes=" + fileTypes + "\n"
            + extraHeader
            + "\n[Indent width]\nCategory=0\nEditorType=numeric\nEnabled=true\n"
              "CallName=--indent=\nMinVal=1\nMaxVal=16\nValueDefault=4\n";
    }

private slots:
    void pickIsRememberedForTheDocumentInFront();
    void projectConfigLine();
};

void tst_DocumentIndenter::pickIsRememberedForTheDocumentInFront()
{
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_a.ini"), definition("cpp", "*.cpp"));
    tree.addIndenterFile(QStringLiteral("vesk_b.ini"), definition("py", "*.py"));
    IndentHandler handler(0);
    QHash<QString, QString> remembered;
    QString inFront = QStringLiteral("/src/tool.py");
    // The three callbacks read a stored pick, store one, and name the document in front. They
    // capture by reference, so assigning inFront later changes what the handler is told without a
    // new call here.
    handler.setDocumentHost({ [&](const QString &key) { return remembered.value(key); },
        [&](const QString &key, const QString &file) { remembered.insert(key, file); },
        [&] { return inFront; } });
    auto *chooser = handler.findChild<QComboBox *>(QStringLiteral("indenterSelectionCombobox"));
    auto *byType = handler.findChild<QCheckBox *>(QStringLiteral("chooseByFileTypeBox"));
    auto *note = handler.findChild<QLabel *>(QStringLiteral("fileTypeNote"));
    QVERIFY(chooser && byType && note);

    // The window follows the document's type, and says nothing when it fits.
    handler.followDocument(inFront);
    // Nothing is remembered yet, so fileTypes decides: vesk_a.ini with *.cpp is entry 0,
    // vesk_b.ini with *.py is entry 1.
    QCOMPARE(chooser->currentIndex(), 1);
    QVERIFY(note->isHidden());

    // A pick while the Python file is in front makes it Python's indenter.
    chooser->setCurrentIndex(0);
    // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the test has
    // to send it itself to stand for a pick.
    emit chooser->activated(0);
    QCOMPARE(remembered.value(QStringLiteral("py")), QStringLiteral("vesk_a.ini"));
    handler.followDocument(inFront);
    QCOMPARE(chooser->currentIndex(), 0);
    // The remembered vesk_a.ini is made for *.cpp and still wins for tool.py. That mismatch is
    // what the note reports.
    QVERIFY(!note->isHidden());
    QVERIFY2(note->text().contains(QStringLiteral("tool.py")), qPrintable(note->text()));

    // Switched off, the chooser's indenter runs and a pick is remembered for no type.
    byType->setChecked(false);
    inFront = QStringLiteral("/src/main.cpp");
    chooser->setCurrentIndex(1);
    emit chooser->activated(1);
    QVERIFY(!remembered.contains(QStringLiteral("cpp")));
    handler.followDocument(inFront);
    // By type main.cpp would lead to entry 0, so staying at 1 shows that the document no longer
    // moves the chooser.
    QCOMPARE(chooser->currentIndex(), 1);
}

void tst_DocumentIndenter::projectConfigLine()
{
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_a.ini"),
        definition("style", "*.cpp",
            "configFilename=.stylerc\nprojectConfigFiles=.stylerc\nprojectConfigCall=--options=%"
            "1\n"));
    QTemporaryDir project;
    // The configuration file lies one folder above main.cpp, so the search has to climb from src
    // to its parent. main.cpp itself is not created; its path is enough.
    QVERIFY(QDir().mkpath(project.filePath(QStringLiteral("src"))));
    const QString styleFile = project.filePath(QStringLiteral(".stylerc"));
    {
        // The inner scope closes the file, and so writes it out, before a handler can look for it.
        QFile file(styleFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("--indent=7\n");
    }
    IndentHandler handler(0);
    auto *useProject = handler.findChild<QCheckBox *>(QStringLiteral("useProjectConfigBox"));
    auto *line = handler.findChild<QLabel *>(QStringLiteral("projectConfigLabel"));
    auto *load = handler.findChild<QToolButton *>(QStringLiteral("loadProjectConfigButton"));
    QVERIFY(useProject && line && load);
    // isVisible is true only while the window around a widget is shown too, so without this the
    // checks on the line below would fail.
    handler.show();

    handler.followDocument(project.filePath(QStringLiteral("src/main.cpp")));
    QVERIFY(line->isVisible());
    QVERIFY2(line->text().contains(QDir::toNativeSeparators(styleFile)), qPrintable(line->text()));

    // Its entries come into the window's editors through the entry reader.
    auto *width = handler.findChild<QSpinBox *>();
    QVERIFY(width);
    // Finding the file does not touch the editors: the value is still the default 4 until the
    // button brings in the 7 from .stylerc.
    QCOMPARE(width->value(), 4);
    load->click();
    QCOMPARE(width->value(), 7);

    // Off for this indenter: the window's parameters run, and stay so.
    useProject->setChecked(false);
    QVERIFY(!line->isVisible());
    // A new handler finds the box unchecked as well, so the choice outlives the window in which it
    // was made.
    IndentHandler second(0);
    second.show();
    second.followDocument(project.filePath(QStringLiteral("src/main.cpp")));
    QVERIFY(!second.findChild<QCheckBox *>(QStringLiteral("useProjectConfigBox"))->isChecked());
    QVERIFY(!second.findChild<QLabel *>(QStringLiteral("projectConfigLabel"))->isVisible());

    // An untitled document has no folder to look in.
    useProject->setChecked(true);
    handler.followDocument(QStringLiteral("new 1.cpp"));
    QVERIFY(!line->isVisible());
}

QTEST_MAIN(tst_DocumentIndenter)
#include "tst_DocumentIndenter.moc"
