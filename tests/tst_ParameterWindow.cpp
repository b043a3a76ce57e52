/*
 * Drives IndentHandler, the window with the indenter chooser, the parameter pages and the indenter
 * menu, and checks its structure, signals, events, prompts and rendering. The opening tests share
 * one settings tree that is written before they run; the later ones build a TestTree of their own
 * and add definition files to it before they construct the handler. Private widgets and slots are
 * reached through IndentHandlerTestAccess. For each test the process-wide UserPrompts are replaced
 * by stubs that record the call and return at once, so no dialog or browser can block a run, and
 * the recorded lists are what the tests compare.
 */
#include "TestSupport.h"
#include "UserPrompts.h"
#include "VeskErrorMessage.h"
#include "VeskSettings.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

namespace {

// Returns the whole fixture. The page titles, the three numeric parameters and the manual address
// that the tests expect come from it, so a change there has to be matched here. A missing fixture
// ends the process through qFatal, because the QVERIFY macros cannot be used in a function that
// returns a value.
QByteArray windowDefinition()
{
    QFile file(QStringLiteral(QUENFOLD_TEST_DATA_DIR "/window/vesk_window.ini"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture vesk_window.ini");
    return file.readAll();
}

// The line lands in the header section as its last entry. An empty argument leaves only a blank
// line, which gives a definition without a manual key.
QByteArray definitionWithManual(const QByteArray &manualLine)
{
    return "[header]\nindenterFileName=qftest_manual\nindenterName=Manual\n" + manualLine + "\n";
}

// The object names of the actions of the popup menu that `trigger` opens.
QStringList popupActionNames(const std::function<void()> &trigger)
{
    // Depends on `trigger` not returning while the menu is open: the timer then fires inside the
    // menu's own event loop. If `trigger` returned at once, the timer would be stopped before its
    // first tick and the list would stay empty.
    QStringList names;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction *action : menu->actions())
            names.append(action->objectName());
        // The menu's own name goes to the front, so a caller can tell which menu was opened as
        // well as what it holds.
        names.prepend(menu->objectName());
        // Closing the menu ends its event loop and lets `trigger` return. Without this the test
        // would hang.
        menu->close();
    });
    poll.start();
    trigger();
    poll.stop();
    return names;
}

// Titles in page order, so that one comparison covers their number, text and order.
QStringList pageTitles(QToolBox *toolBox)
{
    QStringList titles;
    for (int i = 0; i < toolBox->count(); ++i)
        titles.append(toolBox->itemText(i));
    return titles;
}

// Kept at namespace scope because a plain function has no object to count in. The count is shared
// by all handlers and goes back to 0 before each test.
int hookCalls = 0;
void countingHook()
{
    ++hookCalls;
}

// Logs the type of each event sent to the object it is installed on. It returns false, so the
// event still reaches that object and the log does not change the behaviour under test.
class EventLog : public QObject {
public:
    QList<QEvent::Type> types;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        types.append(event->type());
        return false;
    }
};

} // namespace

class tst_ParameterWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructorDoesNotSwitchOrChangeTheSetting();
    void firstChoiceOfTheChooserSwitches();
    void chooserIndexIsForwarded();
    void structure();
    void chooserAndHelpButton();
    void menuActions_data();
    void menuActions();
    void menuIsCreatedOnce();
    void actionsTriggerTheirSlots();
    void signalAndSlotOrder();
    void contextMenu_data();
    void contextMenu();
    void activationEventsAreConsumed_data();
    void activationEventsAreConsumed();
    void otherEventsArePassedOn();
    void closeCallsTheHookOnce();
    void closeWithoutHook();
    void wheelRedraws();
    void helpButtonWithoutDefinitions();
    void manualAddress_data();
    void manualAddress();
    void rendering();
    void manualWithoutBrowser();
    void pagesWithoutSettingsSaySo();
    void indentWithoutIndenters();

private:
    // Filled once before the first test and kept as long as the test object, since several tests
    // activate it again.
    std::unique_ptr<TestTree> firstTree;
    // The exact bytes written to the settings file, kept to show later that constructing a window
    // leaves the file untouched.
    QByteArray firstSettingsFile;
    // One entry for each stubbed dialog in the order of the calls: the kind, then the caption or
    // title, as in "save: " followed by the caption.
    QStringList prompts;
    QStringList openedUrls;
    // The prompts as they were before the first stub was set.
    UserPrompts savedPrompts;
};

void tst_ParameterWindow::initTestCase()
{
    // The process-wide settings come from this tree, with another index than
    // the one the window starts with.
    firstTree = std::make_unique<TestTree>();
    QVERIFY(firstTree->isValid());
    // Index 2 is the last of the three indenters added below, so it names an existing entry and
    // still differs from the 0 that the windows start with.
    firstSettingsFile = "[Quenfold]\nselectedIndenter=2\n";
    QFile file(firstTree->settingsDir() + QStringLiteral("/Quenfold.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(firstSettingsFile);
    file.close();
    for (const char *name : { "a", "b", "c" })
        firstTree->addIndenterFile(QStringLiteral("vesk_%1.ini").arg(QLatin1String(name)),
            "[header]\nindenterFileName=qftest_" + QByteArray(name)
                + "\nindenterName=" + QByteArray(name).toUpper() + "\n");
    // Has to be copied here, as initTestCase runs before the first init, which overwrites the
    // shared instance.
    savedPrompts = UserPrompts::instance();
}

// The stubs answer like a user who cancels: an empty file name, as QFileDialog returns it, and
// false for the reset question. The actions can thus be triggered without a file being chosen or a
// reset being confirmed.
void tst_ParameterWindow::init()
{
    prompts.clear();
    openedUrls.clear();
    hookCalls = 0;
    UserPrompts &userPrompts = UserPrompts::instance();
    userPrompts.openFileName
        = [this](QWidget *, const QString &caption, const QString &, const QString &) {
              prompts.append(QStringLiteral("open: ") + caption);
              return QString();
          };
    userPrompts.saveFileName
        = [this](QWidget *, const QString &caption, const QString &, const QString &) {
              prompts.append(QStringLiteral("save: ") + caption);
              return QString();
          };
    userPrompts.confirmReset = [this](QWidget *, const QString &title, const QString &) {
        prompts.append(QStringLiteral("confirm: ") + title);
        return false;
    };
    // Reports success, as if a browser had taken the address. The test for the failing case puts
    // its own stub in this place.
    userPrompts.openUrl = [this](const QString &url) {
        openedUrls.append(url);
        return true;
    };
}

// Qt Test calls this after a failed test too, so neither the stubs from init, which capture this
// object, nor one set inside a test stay behind.
void tst_ParameterWindow::cleanup()
{
    UserPrompts::instance() = savedPrompts;
}

// Must stay the first test. It expects the held index to be the 2 read from the settings file, and
// by its own last check a constructed window leaves 0 there.
void tst_ParameterWindow::constructorDoesNotSwitchOrChangeTheSetting()
{
    firstTree->activate();
    VeskSettings *settings = VeskSettings::instance();
    QCOMPARE(settings->value(QStringLiteral("SelectedIndenter")), QVariant(2));
    // Attached before the handler exists, so that a signal sent during construction would be
    // counted.
    QSignalSpy selectedSpy(settings, &VeskSettings::selectedIndenter);

    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    QComboBox *chooser = access.indenterSelectionCombobox();
    QCOMPARE(chooser->count(), 3);
    QCOMPARE(chooser->currentIndex(), 0);
    QCOMPARE(selectedSpy.count(), 0);
    // A switch would have stored the configuration of the indenter it left.
    QCOMPARE(QDir(firstTree->settingsDir()).entryList({ QStringLiteral("*.cfg") }), QStringList());
    QFile file(firstTree->settingsDir() + QStringLiteral("/Quenfold.ini"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), firstSettingsFile);
    // The held index now matches the shown indenter.
    QCOMPARE(settings->value(QStringLiteral("SelectedIndenter")), QVariant(0));
}

void tst_ParameterWindow::firstChoiceOfTheChooserSwitches()
{
    firstTree->activate();
    // The held index is 0 after the test before this one. Putting 2 back restores the state at
    // program start, where the settings name another indenter than the window shows.
    VeskSettings::instance()->adoptValue(QStringLiteral("SelectedIndenter"), 2);
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    QSignalSpy changed(&handler, &IndentHandler::indenterSettingsChanged);

    // The entry the settings file held before start is a change all the same.
    QComboBox *chooser = access.indenterSelectionCombobox();
    // Setting the index from code does not make a QComboBox send activated, which is kept for
    // choices of the user. The test therefore sends it by hand, and the single change counted
    // below comes from that signal.
    chooser->setCurrentIndex(2);
    emit chooser->activated(2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(VeskSettings::instance()->value(QStringLiteral("SelectedIndenter")), QVariant(2));
}

void tst_ParameterWindow::chooserIndexIsForwarded()
{
    firstTree->activate();
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    QSignalSpy forwarded(&handler, &IndentHandler::selectedIndenterIndexChanged);
    QSignalSpy changed(&handler, &IndentHandler::indenterSettingsChanged);

    // Changes the index without activated, so only the forwarding of the index is exercised: one
    // signal carrying 1.
    access.indenterSelectionCombobox()->setCurrentIndex(1);
    QCOMPARE(forwarded.count(), 1);
    QCOMPARE(forwarded.at(0).at(0).toInt(), 1);
    // Only a choice of the user switches the indenter.
    QCOMPARE(changed.count(), 0);
}

void tst_ParameterWindow::structure()
{
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_window.ini"), windowDefinition());
    QWidget host;
    // The host is declared first and so outlives the handler, which gets it as its host window and
    // not as the parent it would be embedded in.
    IndentHandler handler(0, &host);
    IndentHandlerTestAccess access(handler);

    QCOMPARE(handler.objectName(), QStringLiteral("indentHandler"));
    // The handler stays a top-level window although a host was passed. To embed it, the parent
    // goes in as the third argument, as the wheel test does.
    QVERIFY(handler.isWindow());
    QCOMPARE(access.hostWindow(), &host);
    QCOMPARE(handler.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(handler.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    QVBoxLayout *mainLayout = access.mainLayout();
    QCOMPARE(handler.layout(), mainLayout);
    QCOMPARE(mainLayout->contentsMargins(), QMargins(2, 2, 2, 2));
    QCOMPARE(mainLayout->count(), 3);
    auto *chooserLayout = qobject_cast<QHBoxLayout *>(mainLayout->itemAt(0)->layout());
    QVERIFY(chooserLayout);
    // The chooser, the help button, and the buttons of the configuration file's actions.
    QCOMPARE(chooserLayout->count(), 6);
    QCOMPARE(chooserLayout->itemAt(0)->widget(), access.indenterSelectionCombobox());
    QCOMPARE(chooserLayout->itemAt(1)->widget(), access.indenterParameterHelpButton());
    // The file type and project configuration rows between chooser and pages.
    QCOMPARE(mainLayout->itemAt(1)->widget()->objectName(), QStringLiteral("documentRows"));
    QCOMPARE(mainLayout->itemAt(2)->widget(), access.toolBox());

    QCOMPARE(access.toolBox()->objectName(), QStringLiteral("toolBox"));
    QCOMPARE(access.toolBox()->parentWidget(), &handler);
    QCOMPARE(access.indenterSelectionCombobox()->parentWidget(), &handler);
    QCOMPARE(access.indenterParameterHelpButton()->parentWidget(), &handler);
    // The error dialog belongs to the host, unlike the other widgets checked here, which are
    // children of the handler.
    QCOMPARE(access.errorDialog()->parentWidget(), &host);
}

void tst_ParameterWindow::chooserAndHelpButton()
{
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_window.ini"), windowDefinition());
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);

    QComboBox *chooser = access.indenterSelectionCombobox();
    QCOMPARE(chooser->objectName(), QStringLiteral("indenterSelectionCombobox"));
    QCOMPARE(chooser->property("connectedSettingName").toString(),
        QStringLiteral("DONOTTRANSLATE:SelectedIndenter"));
    QCOMPARE(chooser->sizeAdjustPolicy(), QComboBox::AdjustToMinimumContentsLengthWithIcon);
    QCOMPARE(chooser->minimumContentsLength(), 20);
    QCOMPARE(chooser->toolTip(),
        QStringLiteral(
            "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body style=\" "
            "white-space: pre-wrap; font-family:MS Shell Dlg; font-size:8.25pt; "
            "font-weight:400; font-style:normal; text-decoration:none;\"><p style=\" "
            "margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
            "-qt-block-indent:0; text-indent:0px;\">Shows the currently chosen indenters "
            "name and lets you choose other available indenters</p></body></html>"));
    QCOMPARE(chooser->itemText(0), QStringLiteral("Window Test Indenter"));

    QToolButton *help = access.indenterParameterHelpButton();
    QCOMPARE(help->objectName(), QStringLiteral("indenterParameterHelpButton"));
    QVERIFY(!help->icon().isNull());
    QCOMPARE(help->toolTip(),
        QStringLiteral("Brings you to the online manual of the currently selected indenter, "
                       "where you can get further help on the possible parameters."));

    // The click runs through to the openUrl stub, which shows that the button is connected and
    // that the address comes from the definition at index 0.
    help->click();
    QCOMPARE(openedUrls, QStringList { QStringLiteral("https://example.org/manual.html") });
}

// The load and save rows expect the action's text as tool tip, while the other two expect the same
// sentence as in the status tip. An empty key sequence stands for an action without a shortcut.
void tst_ParameterWindow::menuActions_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("statusTip");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QKeySequence>("shortcut");

    QTest::newRow("load") << QStringLiteral("actionLoad_Indenter_Config_File")
                          << QStringLiteral("Load Indenter Config File")
                          << QStringLiteral(
                                 "Opens a file dialog to load the original config file of the "
                                 "indenter.")
                          << QStringLiteral("Load Indenter Config File")
                          << QKeySequence(Qt::ALT | Qt::Key_O);
    QTest::newRow("save") << QStringLiteral("actionSave_Indenter_Config_File")
                          << QStringLiteral("Save Indenter Config File")
                          << QStringLiteral(
                                 "Opens a dialog to save the current indenter configuration to a "
                                 "file.")
                          << QStringLiteral("Save Indenter Config File")
                          << QKeySequence(Qt::ALT | Qt::Key_S);
    const QString scriptTip = QStringLiteral(
        "Create a shell script that calls the current selected indenter for formatting an as "
        "parameter given file with the current indent settings");
    QTest::newRow("shell script") << QStringLiteral("actionCreateShellScript")
                                  << QStringLiteral("Create Indenter Call Shell Script")
                                  << scriptTip << scriptTip << QKeySequence();
    const QString resetTip
        = QStringLiteral("Resets all indenter parameters to the default values.");
    QTest::newRow("reset") << QStringLiteral("actionResetIndenterParameters")
                           << QStringLiteral("Reset indenter parameters") << resetTip << resetTip
                           << QKeySequence();
}

void tst_ParameterWindow::menuActions()
{
    QFETCH(QString, objectName);
    QFETCH(QString, text);
    QFETCH(QString, statusTip);
    QFETCH(QString, toolTip);
    QFETCH(QKeySequence, shortcut);

    TestTree tree;
    IndentHandler handler(0);
    // Only direct children are searched, so the action has to belong to the handler itself and not
    // to the menu that lists it. The tree has no definitions, which shows that the actions do not
    // depend on an installed indenter.
    auto *action = handler.findChild<QAction *>(objectName, Qt::FindDirectChildrenOnly);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->statusTip(), statusTip);
    QCOMPARE(action->toolTip(), toolTip); // a tool tip of its own, or the text
    QCOMPARE(action->shortcut(), shortcut);
    QVERIFY(!action->icon().isNull());
}

void tst_ParameterWindow::menuIsCreatedOnce()
{
    TestTree tree;
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    QMenu *menu = access.menuIndenter();
    QCOMPARE(menu->objectName(), QStringLiteral("menuIndenter"));
    QCOMPARE(menu->parent(), &handler);

    // The menu already exists after construction. This second call must keep the same object and
    // its four actions: adding them again would make eight, and a new menu would show up as a
    // second QMenu child.
    handler.createIndenterMenu();
    QCOMPARE(access.menuIndenter(), menu);
    QCOMPARE(menu->actions().size(), 4);
    QCOMPARE(handler.findChildren<QMenu *>().size(), 1);
}

void tst_ParameterWindow::actionsTriggerTheirSlots()
{
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_window.ini"), windowDefinition());
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);

    // Triggering an action runs its slot before trigger returns, so the prompts are recorded in
    // the order of these four lines.
    access.actionLoad_Indenter_Config_File()->trigger();
    access.actionSave_Indenter_Config_File()->trigger();
    access.actionCreateShellScript()->trigger();
    access.actionResetIndenterParameters()->trigger();
    QCOMPARE(prompts.size(), 4);
    QVERIFY(prompts.at(0).startsWith(QStringLiteral("open: ")));
    QVERIFY(prompts.at(1).startsWith(QStringLiteral("save: ")));
    QVERIFY(prompts.at(2).startsWith(QStringLiteral("save: ")));
    // Saving the configuration and creating the script both use the save dialog, so only their
    // captions can show that the two actions are not connected to the same slot.
    QVERIFY(prompts.at(1) != prompts.at(2));
    QVERIFY(prompts.at(3).startsWith(QStringLiteral("confirm: ")));
}

// Pins the signatures and their order in the meta object, where moc lists signals before slots and
// keeps the order of declaration within each group. A signal or slot that is added, renamed or
// moved in IndentHandler needs the same change in this list.
void tst_ParameterWindow::signalAndSlotOrder()
{
    const QMetaObject &meta = IndentHandler::staticMetaObject;
    QCOMPARE(meta.className(), "IndentHandler");
    const QStringList expected {
        QStringLiteral("indenterSettingsChanged()"),
        QStringLiteral("selectedIndenterIndexChanged(int)"),
        QStringLiteral("setIndenter(int)"),
        QStringLiteral("showIndenterManual()"),
        QStringLiteral("openConfigFileDialog()"),
        QStringLiteral("saveasIndentCfgFileDialog()"),
        QStringLiteral("createIndenterCallShellScript()"),
        QStringLiteral("resetIndenterParameter()"),
        QStringLiteral("handleChangedIndenterSettings()"),
        QStringLiteral("updateDrawing()"),
    };
    QStringList methods;
    // Starting at methodOffset leaves out the methods inherited from QWidget and QObject.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        methods.append(QString::fromLatin1(method.methodSignature()));
        // Counted from the class's own first method: positions 0 and 1 are the two signals, and
        // setIndenter(int) at position 2 is the first of the private slots.
        const int position = i - meta.methodOffset();
        QCOMPARE(method.methodType(), position < 2 ? QMetaMethod::Signal : QMetaMethod::Slot);
        if (position >= 2)
            QCOMPARE(method.access(), QMetaMethod::Private);
    }
    QCOMPARE(methods, expected);
}

// The names are resolved to widgets in the test itself, because the widgets do not exist until a
// handler is built.
void tst_ParameterWindow::contextMenu_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("parameter label") << QStringLiteral("label");
    QTest::newRow("page background") << QStringLiteral("page");
    QTest::newRow("window itself") << QStringLiteral("window");
}

void tst_ParameterWindow::contextMenu()
{
    QFETCH(QString, target);

    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_window.ini"), windowDefinition());
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    handler.resize(420, 520);
    handler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&handler));

    // The row "window itself" matches neither branch below and keeps this value.
    QWidget *widget = &handler;
    if (target == u"label") {
        QCOMPARE(access.numericParameters().size(), 3);
        widget = access.numericParameters().at(0).label;
    } else if (target == u"page") {
        QCOMPARE(access.categoryPages().size(), 3);
        widget = access.categoryPages().at(0).page;
    }
    QVERIFY(widget->isVisible());

    const QPoint position(2, 2);
    // Sent straight to the widget, so that the test does not depend on how the platform turns a
    // mouse press into a context menu event. The global position is given as well, derived from
    // the same point.
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
    const QStringList names = popupActionNames([&] { QApplication::sendEvent(widget, &event); });
    QCOMPARE(names,
        QStringList(
            { QStringLiteral("menuIndenter"), QStringLiteral("actionLoad_Indenter_Config_File"),
                QStringLiteral("actionSave_Indenter_Config_File"),
                QStringLiteral("actionCreateShellScript"),
                QStringLiteral("actionResetIndenterParameters") }));
    // The menu was closed without a choice, so none of its actions may have run.
    QVERIFY(prompts.isEmpty());
}

void tst_ParameterWindow::activationEventsAreConsumed_data()
{
    QTest::addColumn<QEvent::Type>("type");
    QTest::newRow("activate") << QEvent::WindowActivate;
    QTest::newRow("deactivate") << QEvent::WindowDeactivate;
}

void tst_ParameterWindow::activationEventsAreConsumed()
{
    QFETCH(QEvent::Type, type);

    TestTree tree;
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    handler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&handler));
    EventLog childLog;
    // Installed once the window is exposed, so events delivered before that are not in the log.
    access.toolBox()->installEventFilter(&childLog);

    QEvent event(type);
    // A new QEvent starts out accepted. Clearing the flag first makes the check below prove that
    // the handler accepted it.
    event.ignore();
    QVERIFY(QApplication::sendEvent(&handler, &event));
    QVERIFY(event.isAccepted());
    // The base widget would have handed the event on to its visible children.
    QVERIFY(!childLog.types.contains(type));

    // The counterpart with a plain widget: its child does receive the same event. Without this,
    // the missing entry in the first log could merely mean that such events never reach a child.
    QWidget plain;
    QWidget child(&plain);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    EventLog plainChildLog;
    child.installEventFilter(&plainChildLog);
    QEvent plainEvent(type);
    QApplication::sendEvent(&plain, &plainEvent);
    QVERIFY(plainChildLog.types.contains(type));
}

void tst_ParameterWindow::otherEventsArePassedOn()
{
    TestTree tree;
    IndentHandler handler(0);
    // The window is never shown in this test, so the hook is seen to depend on the close event
    // alone.
    handler.setWindowClosedHook(countingHook);

    // Reaches closeEvent through the base widget.
    QCloseEvent close;
    close.ignore();
    QVERIFY(QApplication::sendEvent(&handler, &close));
    QCOMPARE(hookCalls, 1);
    QVERIFY(close.isAccepted());

    // Marked not accepted before the base widget sees it, which leaves it so.
    QEvent custom(QEvent::User);
    custom.accept();
    QApplication::sendEvent(&handler, &custom);
    QVERIFY(!custom.isAccepted());
}

void tst_ParameterWindow::closeCallsTheHookOnce()
{
    TestTree tree;
    IndentHandler handler(0);
    handler.setWindowClosedHook(countingHook);
    handler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&handler));

    // close sends the close event, hides the window if the event stays accepted, and then returns
    // true. The count of exactly 1 guards against the hook being called a second time on the way.
    QVERIFY(handler.close());
    QCOMPARE(hookCalls, 1);
    QVERIFY(!handler.isVisible());
}

void tst_ParameterWindow::closeWithoutHook()
{
    TestTree tree;
    IndentHandler handler(0);
    handler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&handler));
    QVERIFY(handler.close());
    QVERIFY(!handler.isVisible());
    // The hook belongs to the handler it was set on: the one given to the handlers of earlier
    // tests is not called for this one.
    QCOMPARE(hookCalls, 0);
}

void tst_ParameterWindow::wheelRedraws()
{
    TestTree tree;
    QWidget outer;
    outer.resize(400, 400);
    // Embedded in a parent, so its geometry is set directly and no window manager can alter the
    // sizes compared below. The parent owns the handler and deletes it, hence no delete here.
    auto *handler = new IndentHandler(0, nullptr, &outer);
    handler->setGeometry(0, 0, 300, 300);
    outer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&outer));
    // The log starts after the geometry is set and the window is shown, so it holds only resizes
    // that follow from the wheel event.
    EventLog log;
    handler->installEventFilter(&log);

    // An angle of 120 is one notch of a common mouse wheel, turned away from the user.
    QWheelEvent wheel(QPointF(10, 10), handler->mapToGlobal(QPointF(10, 10)), QPoint(),
        QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(handler, &wheel);
    // The redraw's taller frame and the way back.
    QCOMPARE(log.types.count(QEvent::Resize), 2);
    // The handler has to end at its old size: the two resizes cancel each other out.
    QCOMPARE(handler->geometry(), QRect(0, 0, 300, 300));
}

void tst_ParameterWindow::helpButtonWithoutDefinitions()
{
    TestTree tree;
    ReportRecorder recorder;
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    // Drops whatever was reported during construction, so that the check below sees only what the
    // click causes. With no address to open, the click has to stay silent.
    recorder.clear();

    QVERIFY(handler.indenterManualUrl().isEmpty());
    access.indenterParameterHelpButton()->click();
    QVERIFY(openedUrls.isEmpty());
    QVERIFY(recorder.reports().isEmpty());
}

// An address is opened if its scheme is http or https, in any letter case, and it names a host.
// Other addresses are reported and not opened. A missing or empty one is neither opened nor
// reported, so the two flags are never both true.
void tst_ParameterWindow::manualAddress_data()
{
    QTest::addColumn<QByteArray>("manualLine");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("reported");

    QTest::newRow("https") << QByteArray("manual=https://example.org/doc") << true << false;
    QTest::newRow("http") << QByteArray("manual=http://example.org/doc#options") << true << false;
    QTest::newRow("scheme in capitals")
        << QByteArray("manual=HTTPS://example.org/") << true << false;
    QTest::newRow("blank in the path")
        << QByteArray("manual=https://example.org/a b") << true << false;
    QTest::newRow("no manual key") << QByteArray() << false << false;
    QTest::newRow("empty manual") << QByteArray("manual=") << false << false;
    QTest::newRow("local file") << QByteArray("manual=file:///usr/bin/xterm") << false << true;
    QTest::newRow("bare path") << QByteArray("manual=/usr/share/doc/index.html") << false << true;
    QTest::newRow("other scheme") << QByteArray("manual=ftp://example.org/doc") << false << true;
    QTest::newRow("script scheme") << QByteArray("manual=javascript:alert(1)") << false << true;
    // The scheme alone does not suffice: "http:doc.html" has the right one but no host part.
    QTest::newRow("http without host") << QByteArray("manual=http:doc.html") << false << true;
}

void tst_ParameterWindow::manualAddress()
{
    QFETCH(QByteArray, manualLine);
    QFETCH(bool, opened);
    QFETCH(bool, reported);

    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_manual.ini"), definitionWithManual(manualLine));
    ReportRecorder recorder;
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    recorder.clear();

    const QString address = QString::fromLatin1(manualLine.mid(7));
    // The address is returned as it was written even if it will be refused. The decision is made
    // when the manual is shown.
    QCOMPARE(handler.indenterManualUrl(), address);
    access.showIndenterManual();
    // The address must arrive unchanged, with its capitals and blanks, and only once.
    QCOMPARE(openedUrls, opened ? QStringList { address } : QStringList());
    QCOMPARE(recorder.reports().size(), reported ? 1 : 0);
    if (reported) {
        QVERIFY(
            recorder.reports().at(0).startsWith(QStringLiteral("Indenter manual not opened: ")));
        QVERIFY(recorder.reports().at(0).contains(address));
    }
}

void tst_ParameterWindow::manualWithoutBrowser()
{
    TestTree tree;
    tree.addIndenterFile(
        QStringLiteral("vesk_manual.ini"), definitionWithManual("manual=https://example.org/doc"));
    ReportRecorder recorder;
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    recorder.clear();
    // Replaces the stub from init for this test. The address itself is acceptable, so the report
    // expected below can only come from the false returned here.
    UserPrompts::instance().openUrl = [](const QString &) { return false; };

    access.showIndenterManual();
    QCOMPARE(recorder.reports().size(), 1);
    QVERIFY(recorder.reports().at(0).startsWith(QStringLiteral("Indenter manual not opened: ")));
    QVERIFY(recorder.reports().at(0).contains(QStringLiteral("https://example.org/doc")));
}

void tst_ParameterWindow::pagesWithoutSettingsSaySo()
{
    TestTree tree;
    // No parameters at all, and a second page that nothing is put on.
    tree.addIndenterFile(QStringLiteral("vesk_bare.ini"),
        "[header]\nindenterFileName=qftest_bare\nindenterName=Bare\ncategories=One|Two\n"
        "inputFileName=in\noutputFileName=in\n");
    // Its single parameter has Category=0 and therefore sits on the page "One", while "Two" stays
    // empty. The test expects this file at index 1, after vesk_bare.ini, which is also how the two
    // names sort.
    tree.addIndenterFile(QStringLiteral("vesk_cbare2.ini"),
        "[header]\nindenterFileName=qftest_bare2\nindenterName=Bare 2\ncategories=One|Two\n"
        "inputFileName=in\noutputFileName=in\n\n[flag]\nCategory=0\nEditorType=boolean\n"
        "TrueFalse=-a|-b\nValueDefault=0\n");
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);

    // Looks the pages up again on each call, since the pages after a switch are those of another
    // indenter. An empty string stands for a page without the label.
    const auto labelTexts = [&access] {
        QStringList texts;
        for (const CategoryPage &page : access.categoryPages()) {
            auto *label = page.page->findChild<QLabel *>(QStringLiteral("noSettingsLabel"));
            texts.append(label ? label->text() : QString());
        }
        return texts;
    };
    const QString none
        = QStringLiteral("This indenter has no settings: it is always called the same way.");
    QCOMPARE(labelTexts(), QStringList({ none, none }));

    // After the switch the first page has a parameter and no label, and the second uses the
    // wording for a single empty page instead of the one for an indenter without settings.
    access.setIndenter(1);
    QCOMPARE(labelTexts(), QStringList({ QString(), QStringLiteral("No settings on this page.") }));
}

void tst_ParameterWindow::indentWithoutIndenters()
{
    TestTree tree;
    ReportRecorder recorder;
    IndentHandler handler(0);
    recorder.clear();
    const QString text = QStringLiteral("int x;\n");
    // With nothing to run, the text comes back unchanged and the user gets exactly one report.
    QCOMPARE(handler.runIndenter(text, QStringLiteral("c")), text);
    QCOMPARE(recorder.reports().size(), 1);
    QVERIFY2(recorder.reports().at(0).startsWith(QStringLiteral("No indenter installed: ")),
        qPrintable(recorder.reports().at(0)));
}

void tst_ParameterWindow::rendering()
{
    TestTree tree;
    tree.addIndenterFile(QStringLiteral("vesk_window.ini"), windowDefinition());
    IndentHandler handler(0);
    IndentHandlerTestAccess access(handler);
    handler.resize(440, 560);
    handler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&handler));
    // The positions compared below are those of the first page, and its widgets count as visible
    // only while that page is the open one.
    access.toolBox()->setCurrentIndex(0);

    const QPixmap picture = handler.grab();
    QVERIFY(!picture.isNull());
    // Setting this variable to a file path keeps the picture for a look by eye. If it is unset or
    // empty, nothing is written.
    const QString grabPath = qEnvironmentVariable("QUENFOLD_WINDOW_GRAB");
    if (!grabPath.isEmpty())
        QVERIFY(picture.save(grabPath));

    // One row with the chooser and the help button, the pages below it.
    const QRect chooser = access.indenterSelectionCombobox()->geometry();
    const QRect help = access.indenterParameterHelpButton()->geometry();
    QVERIFY(chooser.right() < help.left());
    // The two widgets may differ in height, so their centres may lie up to 2 pixels apart.
    QVERIFY(qAbs(chooser.center().y() - help.center().y()) <= 2);
    QVERIFY(access.toolBox()->geometry().top() > chooser.bottom());
    QCOMPARE(pageTitles(access.toolBox()),
        QStringList({ QStringLiteral("Indentation"), QStringLiteral("Braces and Blocks"),
            QStringLiteral("Comments") }));

    // The rows of the first page start at one left edge, labels fully readable.
    QCOMPARE(access.numericParameters().size(), 3);
    const ParameterEditor first = access.numericParameters().at(0);
    const ParameterEditor second = access.numericParameters().at(1);
    QCOMPARE(first.enableBox->geometry().left(), second.enableBox->geometry().left());
    QCOMPARE(first.spinBox->geometry().left(), second.spinBox->geometry().left());
    QVERIFY(first.label->isVisible());
    // A label narrower than its size hint would have its text cut off.
    QVERIFY(first.label->width() >= first.label->sizeHint().width());
    QVERIFY(first.label->geometry().left() > first.spinBox->geometry().right());
}

// The macro supplies the application object that widgets need. The moc output is included below it
// because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_ParameterWindow)
#include "tst_ParameterWindow.moc"
