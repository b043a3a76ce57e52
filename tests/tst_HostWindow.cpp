/*
 * Drives one real HostWindow, with the plugin loaded into the same process, and checks what comes
 * back through menus, window messages and document bytes. The host is built once and shared by the
 * tests, so a reset before each of them empties both views and switches the plugin's toggles off.
 * The host's dialogs are replaced by lambdas that read answers from fields of the fixture, which a
 * test sets before it triggers a command. Formatting is recognised by the "> " that the fake
 * indenter puts before lines starting with int. Without QUENFOLD_HAVE_HOST a single skipped test
 * takes the place of all this.
 */
#include <QTest>

#ifdef QUENFOLD_HAVE_HOST

#include "PluginTestSupport.h"

#include "EditorView.h"
#include "HostWindow.h"
#include "NotepadPlusPlus.h"
#include "ScintillaMessages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>

// Lets the enum travel through QVariant, which the answer column of the unsaved-changes table
// needs.
Q_DECLARE_METATYPE(HostPrompts::UnsavedChoice)

// The editor host with the real plugin in this process: its menus, check
// marks, views and the messages it answers.
class tst_HostWindow : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase once before the tests, init before each test function and again
    // before each data row, and cleanupTestCase once at the end. If initTestCase fails, none of
    // the tests run, so they may rely on a loaded plugin.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pluginMenu();
    void checkMarksFollowThePlugin();
    void focusedViewFormatted();
    void placeKeptAfterFormatting();
    void placeKeptWhereEveryLineChanged();
    void autoUpdateFollowsParameterChanges();
    void modifiedLinesFormatted();
    void pluginConfigDirectoryAnswer();
    void darkModeFollowsTheHost();
    void editorUsableBesideTheWindow();
    void lineNumberMarginFitsTheNumbers();
    void lengthQueries_data();
    void lengthQueries();
    void documentBytesKept();
    void partlyReadFileKeepsNoName();
    void windowOutOfSightBroughtBack();
    void unsavedChangesAsked_data();
    void unsavedChangesAsked();

private:
    // Null while no plugin is loaded, which cleanupTestCase uses to prove that unloading destroyed
    // the window.
    static QWidget *parameterWindow();
    // The result is cast to long because QCOMPARE wants the same type on both sides, and the tests
    // compare with literals such as 120L.
    static long send(EditorView *view, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return long(SendMessageW(view->scintillaHandle(), message, wParam, lParam));
    }
    // The name is the full menu text with its ampersand. The lookup yields null once the plugin is
    // unloaded, so anything needed from an action has to be read before that.
    QAction *action(const char *name) const
    {
        return host->commandAction(QString::fromLatin1(name));
    }

    // Declared before the host, so that the directory is removed after the host that was given a
    // path inside it.
    QTemporaryDir configRoot;
    std::unique_ptr<HostWindow> host;
    // The host's questions, answered here instead of by a person.
    HostPrompts::UnsavedChoice unsavedAnswer = HostPrompts::UnsavedChoice::Cancel;
    // Document names in the order the host asked about them. The list grows across tests and rows,
    // so a test clears it before the command it checks.
    QStringList unsavedAsked;
    QString openAnswer;
    // An empty path plays the user cancelling the Save As dialog.
    QString saveAsAnswer;
    QStringList warnings;
};

// The window is created by the plugin, so it is searched for among the application's top-level
// widgets by its class name. This works because plugin and test share one QApplication, and it
// finds the window while it is hidden too.
QWidget *tst_HostWindow::parameterWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->inherits("IndentHandler"))
            return window;
    }
    return nullptr;
}

// The prompts are replaced before the plugin is loaded and the window shown, so no real dialog can
// stop the run from then on.
void tst_HostWindow::initTestCase()
{
    QVERIFY(PluginTestSupport::prepareApplicationTree({ QStringLiteral("fake") }));
    HostOptions options;
    options.pluginsDirectory = QStringLiteral(QUENFOLD_DIST_DIR "/plugins");
    options.pluginConfigDirectory = configRoot.filePath(QStringLiteral("Config"));
    host = std::make_unique<HostWindow>(options);
    // The lambdas read the fields when they are called, not when they are installed, so a test can
    // change an answer at any time before it triggers the command.
    host->prompts.openFileName = [this](QWidget *, const QString &) { return openAnswer; };
    host->prompts.saveFileName = [this](QWidget *, const QString &) { return saveAsAnswer; };
    // The question is recorded as well as answered, so a test can tell "not asked" from "asked and
    // discarded".
    host->prompts.unsavedChanges = [this](QWidget *, const QString &name) {
        unsavedAsked.append(name);
        return unsavedAnswer;
    };
    host->prompts.warning
        = [this](QWidget *, const QString &, const QString &text) { warnings.append(text); };
    host->loadPlugins();
    // Other tests take the first loaded plugin as the one under test, which holds as long as there
    // is exactly one.
    QCOMPARE(host->loadedPlugins().size(), 1);
    host->show();
    // Focus and exposure are checked later, and both need a window that has reached the screen.
    QVERIFY(QTest::qWaitForWindowExposed(host.get()));
}

// Undoes what an earlier test or row may have left in the shared host: a closed window, text, file
// names, check marks and the second view.
void tst_HostWindow::init()
{
    // The quit and close rows that drop their document leave the host hidden, and later tests need
    // it on screen to get keyboard focus.
    if (!host->isVisible()) {
        host->show();
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));
    }
    host->mainView()->setBytes(QByteArray());
    host->mainView()->setFilePath(QString());
    host->secondView()->setBytes(QByteArray());
    host->secondView()->setFilePath(QString());
    // Both commands are toggles, so they are triggered only when checked; a plain trigger would
    // switch them on half of the time. Enabling auto update also opens the parameter window, so
    // both marks may be set here and each is looked at separately.
    if (action("&Enable Text Auto Update")->isChecked())
        action("&Enable Text Auto Update")->trigger();
    if (action("&Show Parameter Settings")->isChecked())
        action("&Show Parameter Settings")->trigger();
    host->setSecondViewShown(false);
}

// Compares the state before and after unloading: the menu item, the parameter window, the plugin's
// menu and its actions must all be gone, while the host itself still exists.
void tst_HostWindow::cleanupTestCase()
{
    // Read before unloading, because the action disappears together with the plugin.
    const UINT indentTextId = action("&Indent text")->data().toUInt();
    QVERIFY(GetMenuState(host->menuHandle(), indentTextId, MF_BYCOMMAND) != UINT(-1));
    host->unloadPlugins();
    // GetMenuState answers UINT(-1) for an unknown command. The same query gave another value
    // before the unload, so this result means the item was removed and not that the identifier was
    // wrong from the start.
    QCOMPARE(GetMenuState(host->menuHandle(), indentTextId, MF_BYCOMMAND), UINT(-1));
    QVERIFY(!parameterWindow());
    QVERIFY(!host->pluginMenu(QStringLiteral("&Quenfold")));
    QVERIFY(!host->commandAction(QStringLiteral("&Indent text")));
    host.reset();
}

// The menu must show the plugin's commands in the order of its function table, with the shortcuts
// the plugin asked for and an empty one where it asked for none.
void tst_HostWindow::pluginMenu()
{
    QMenu *menu = host->pluginMenu(QStringLiteral("&Quenfold"));
    QVERIFY(menu);
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions.at(0)->text(), QStringLiteral("&Show Parameter Settings"));
    QCOMPARE(actions.at(0)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+Shift+T")));
    QCOMPARE(actions.at(1)->text(), QStringLiteral("&Indent text"));
    QCOMPARE(actions.at(1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+Shift+J")));
    QCOMPARE(actions.at(2)->text(), QStringLiteral("&Enable Text Auto Update"));
    QVERIFY(actions.at(2)->shortcut().isEmpty());
    QCOMPARE(actions.at(3)->text(), QStringLiteral("Indent &modified lines"));
    QVERIFY(actions.at(3)->shortcut().isEmpty());

    // The host filled in distinct command identifiers.
    const FuncItem *items = host->loadedPlugins().constFirst().funcItems;
    QVERIFY(items[0]._cmdID != items[1]._cmdID && items[1]._cmdID != items[2]._cmdID);
    // The action carries the command identifier as its data. Other tests rely on this when they
    // turn an action into an identifier for GetMenuState.
    QCOMPARE(actions.at(2)->data().toInt(), items[2]._cmdID);
}

// The check mark exists twice, on the QAction and in the menu behind the host's menu handle. Both
// have to follow the window's visibility in each direction.
void tst_HostWindow::checkMarksFollowThePlugin()
{
    QAction *show = action("&Show Parameter Settings");
    const UINT id = show->data().toUInt();
    QVERIFY(!parameterWindow()->isVisible());
    show->trigger();
    QVERIFY(parameterWindow()->isVisible());
    QVERIFY(show->isChecked());
    // GetMenuState returns several flags in one number, so the checked bit is masked out instead
    // of comparing the whole value.
    QVERIFY(GetMenuState(host->menuHandle(), id, MF_BYCOMMAND) & MF_CHECKED);
    show->trigger();
    QVERIFY(!parameterWindow()->isVisible());
    QVERIFY(!show->isChecked());
    QVERIFY(!(GetMenuState(host->menuHandle(), id, MF_BYCOMMAND) & MF_CHECKED));
}

// The plugin learns from the host's answers which view to format, so the answers are checked first
// and the effect of the command after them.
void tst_HostWindow::focusedViewFormatted()
{
    host->mainView()->setBytes("int x;\n");
    host->mainView()->setFilePath(QStringLiteral("/tmp/main.cpp"));
    host->setSecondViewShown(true);
    host->secondView()->setBytes("int y;\n");
    host->secondView()->setFilePath(QStringLiteral("/tmp/second.js"));
    // Joins the view number and the file extension, so view 0 with main.cpp reads "0.cpp". The
    // number starts at -1, which would show up in the string if the host left the message
    // unanswered.
    const auto answers = [this] {
        int view = -1;
        SendMessageW(host->nppHandle(), NPPM_GETCURRENTSCINTILLA, 0, LPARAM(&view));
        WCHAR extension[MAX_PATH] {};
        SendMessageW(host->nppHandle(), NPPM_GETEXTPART, MAX_PATH, LPARAM(extension));
        return QString::number(view) + QString::fromWCharArray(extension);
    };
    // Showing the second view and filling it does not make it current; that takes the focus.
    QCOMPARE(answers(), QStringLiteral("0.cpp"));
    host->activateWindow();
    host->secondView()->setFocus();
    // Focus arrives through the event loop, so the check is repeated until it holds or times out.
    QTRY_VERIFY(host->secondView()->hasFocus());
    QCOMPARE(answers(), QStringLiteral("1.js"));

    action("&Indent text")->trigger();
    QCOMPARE(host->mainView()->bytes(), QByteArray("int x;\n"));
    QCOMPARE(host->secondView()->bytes(), QByteArray("> int y;\n"));
}

// Only the changed lines are replaced: the caret stays on its character, the
// view on its lines, markers on unchanged lines stay, and one undo takes the
// whole format back.
void tst_HostWindow::placeKeptAfterFormatting()
{
    using Base = QsciScintillaBase;
    QByteArray text;
    // Every tenth line changes ("=" lines the fake leaves alone).
    for (int i = 0; i < 300; ++i)
        text += (i % 10 ? "=line" : "int line") + QByteArray::number(i) + ";\n";
    EditorView *view = host->mainView();
    view->setBytes(text);
    constexpr int bookmark = 1;
    send(view, Base::SCI_MARKERADD, 151, bookmark);
    send(view, Base::SCI_MARKERADD, 160, bookmark);
    const long caretLine = 155;
    // The caret goes three bytes into "=line155;". Sixteen changed lines lie above it (0, 10, up
    // to 150) and gain two bytes each, so its absolute position moves by 32 while line and column
    // have to stay.
    send(view, Base::SCI_GOTOPOS, send(view, Base::SCI_POSITIONFROMLINE, caretLine) + 3);
    send(view, Base::SCI_SETFIRSTVISIBLELINE, 120);
    // Confirms that the scrolling took effect, as the check after formatting would otherwise
    // compare against a line the view never showed.
    QCOMPARE(send(view, Base::SCI_GETFIRSTVISIBLELINE), 120L);

    action("&Indent text")->trigger();
    QVERIFY2(
        view->bytes().startsWith("> int line0;\n=line1;\n"), view->bytes().left(60).constData());
    const long caret = send(view, Base::SCI_GETCURRENTPOS);
    const long anchor = send(view, Base::SCI_GETANCHOR);
    QCOMPARE(send(view, Base::SCI_LINEFROMPOSITION, WPARAM(caret)), caretLine);
    QCOMPARE(caret - send(view, Base::SCI_POSITIONFROMLINE, caretLine), 3L);
    // Equal anchor and caret mean that formatting left no selection behind.
    QCOMPARE(anchor, caret);
    QCOMPARE(send(view, Base::SCI_GETFIRSTVISIBLELINE), 120L);
    // SCI_MARKERGET returns a bit mask of the markers on a line, so marker number 1 appears as the
    // value 2.
    QCOMPARE(send(view, Base::SCI_MARKERGET, 151) & (1 << bookmark), 1L << bookmark);
    QCOMPARE(send(view, Base::SCI_MARKERGET, 160) & (1 << bookmark), 1L << bookmark);
    // The next marked line after 0 is 151 and the next after 152 is 160, so no marker has strayed
    // onto a line before or between them.
    QCOMPARE(send(view, Base::SCI_MARKERNEXT, 0, 1 << bookmark), 151L);
    QCOMPARE(send(view, Base::SCI_MARKERNEXT, 152, 1 << bookmark), 160L);

    send(view, Base::SCI_UNDO);
    QCOMPARE(view->bytes(), text);
    // Nothing left to undo means that the thirty replacements formed a single undo step.
    QVERIFY(!send(view, Base::SCI_CANUNDO));
}

// A large document of which every line changes is put back as one text: the
// caret stays on its line and text, one undo takes it all back.
void tst_HostWindow::placeKeptWhereEveryLineChanged()
{
    using Base = QsciScintillaBase;
    // 70000 lines that all start with int, so none of them can be left in place.
    QByteArray text;
    for (int i = 0; i < 70000; ++i)
        text += "int line" + QByteArray::number(i) + ";\n";
    EditorView *view = host->mainView();
    view->setBytes(text);
    const long caretLine = 40000;
    send(view, Base::SCI_GOTOPOS, send(view, Base::SCI_POSITIONFROMLINE, caretLine) + 3);

    action("&Indent text")->trigger();
    QVERIFY2(view->bytes().startsWith("> int line0;\n> int line1;\n"),
        view->bytes().left(60).constData());
    // The last line is checked as well, since a shortened document could still begin correctly.
    QVERIFY(view->bytes().endsWith("> int line69999;\n"));
    const long caret = send(view, Base::SCI_GETCURRENTPOS);
    QCOMPARE(send(view, Base::SCI_LINEFROMPOSITION, WPARAM(caret)), caretLine);
    // Column 3 becomes 5: the two bytes of "> " now stand before "int", and the caret is still
    // right behind that word.
    QCOMPARE(caret - send(view, Base::SCI_POSITIONFROMLINE, caretLine), 5L);

    send(view, Base::SCI_UNDO);
    QCOMPARE(view->bytes(), text);
    QVERIFY(!send(view, Base::SCI_CANUNDO));
}

// Without a change history (this editor keeps none) the lines that differ
// from the saved file are the modified ones; an untitled document's are all.
void tst_HostWindow::modifiedLinesFormatted()
{
    using Base = QsciScintillaBase;
    EditorView *view = host->mainView();
    // An answer of 0 means the editor tracks no changes, which leaves the comparison with the file
    // on disk as the way to find modified lines.
    QCOMPARE(send(view, SCI_GETCHANGEHISTORY), 0L);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("saved.cpp"));
    const QByteArray saved("int a;\nint b;\nint c;\nint d;\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(saved) == saved.size());
    // Closed before the host opens the same path, so that the buffered bytes have reached the
    // file.
    file.close();
    QVERIFY(host->openFile(path, view));

    const long line2 = send(view, Base::SCI_POSITIONFROMLINE, 2);
    send(view, Base::SCI_SETTARGETRANGE, WPARAM(line2 + 4), LPARAM(line2 + 5));
    send(view, Base::SCI_REPLACETARGET, 1, LPARAM("C"));
    action("Indent &modified lines")->trigger();
    QCOMPARE(view->bytes(), QByteArray("int a;\nint b;\n> int C;\nint d;\n"));
    // One undo takes back the "> " but not the capital C, so formatting is an undo step apart from
    // the edit before it.
    send(view, Base::SCI_UNDO);
    QCOMPARE(view->bytes(), QByteArray("int a;\nint b;\nint C;\nint d;\n"));

    // Without a path there is no saved file to compare with, so both lines count as modified.
    view->setFilePath(QString());
    view->setBytes("int x;\nint y;\n");
    action("Indent &modified lines")->trigger();
    QCOMPARE(view->bytes(), QByteArray("> int x;\n> int y;\n"));
}

// Enabling auto update does three things in one trigger: it checks its own entry, opens the
// parameter window with that entry's mark, and formats the text at once.
void tst_HostWindow::autoUpdateFollowsParameterChanges()
{
    host->mainView()->setBytes("int x;\n");
    action("&Enable Text Auto Update")->trigger();
    QVERIFY(action("&Enable Text Auto Update")->isChecked());
    QVERIFY(action("&Show Parameter Settings")->isChecked());
    QVERIFY(parameterWindow()->isVisible());
    QCOMPARE(host->mainView()->bytes(), QByteArray("> int x;\n"));

    QCheckBox *upperCase = nullptr;
    // The box is found by its label, since it is built by the plugin and the test holds no pointer
    // to it.
    for (QCheckBox *box : parameterWindow()->findChildren<QCheckBox *>()) {
        if (box->text() == QLatin1String("Upper case"))
            upperCase = box;
    }
    QVERIFY(upperCase);
    // Each change is shown on the text as it was before the first run.
    upperCase->click();
    QCOMPARE(host->mainView()->bytes(), QByteArray("> INT X;\n"));
    upperCase->click();
    // The small letters can come back because the run starts from the kept original; "INT X" alone
    // no longer tells which case it had.
    QCOMPARE(host->mainView()->bytes(), QByteArray("> int x;\n"));
}

// The shown window blocks neither typing nor the host's menu, and opens at a
// useful size over the editor.
void tst_HostWindow::editorUsableBesideTheWindow()
{
    host->mainView()->setBytes("abc\n");
    action("&Show Parameter Settings")->trigger();
    QWidget *window = parameterWindow();
    QVERIFY(window->isVisible());
    // Checks the window's own modality and then, application-wide, that nothing else became modal
    // while it was opening.
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QVERIFY(!QGuiApplication::modalWindow());
    QVERIFY(window->width() >= 500 && window->height() >= 600);
    QVERIFY(host->frameGeometry().intersects(window->frameGeometry()));

    host->activateWindow();
    host->mainView()->setFocus();
    QTRY_VERIFY(host->mainView()->hasFocus());
    QTest::keyClicks(host->mainView(), QStringLiteral("xy"));
    // The caret is at the start after setBytes, so the typed letters land before "abc". Had the
    // parameter window taken the keys, the text would be unchanged.
    QCOMPARE(host->mainView()->bytes(), QByteArray("xyabc\n"));
    // The shortcut that hides the window again reaches the host's menu.
    action("&Show Parameter Settings")->trigger();
    QVERIFY(!window->isVisible());
}

// The margin has to grow with the number of lines, and must be wider than the bare digits of the
// largest number.
void tst_HostWindow::lineNumberMarginFitsTheNumbers()
{
    EditorView *view = host->mainView();
    QByteArray text;
    for (int i = 0; i < 123456; ++i)
        text += "x\n";
    view->setBytes(text);
    // The text ends with a line break, so an empty line follows the 123456 written ones and the
    // highest number shown is 123457.
    const int needed = view->fontMetrics().horizontalAdvance(QStringLiteral("123457"));
    QVERIFY2(view->marginWidth(0) > needed, qPrintable(QString::number(view->marginWidth(0))));
    view->setBytes(QByteArray());
}

void tst_HostWindow::pluginConfigDirectoryAnswer()
{
    WCHAR buffer[MAX_PATH];
    // The buffer's size in characters goes in as wParam and the buffer itself as lParam; the
    // answer tells whether the path was written.
    QCOMPARE(SendMessageW(host->nppHandle(), NPPM_GETPLUGINSCONFIGDIR, MAX_PATH, LPARAM(buffer)),
        LRESULT(TRUE));
    QCOMPARE(QString::fromWCharArray(buffer), configRoot.filePath(QStringLiteral("Config")));

    // Too small a buffer gets nothing.
    WCHAR small[4] = { L'x', L'\0', L'\0', L'\0' };
    QCOMPARE(SendMessageW(host->nppHandle(), NPPM_GETPLUGINSCONFIGDIR, 4, LPARAM(small)),
        LRESULT(FALSE));
    // The x put there beforehand is still in place, so a refused request leaves the buffer alone
    // instead of writing a shortened path.
    QCOMPARE(small[0], L'x');
}

// The parameter window is hidden throughout this test and still has to follow the host's colours,
// so that it is right when it is next shown.
void tst_HostWindow::darkModeFollowsTheHost()
{
    QWidget *window = parameterWindow();
    QVERIFY(window);
    QMenu *menu = window->findChild<QMenu *>();
    QVERIFY(menu);
    const QColor light = window->palette().color(QPalette::Window);
    const QColor hostBackground(0x20, 0x20, 0x20);
    // If the desktop's own palette already had this colour, the later checks could not tell a
    // change from no change.
    QVERIFY(light != hostBackground);

    NppDarkModeColors colors {};
    QCOMPARE(SendMessageW(host->nppHandle(), NPPM_ISDARKMODEENABLED, 0, 0), LRESULT(FALSE));
    host->setDarkMode(true);
    QCOMPARE(SendMessageW(host->nppHandle(), NPPM_ISDARKMODEENABLED, 0, 0), LRESULT(TRUE));
    QCOMPARE(
        SendMessageW(host->nppHandle(), NPPM_GETDARKMODECOLORS, sizeof colors, LPARAM(&colors)),
        LRESULT(TRUE));
    // wParam carries the size of the caller's structure. A size of 4 does not match it and is
    // refused.
    QCOMPARE(SendMessageW(host->nppHandle(), NPPM_GETDARKMODECOLORS, 4, LPARAM(&colors)),
        LRESULT(FALSE));
    // The window and its context menu, a window of its own, turn dark at the notification.
    QCOMPARE(window->palette().color(QPalette::Window), hostBackground);
    QCOMPARE(menu->palette().color(QPalette::Window), hostBackground);
    QCOMPARE(window->palette().color(QPalette::WindowText), QColor(0xe0, 0xe0, 0xe0));

    host->setDarkMode(false);
    // Compared with the colour recorded at the start, not with a fixed one, because the light
    // palette depends on the desktop.
    QCOMPARE(window->palette().color(QPalette::Window), light);
    QCOMPARE(menu->palette().color(QPalette::Window), light);
}

// The two conventions differ by the terminating NUL. With four of ten bytes selected, the older
// one answers 5 and 11, the other 4 and 10.
void tst_HostWindow::lengthQueries_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<int>("selectionLength");
    // The columns are long because send returns long, and QFETCH needs the exact type of the
    // column.
    QTest::addColumn<long>("selectionAnswer");
    QTest::addColumn<long>("textAnswer");

    // A document of 10 bytes.
    QTest::newRow("older, empty selection") << false << 0 << 1L << 11L;
    QTest::newRow("older, one byte") << false << 1 << 2L << 11L;
    QTest::newRow("older, four bytes") << false << 4 << 5L << 11L;
    QTest::newRow("5.1.5, empty selection") << true << 0 << 0L << 10L;
    QTest::newRow("5.1.5, one byte") << true << 1 << 1L << 10L;
    QTest::newRow("5.1.5, four bytes") << true << 4 << 4L << 10L;
}

void tst_HostWindow::lengthQueries()
{
    QFETCH(bool, modern);
    QFETCH(int, selectionLength);
    QFETCH(long, selectionAnswer);
    QFETCH(long, textAnswer);

    // The convention is chosen when a view is constructed, so each row makes its own view and
    // leaves the host's views alone.
    EditorView view(modern);
    view.setBytes("0123456789");
    // The selection starts at byte 2; with a length of 4 it covers "2345".
    send(&view, QsciScintillaBase::SCI_SETSEL, 2, 2 + selectionLength);
    // Without a buffer, lParam is null and the message only reports a length.
    QCOMPARE(send(&view, QsciScintillaBase::SCI_GETSELTEXT), selectionAnswer);
    QCOMPARE(send(&view, QsciScintillaBase::SCI_GETTEXT), textAnswer);
    // This message counts the text without its NUL under both conventions, so 10 plus 1 gives a
    // sufficient buffer either way.
    QCOMPARE(send(&view, QsciScintillaBase::SCI_GETTEXTLENGTH), 10L);

    // Buffers sized length + 1 are filled completely under both conventions.
    char selection[16] = {};
    send(&view, QsciScintillaBase::SCI_GETSELTEXT, 0, LPARAM(selection));
    QCOMPARE(QByteArray(selection), QByteArray("0123456789").mid(2, selectionLength));
    char text[11];
    // Filled with x so that the NUL at index 10 can only have been written by the message. In an
    // array of zeros a missing terminator would go unnoticed.
    std::fill(std::begin(text), std::end(text), 'x');
    send(&view, QsciScintillaBase::SCI_GETTEXT, 11, LPARAM(text));
    QCOMPARE(QByteArray(text, 11), QByteArray("0123456789\0", 11));
}

// A document need not be valid text: a NUL, bytes that are not UTF-8 and a CR LF pair have to come
// back exactly as they went in.
void tst_HostWindow::documentBytesKept()
{
    // The length is given because the NUL after the first letter would otherwise end the array. E9
    // and FF are not valid UTF-8 here while C3 A9 is, so a detour through decoded text would alter
    // the bytes.
    const QByteArray bytes("a\0b\xE9\xC3\xA9\r\n\xFF", 9);
    EditorView view(false);
    view.setBytes(bytes);
    QCOMPARE(view.bytes(), bytes);
    QCOMPARE(send(&view, QsciScintillaBase::SCI_GETTEXTLENGTH), 9L);
}

// A file that opens but cannot be read to its end must not become the name
// that Save writes the shortened text to.
void tst_HostWindow::partlyReadFileKeepsNoName()
{
    QString error;
    EditorView *view = host->mainView();
    // On Linux this file can be opened, but reading from its beginning fails, which gives an error
    // after a successful open.
    QVERIFY(!host->openFile(QStringLiteral("/proc/self/mem"), view, &error));
    QVERIFY(!error.isEmpty());
    // The view had no name before the attempt, so it must have none after it.
    QCOMPARE(view->filePath(), QString());
}

// The window stays in front of the host, and the command brings a window that
// is shown but out of sight back instead of hiding it.
void tst_HostWindow::windowOutOfSightBroughtBack()
{
    QAction *show = action("&Show Parameter Settings");
    show->trigger();
    QWidget *window = parameterWindow();
    QVERIFY(window->isVisible());
    // The transient parent is what tells the window system to keep the window above the host.
    QCOMPARE(window->windowHandle()->transientParent(), host->windowHandle());

    window->showMinimized();
    QTRY_VERIFY(window->isMinimized());
    // A minimized window still counts as visible in Qt. The command therefore cannot decide by
    // visibility alone, or it would hide the window here.
    show->trigger();
    QVERIFY(window->isVisible());
    QVERIFY(!window->isMinimized());
    QVERIFY(show->isChecked());
    QTRY_VERIFY(window->windowHandle()->isExposed());

    // In front, the command hides it.
    show->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(!show->isChecked());
}

void tst_HostWindow::unsavedChangesAsked_data()
{
    using Choice = HostPrompts::UnsavedChoice;
    // The columns say what the user does, the state of the document, how the prompts are answered
    // and whether the old document is expected to go.
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("document"); // "file", "untitled" or "unwritable"
    QTest::addColumn<Choice>("answer");
    QTest::addColumn<bool>("saveAsGiven"); // Save As is answered with a path
    QTest::addColumn<bool>("dropped"); // the window closed, or the other file opened

    // The answer is Cancel on purpose: had the host asked, the window would have stayed open, so
    // its closing also shows that no question came.
    QTest::newRow("quit, unchanged: not asked")
        << "quit" << false << "file" << Choice::Cancel << false << true;
    QTest::newRow("quit, cancel") << "quit" << true << "file" << Choice::Cancel << false << false;
    QTest::newRow("quit, discard") << "quit" << true << "file" << Choice::Discard << false << true;
    QTest::newRow("quit, save") << "quit" << true << "file" << Choice::Save << false << true;
    // A failed save has to count as not saved, so the window stays open although the answer was
    // Save.
    QTest::newRow("quit, save fails")
        << "quit" << true << "unwritable" << Choice::Save << false << false;
    QTest::newRow("window close, cancel")
        << "close" << true << "file" << Choice::Cancel << false << false;
    QTest::newRow("window close, save untitled")
        << "close" << true << "untitled" << Choice::Save << true << true;
    // Choosing Save and then cancelling the file dialog leaves the text unsaved, so the close has
    // to be abandoned as well.
    QTest::newRow("window close, save untitled, Save As cancelled")
        << "close" << true << "untitled" << Choice::Save << false << false;
    QTest::newRow("open, unchanged: not asked")
        << "open" << false << "file" << Choice::Cancel << false << true;
    QTest::newRow("open, cancel") << "open" << true << "file" << Choice::Cancel << false << false;
    QTest::newRow("open, discard") << "open" << true << "file" << Choice::Discard << false << true;
    QTest::newRow("open, save") << "open" << true << "file" << Choice::Save << false << true;
}

// Quit, Open and the window's close ask before unsaved changes are dropped, and
// keep them unless they were saved or the user discarded them.
void tst_HostWindow::unsavedChangesAsked()
{
    QFETCH(QString, command);
    QFETCH(bool, edited);
    QFETCH(QString, document);
    QFETCH(HostPrompts::UnsavedChoice, answer);
    QFETCH(bool, saveAsGiven);
    QFETCH(bool, dropped);

    QTemporaryDir directory;
    // The document gets a directory of its own, so that the unwritable row can delete it without
    // losing the file to be opened next.
    QVERIFY(QDir(directory.path()).mkdir(QStringLiteral("sub")));
    const QString file = directory.filePath(QStringLiteral("sub/doc.cpp"));
    const QString other = directory.filePath(QStringLiteral("other.cpp"));
    const QString savedAs = directory.filePath(QStringLiteral("saved.cpp"));
    QVERIFY(PluginTestSupport::writeFile(file, "old\n"));
    QVERIFY(PluginTestSupport::writeFile(other, "other\n"));
    EditorView *view = host->mainView();
    if (document == QLatin1String("untitled"))
        view->setBytes("old\n");
    else
        QVERIFY(host->openFile(file, view));
    // The directory is removed after the file was loaded, so saving has no place to write to.
    // Unlike withdrawn permissions, this also works when the tests run as root.
    if (document == QLatin1String("unwritable"))
        QVERIFY(QDir(directory.filePath(QStringLiteral("sub"))).removeRecursively());
    host->activateWindow();
    view->setFocus();
    QTRY_VERIFY(view->hasFocus());
    if (edited)
        QTest::keyClicks(view, QStringLiteral("new "));
    // Taken after the typing, so an edited document reads "new old\n" and this is what must
    // survive or be saved.
    const QByteArray text = view->bytes();

    unsavedAnswer = answer;
    // These fields outlive the row, so the questions and warnings of the previous one have to go.
    unsavedAsked.clear();
    warnings.clear();
    openAnswer = other;
    saveAsAnswer = saveAsGiven ? savedAs : QString();
    // The spy is connected before the command, as the signal may be sent while the command runs.
    QSignalSpy closed(host.get(), &HostWindow::closed);
    if (command == QLatin1String("quit")) {
        QAction *quit = nullptr;
        for (QAction *entry : host->findChildren<QAction *>()) {
            if (entry->text() == QLatin1String("&Quit"))
                quit = entry;
        }
        QVERIFY(quit);
        quit->trigger();
    } else if (command == QLatin1String("close")) {
        // Closing through the window handle takes the same path as a close request from the window
        // system.
        host->windowHandle()->close();
    } else {
        host->openWithDialog();
    }

    const QString name
        = QLatin1String(document == QLatin1String("untitled") ? "untitled" : "doc.cpp");
    // An edited document leads to exactly one question that names it, an unchanged one to none.
    QCOMPARE(unsavedAsked, edited ? QStringList { name } : QStringList());
    // The user is told about the failed save; a cancelled or successful one gives no warning.
    QCOMPARE(warnings.size(), document == QLatin1String("unwritable") ? 1 : 0);
    if (command == QLatin1String("open")) {
        QCOMPARE(view->bytes(), dropped ? QByteArray("other\n") : text);
        QCOMPARE(view->filePath(), dropped ? other : file);
    } else {
        QCOMPARE(closed.size(), dropped ? 1 : 0);
        QCOMPARE(host->isVisible(), !dropped);
        // Closing hides the host without emptying its view, so the text can still be read
        // afterwards.
        QCOMPARE(view->bytes(), text);
    }
    // Text that was kept must still count as modified, or the next attempt to quit would drop it
    // without asking.
    if (!dropped)
        QVERIFY(view->isModified());
    // Save was chosen and the command went through, so the text must have reached the disk. In all
    // other rows the file keeps "old\n", or the Save As file does not exist. The unwritable row
    // has no file left to look at.
    const bool saved = answer == HostPrompts::UnsavedChoice::Save && dropped;
    if (document == QLatin1String("untitled"))
        QCOMPARE(QFileInfo::exists(savedAs), saved);
    else if (document == QLatin1String("file"))
        QCOMPARE(PluginTestSupport::readFile(file), saved ? text : QByteArray("old\n"));
}

// The tests use widgets, so the main function creates a QApplication.
QTEST_MAIN(tst_HostWindow)

#else

class tst_HostWindow : public QObject {
    Q_OBJECT

private slots:
    // Reports the whole test as skipped, so that it still appears in the results of a build
    // without the host.
    void initTestCase() { QSKIP("quenfold-host is not part of this build"); }
};

// The skipping test opens no window, so it can run without a display.
QTEST_GUILESS_MAIN(tst_HostWindow)

#endif

#include "tst_HostWindow.moc"
