/*
 * Drives IndentHandler through IndentHandlerTestAccess and checks what happens around its editors:
 * directories, dialog parent, change reports, redraws and the values stored when it is destroyed.
 * Each test that makes a handler builds a TestTree first and adds the definition file, where it
 * needs one, before the handler exists. Redraws are not seen directly but counted as resize events
 * by ResizeCounter. The hooks are plain functions without a context, so they report through the
 * variables at the top of the file.
 */
#include "TestSupport.h"
#include "VeskErrorMessage.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBox>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {
QStringList events;
// Holds the number of signals the spy had seen when firstHook ran; -1 means that it has not run
// with a spy.
int signalCountAtHook = -1;
QSignalSpy *activeSpy = nullptr;
void firstHook()
{
    events.append(QStringLiteral("first"));
    if (activeSpy)
        signalCountAtHook = int(activeSpy->count());
}
void secondHook()
{
    events.append(QStringLiteral("second"));
}

// Reads the definition that the editor tests share. Without it their results would mean nothing,
// so a missing file ends the whole program through qFatal instead of failing one test.
QByteArray kindsDefinition()
{
    QFile file(QStringLiteral(QUENFOLD_TEST_DATA_DIR "/definitions/vesk_kinds.ini"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture vesk_kinds.ini");
    return file.readAll();
}

// Moves every spin box, line edit and check box away from its default.
void changeEditors(IndentHandlerTestAccess &access)
{
    for (const ParameterEditor &p : access.booleanParameters())
        p.checkBox->setChecked(!p.checkBox->isChecked());
    for (const ParameterEditor &p : access.numericParameters()) {
        p.enableBox->setChecked(true);
        // A spin box stops at its maximum, so the value moves by the full 3 only where the range
        // leaves room.
        p.spinBox->setValue(p.spinBox->value() + 3);
    }
    for (const ParameterEditor &p : access.stringParameters()) {
        p.enableBox->setChecked(true);
        p.lineEdit->setText(p.lineEdit->text() + QStringLiteral("x"));
    }
}
} // namespace

using WindowStep = std::function<void(IndentHandler &, IndentHandlerTestAccess &, const QString &)>;
// Lets QTest carry a std::function in a data column and QFETCH take it out again. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(WindowStep)

class ResizeCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only counts: returning false lets the event go on to the widget, which must still lay
        // itself out as usual.
        if (event->type() == QEvent::Resize)
            ++count;
        return false;
    }
};

class tst_WindowState : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so no test sees the hook
    // events of an earlier one.
    void init() { events.clear(); }

    void directoriesAndDialog()
    {
        TestTree tree;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        QCOMPARE(access.indentersDirPath(), tree.indentersDir());
        QCOMPARE(access.tempDirPath(), tree.tempDir());
        QCOMPARE(access.settingsDirPath(), tree.settingsDir());
        QVERIFY(access.errorDialog());
        // Without a parent widget the handler itself is the parent of the error dialog; with one,
        // as for hosted below, the dialog belongs to that widget.
        QCOMPARE(access.errorDialog()->parentWidget(), &handler);
        QVERIFY(access.parametersChangedHook() == nullptr);
        QVERIFY(access.windowClosedHook() == nullptr);
        QCOMPARE(access.toolBox()->objectName(), QStringLiteral("toolBox"));

        // Declared before hosted so that it is destroyed after it, since hosted was given a
        // pointer to it.
        QWidget outer;
        IndentHandler hosted(0, &outer);
        QCOMPARE(IndentHandlerTestAccess(hosted).errorDialog()->parentWidget(), &outer);
    }

    void hooks()
    {
        TestTree tree;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        QSignalSpy spy(&handler, &IndentHandler::indenterSettingsChanged);
        activeSpy = &spy;

        access.handleChangedIndenterSettings(); // no hook: only the signal
        QCOMPARE(spy.count(), 1);
        QVERIFY(events.isEmpty());

        handler.setParametersChangedHook(firstHook);
        access.handleChangedIndenterSettings();
        QCOMPARE(events, QStringList { QStringLiteral("first") });
        // One signal came from the call without a hook and one from this call. Had the hook run
        // before the signal, it would have read 1.
        QCOMPARE(signalCountAtHook, 2); // the signal came first

        handler.setParametersChangedHook(secondHook); // replaces
        access.handleChangedIndenterSettings();
        QCOMPARE(events, QStringList({ QStringLiteral("first"), QStringLiteral("second") }));

        handler.setParametersChangedHook(nullptr); // removes
        access.handleChangedIndenterSettings();
        QCOMPARE(events.size(), 2);
        // Four calls gave four signals but only two hook events, so the signal does not depend on
        // a hook being set.
        QCOMPARE(spy.count(), 4);
        activeSpy = nullptr;
    }

    void updateDrawing()
    {
        TestTree tree;
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        ResizeCounter resizes;
        handler.installEventFilter(&resizes);
        handler.setGeometry(10, 20, 300, 200);

        // A hidden window is not resized at all: once shown, it would lay
        // everything out for nothing (and hold back a resize for its next show).
        handler.show();
        // The first show brings resizes of its own. Showing, hiding and draining the events gets
        // them out of the way before the counter is set to 0.
        QVERIFY(QTest::qWaitForWindowExposed(&handler));
        handler.hide();
        QCoreApplication::processEvents();
        resizes.count = 0;
        access.updateDrawing();
        handler.show();
        QVERIFY(QTest::qWaitForWindowExposed(&handler));
        QCoreApplication::processEvents();
        QCOMPARE(resizes.count, 0);

        // Shown, it is resized and put back, so every page lays itself out.
        const QRect shownGeometry = handler.geometry();
        access.updateDrawing();
        // The event loop does not run between the call and this check, so both resizes have to
        // arrive within updateDrawing() itself.
        QCOMPARE(resizes.count, 2);
        QCOMPARE(handler.geometry(), shownGeometry);
    }

    // A load sets many editors at once; the window redraws once, after all of
    // them, while a user's edit of one editor still redraws at once.
    void redrawsOfALoad_data()
    {
        QTest::addColumn<bool>("startChanged");
        QTest::addColumn<WindowStep>("step");
        QTest::addColumn<int>("redraws");
        const WindowStep load = [](IndentHandler &handler, IndentHandlerTestAccess &,
                                    const QString &path) { handler.applyConfigFile(path); };
        // startChanged is false, so the window shows the defaults and the file's values differ
        // from them. In the next row the window already shows what the file holds, and nothing is
        // redrawn.
        QTest::newRow("load of a configuration file") << false << load << 1;
        QTest::newRow("load of the values shown") << true << load << 0;
        QTest::newRow("reset") << true
                               << WindowStep([](IndentHandler &handler, IndentHandlerTestAccess &,
                                                 const QString &) { handler.restoreDefaults(); })
                               << 1;
        QTest::newRow("switch with stored values")
            << true
            << WindowStep([](IndentHandler &, IndentHandlerTestAccess &access, const QString &) {
                   access.setIndenter(0);
               })
            << 1;
        QTest::newRow("user edit of one spin box")
            << false
            << WindowStep([](IndentHandler &, IndentHandlerTestAccess &access, const QString &) {
                   // setValue() emits the same valueChanged signal as a user's input, so it can
                   // stand in for an edit by hand.
                   QSpinBox *spinBox = access.numericParameters().constFirst().spinBox;
                   spinBox->setValue(spinBox->value() + 1);
               })
            << 1;
        QTest::newRow("user edit of one line edit")
            << false
            << WindowStep([](IndentHandler &, IndentHandlerTestAccess &access, const QString &) {
                   access.stringParameters().constFirst().lineEdit->setText(QStringLiteral("z"));
               })
            << 1;
    }

    void redrawsOfALoad()
    {
        QFETCH(bool, startChanged);
        QFETCH(WindowStep, step);
        QFETCH(int, redraws);
        TestTree tree;
        tree.addIndenterFile(QStringLiteral("vesk_kinds.ini"), kindsDefinition());
        IndentHandler handler(0);
        IndentHandlerTestAccess access(handler);
        // The editors are changed in every row, because the file to load must hold values other
        // than the defaults. Rows that start from the defaults go back to them only after the file
        // is written.
        changeEditors(access);
        const QString changedPath = tree.root() + QStringLiteral("/changed.cfg");
        IndentHandler::writeIndenterConfigFile(changedPath, handler.composeParameterString());
        if (!startChanged)
            handler.restoreDefaults();

        handler.show();
        QVERIFY(QTest::qWaitForWindowExposed(&handler));
        QCoreApplication::processEvents();
        ResizeCounter resizes;
        // Installed only after the window is shown and its events are handled, so that the resizes
        // of the set-up are not counted.
        handler.installEventFilter(&resizes);
        step(handler, access, changedPath);
        QCOMPARE(resizes.count, 2 * redraws); // each redraw resizes and puts back
    }

    // Two instances (two Notepad++ windows) read the stored values at start and
    // store them when they go; neither may drop what the other stored.
    void twoInstancesKeepEachOthersValues_data()
    {
        QTest::addColumn<bool>("secondChanges");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("the second changes nothing")
            << false
            << QByteArray("--tabs\n--no-words\n--no-negative\n--twice\n--only\n--twice\n"
                          "--indent=9\n--name=abc\n--style=kr\n--mode=x\n");
        // The result must hold the 9 from the first instance and the name from the second, so
        // storing has to merge with the file and not replace it.
        QTest::newRow("the second changes another value")
            << true
            << QByteArray("--tabs\n--no-words\n--no-negative\n--twice\n--only\n--twice\n"
                          "--indent=9\n--name=second\n--style=kr\n--mode=x\n");
    }
    void twoInstancesKeepEachOthersValues()
    {
        QFETCH(bool, secondChanges);
        QFETCH(QByteArray, stored);
        TestTree tree;
        tree.addIndenterFile(QStringLiteral("vesk_kinds.ini"), kindsDefinition());
        const QString path = tree.settingsDir() + QStringLiteral("/qftest_kinds.cfg");
        auto first = std::make_unique<IndentHandler>(0);
        // Both instances are made before either changes a value, so the second starts with the
        // default indent of 4 and never sees the 9 in its own editor.
        auto second = std::make_unique<IndentHandler>(0);
        IndentHandlerTestAccess(*first).numericParameters().at(0).spinBox->setValue(9);
        // Destroying the handler is what stores its values, so the order of the two resets decides
        // who writes last.
        first.reset();
        QVERIFY(QFile::exists(path));
        if (secondChanges)
            IndentHandlerTestAccess(*second).stringParameters().at(0).lineEdit->setText(
                QStringLiteral("second"));
        // If this instance wrote every value it shows, --indent=4 would overwrite the 9 that is in
        // the file by now.
        second.reset();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), stored);
    }

    void unchangedValuesNotStored()
    {
        TestTree tree;
        tree.addIndenterFile(QStringLiteral("vesk_kinds.ini"), kindsDefinition());
        const QString path = tree.settingsDir() + QStringLiteral("/qftest_kinds.cfg");
        {
            IndentHandler handler(0);
            // Changed and changed back is no change.
            IndentHandlerTestAccess(handler).numericParameters().at(0).spinBox->setValue(9);
            // 4 is the default in the definition file. If that default changes, this number has to
            // change with it, or the handler is left with a real change to store.
            IndentHandlerTestAccess(handler).numericParameters().at(0).spinBox->setValue(4);
        }
        // Checked after the block because the handler stores its values only as it is destroyed.
        QVERIFY(!QFile::exists(path));
    }

    // Load, Save and Reset are in sight in the window, not only behind a right click.
    void configurationActionsHaveButtons()
    {
        TestTree tree;
        tree.addIndenterFile(QStringLiteral("vesk_kinds.ini"), kindsDefinition());
        IndentHandler handler(0);
        handler.show();
        QStringList shown;
        // isVisible() is true only when all parents are shown too, hence the show() before.
        // Buttons without a default action have no object name to compare and are passed over.
        for (const QToolButton *button : handler.findChildren<QToolButton *>()) {
            if (button->isVisible() && button->defaultAction())
                shown.append(button->defaultAction()->objectName());
        }
        for (const char *name : { "actionLoad_Indenter_Config_File",
                 "actionSave_Indenter_Config_File", "actionResetIndenterParameters" })
            QVERIFY2(shown.contains(QLatin1String(name)), name);
    }
};

QTEST_MAIN(tst_WindowState)
#include "tst_WindowState.moc"
