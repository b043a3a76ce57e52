#include "TestSupport.h"
#include "VeskErrorMessage.h"

#include <QSignalSpy>
#include <QToolBox>
#include <QtTest>

namespace {
QStringList events;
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
} // namespace

class ResizeCounter : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            ++count;
        return false;
    }
};

class tst_WindowState : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(access.errorDialog()->parentWidget(), &handler);
        QVERIFY(access.parametersChangedHook() == nullptr);
        QVERIFY(access.windowClosedHook() == nullptr);
        QCOMPARE(access.toolBox()->objectName(), QStringLiteral("toolBox"));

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
        QCOMPARE(signalCountAtHook, 2); // the signal came first

        handler.setParametersChangedHook(secondHook); // replaces
        access.handleChangedIndenterSettings();
        QCOMPARE(events, QStringList({ QStringLiteral("first"), QStringLiteral("second") }));

        handler.setParametersChangedHook(nullptr); // removes
        access.handleChangedIndenterSettings();
        QCOMPARE(events.size(), 2);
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
        QCOMPARE(resizes.count, 2);
        QCOMPARE(handler.geometry(), shownGeometry);
    }
};

QTEST_MAIN(tst_WindowState)
#include "tst_WindowState.moc"
