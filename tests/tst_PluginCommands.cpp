/*
 * Loads the built plugin library into the test process and plays its host: a window that answers
 * the plugin's messages, a menu, and two fake editor views that log what they receive. The fixture
 * is set up once, each test puts text and a selection into a view and calls a command through the
 * plugin's own function table, and the document, the logged messages and the recorded reports are
 * then compared. Window, menu marks, check boxes and views are shared by all tests, so a reset
 * runs before each one and the order of the tests matters. The global allocation operators are
 * replaced so that one test can make a single large allocation fail.
 */
#include "PluginTestSupport.h"
#include "TestSupport.h"
#include "host/FakeScintilla.h"

#include "NotepadPlusPlus.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QErrorMessage>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

// Armed by a test: the next allocation of at least this many bytes fails, as
// one does on a huge document when memory runs out. The plugin's allocations
// come here too: the executable's operator new stands for the whole process.
std::atomic<std::size_t> failingAllocation { 0 };

} // namespace

// Every plain form, so that no block is handed out by one allocator and
// given back to another.
void *operator new(std::size_t size)
{
    // Zero means disarmed, which is the normal state, so ordinary allocations cost one atomic load
    // more.
    std::size_t limit = failingAllocation.load();
    // The exchange disarms the limit in the same step that claims the failure. One allocation
    // fails and later ones succeed, which the error report needs, since building it allocates too.
    // If two threads get here together, one of them wins the exchange and the other allocates
    // normally.
    if (limit != 0 && size >= limit && failingAllocation.compare_exchange_strong(limit, 0))
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory here, so a request for no
    // bytes asks for one.
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
    // Goes through the single-object form so that arrays count against the armed limit as well.
    return operator new(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    // The armed failure arrives as an exception, but this form is noexcept and must answer with
    // null. Letting the exception out would end the process.
    try {
        return operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void *memory) noexcept
{
    // Pairs with the malloc in operator new. Every delete form below does the same, and free
    // accepts null as delete requires.
    std::free(memory);
}

void operator delete[](void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}

// The plugin loaded into this process as a host loads it, with a host window,
// a menu and two editor views of our own, so that every message the commands
// send can be watched.
class tst_PluginCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Qt Test runs the slots in the order they are declared. The early ones look at the state
    // right after loading, such as the empty INI file and the hidden window, and would fail if
    // they ran after the shutdown test.
    void exports();
    void commandTable();
    void pluginIniCreatedEmptyAtSetInfo();
    void windowHiddenAtStart();
    void showParameterSettingsToggles();
    void closingTheWindowClearsTheCheckMark();
    void indentDocument_data();
    void indentDocument();
    void indentSelection_data();
    void indentSelection();
    void selectionFormattedAgain();
    void selectionWhereTheDocumentFails_data();
    void selectionWhereTheDocumentFails();
    void bytesHandedOverOneToOne_data();
    void bytesHandedOverOneToOne();
    void nulBytes_data();
    void nulBytes();
    void severalSelectionsLeftAlone_data();
    void severalSelectionsLeftAlone();
    void unchangedResultLeavesTheEditorAlone_data();
    void unchangedResultLeavesTheEditorAlone();
    void focusedViewIsUsed_data();
    void focusedViewIsUsed();
    void readOnlyDocumentLeftAlone_data();
    void readOnlyDocumentLeftAlone();
    void readOnlyToldOnceWithAutoUpdate();
    void documentKeepsWhatToolsDrop_data();
    void documentKeepsWhatToolsDrop();
    void failureStopsAtEachEntryPoint_data();
    void failureStopsAtEachEntryPoint();
    void autoUpdateOnAndOff();
    void parameterChangeReformats();
    // Last: it ends the window.
    void shutdownNoticeStoresEverything();

private:
    // Looks up an export and gives it the wanted type. The step through a plain function pointer
    // avoids compiler warnings about casting between unrelated signatures. A missing export stays
    // null, so callers check the result before they use it.
    template <typename Function> Function resolve(const char *name)
    {
        return reinterpret_cast<Function>(
            reinterpret_cast<void (*)()>(GetProcAddress(plugin, name)));
    }
    bool checked(int position) const
    {
        // The identifiers are those initTestCase gave the menu, so position 2 is item 101 + 2 =
        // 103. MF_BYCOMMAND also searches submenus, which is why the menu bar is enough here.
        const UINT state = GetMenuState(menuBar, UINT(101 + position), MF_BYCOMMAND);
        // GetMenuState answers -1 for an item that does not exist. That value has every bit set,
        // so without the first test a missing item would pass for a checked one.
        return state != UINT(-1) && (state & MF_CHECKED);
    }
    // Calls the pointer from the plugin's table, as the host does when the user picks the menu
    // item.
    void command(int position) { funcItems[position]._pFunc(); }
    static QWidget *parameterWindow();
    QCheckBox *upperCaseBox() const;
    QByteArray mainText() const { return QByteArray::fromStdString(mainView->document); }
    // Writes straight into the fake's document instead of sending a message. The selection goes
    // back to 0 because positions left from a longer text could lie past the end of the new one.
    void setMainText(const QByteArray &text)
    {
        mainView->document = text.toStdString();
        mainView->select(0, 0);
    }

    QTemporaryDir configRoot;
    // Holds a path below the temporary directory. initTestCase builds the name but does not create
    // the directory, yet the plugin's INI file is expected there once setInfo has run.
    QString configDirectory;
    HWND npp = nullptr;
    HMENU menuBar = nullptr;
    std::unique_ptr<FakeScintilla> mainView;
    std::unique_ptr<FakeScintilla> secondView;
    HMODULE plugin = nullptr;
    // Points into the plugin's own table, so it must not be used after FreeLibrary.
    FuncItem *funcItems = nullptr;
    int funcCount = 0;
    PluginGetFuncsArray getFuncsArray = nullptr;
    std::unique_ptr<ReportRecorder> reports;
    // What the host answers to NPPM_GETCURRENTSCINTILLA.
    int focusedView = MAIN_VIEW;
};

namespace {

const char *conventionName(bool modern)
{
    return modern ? "Scintilla 5.1.5" : "older Scintilla";
}

} // namespace

// Finds the plugin's window by class name through Qt's meta-object data, so its type need not be
// known here. The search runs anew at each call because the shutdown notice deletes the window,
// and a kept pointer would dangle. Null means there is no such window.
QWidget *tst_PluginCommands::parameterWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->inherits("IndentHandler"))
            return window;
    }
    return nullptr;
}

// Finds the box by its visible label, so a changed label gives null here. Callers verify the
// pointer before clicking.
QCheckBox *tst_PluginCommands::upperCaseBox() const
{
    QWidget *window = parameterWindow();
    if (!window)
        return nullptr;
    const QList<QCheckBox *> boxes = window->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes) {
        if (box->text() == QLatin1String("Upper case"))
            return box;
    }
    return nullptr;
}

// Builds the fixture in the order the plugin depends on: the application tree and configuration
// path, then the host window and views, then the library. The handles must exist before setInfo
// receives them, and the window must already answer, since setInfo creates the INI file in the
// directory it asks for. The menu comes last because its texts are taken from the function table.
void tst_PluginCommands::initTestCase()
{
    QVERIFY(PluginTestSupport::prepareApplicationTree({ QStringLiteral("fake") }));
    QVERIFY(configRoot.isValid());
    configDirectory = configRoot.filePath(QStringLiteral("Config"));
    reports = std::make_unique<ReportRecorder>();

    npp = QuenfoldWin32::createWindowHandle([this](UINT message, WPARAM wParam, LPARAM lParam) {
        // The answer goes through the pointer in lParam and the return value just says that it was
        // given.
        if (message == NPPM_GETCURRENTSCINTILLA) {
            *reinterpret_cast<int *>(lParam) = focusedView;
            return LRESULT(TRUE);
        }
        if (message != NPPM_GETPLUGINSCONFIGDIR)
            return LRESULT(0);
        const std::wstring directory = configDirectory.toStdWString();
        // wParam is the buffer's size in characters and must leave room for the terminator: a path
        // of 20 characters needs 21. A smaller buffer gets FALSE and is not written to.
        if (directory.size() + 1 > wParam)
            return LRESULT(FALSE);
        std::copy(directory.begin(), directory.end(), reinterpret_cast<WCHAR *>(lParam));
        reinterpret_cast<WCHAR *>(lParam)[directory.size()] = L'\0';
        return LRESULT(TRUE);
    });
    mainView = std::make_unique<FakeScintilla>();
    secondView = std::make_unique<FakeScintilla>();

    plugin = LoadLibraryW(QStringLiteral(QUENFOLD_PLUGIN_FILE).toStdWString().c_str());
    QVERIFY2(plugin, QuenfoldWin32::lastLoadError().c_str());
    auto setInfo = resolve<PluginSetInfo>("setInfo");
    getFuncsArray = resolve<PluginGetFuncsArray>("getFuncsArray");
    QVERIFY(setInfo && getFuncsArray);

    setInfo(NppData { npp, mainView->handle(), secondView->handle() });
    funcItems = getFuncsArray(&funcCount);
    // Menu, identifiers and the positions used throughout the tests rest on four entries: 0 shows
    // the window, 1 indents, 2 switches auto update, 3 indents modified lines.
    QCOMPARE(funcCount, 4);

    // The host's part: the menu, and the command identifiers in the table.
    menuBar = CreateMenu();
    HMENU submenu = CreateMenu();
    for (int i = 0; i < funcCount; ++i) {
        // The identifiers run from 101 to 104 and go into both the plugin's table and the menu.
        // The two must agree, or the plugin's check marks would land on other items than the ones
        // checked() reads.
        funcItems[i]._cmdID = 101 + i;
        AppendMenuW(submenu, MF_STRING, UINT_PTR(101 + i), funcItems[i]._itemName);
    }
    AppendMenuW(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), L"&Quenfold");
    SetMenu(npp, menuBar);
}

void tst_PluginCommands::init()
{
    // Every test starts with the window hidden and automatic re-formatting off.
    setMainText(QByteArray());
    if (checked(2))
        command(2);
    // Comes after command 2, since switching auto update off leaves the window shown. The command
    // is a toggle, so it must be called just when the mark is set.
    if (checked(0))
        command(0);
    // The fields are reset after the two commands, so that whatever those sent or reported is
    // wiped too. A test that ends read-only with auto update on, for example, causes another
    // report during this clean-up.
    mainView->modern = false;
    mainView->codePage = 0;
    mainView->readOnly = false;
    mainView->eolMode = SC_EOL_LF;
    mainView->messages.clear();
    mainView->firstVisibleLine = 0;
    mainView->linesOnScreen = 0;
    mainView->lastGotoLine = -1;
    secondView->messages.clear();
    focusedView = MAIN_VIEW;
    reports->clear();
}

void tst_PluginCommands::shutdownNoticeStoresEverything()
{
    // Notepad++ announces its end before it frees the plugins (on Windows under
    // the loader lock): the window and the plugin INI file are done with then.
    struct {
        void *hwndFrom;
        UINT_PTR idFrom;
        unsigned int code;
    } shutdown { npp, 0, NPPN_SHUTDOWN };
    // A change of the user's is what gets stored.
    QCheckBox *upperCase = upperCaseBox();
    QVERIFY(upperCase);
    // Earlier tests leave the box unchecked, so this click turns it on. cleanupTestCase relies on
    // that when it expects "--upper " in the stored file.
    upperCase->click();
    resolve<PluginBeNotified>("beNotified")(reinterpret_cast<SCNotification *>(&shutdown));
    QVERIFY(!parameterWindow());
    // The window was shown before: its place follows the two values.
    const QByteArray iniText
        = PluginTestSupport::readFile(configDirectory + QStringLiteral("/Quenfold.ini"));
    // The start of the text is compared because the window's coordinates differ from one desktop
    // to another.
    QVERIFY2(iniText.startsWith("[Quenfold]\r\nValue1=200\r\nValue2=200\r\nWindowLeft="),
        iniText.constData());
    QVERIFY(QFileInfo::exists(
        PluginTestSupport::applicationSettingsDirectory() + QStringLiteral("/fakeindent.cfg")));

    // The commands that may still come leave the text alone.
    setMainText("int x;\n");
    // The window is gone by now, so both commands must cope without it. Returning without a crash
    // is part of what is checked.
    command(1);
    command(2);
    QCOMPARE(mainText(), QByteArray("int x;\n"));
}

void tst_PluginCommands::cleanupTestCase()
{
    reports.reset();
    // Without a loaded library there is nothing to unload and no stored file to compare.
    if (!plugin)
        return;
    const QString iniPath = configDirectory + QStringLiteral("/Quenfold.ini");
    QVERIFY(FreeLibrary(plugin));
    plugin = nullptr;

    // Unloading deleted the window, whose destructor stored the parameters.
    QCOMPARE(PluginTestSupport::readFile(PluginTestSupport::applicationSettingsDirectory()
                 + QStringLiteral("/fakeindent.cfg")),
        QByteArray("--upper "));
    // The window was shown: its last place and size follow the two values.
    const QByteArray iniText = PluginTestSupport::readFile(iniPath);
    QVERIFY2(iniText.startsWith("[Quenfold]\r\nValue1=200\r\nValue2=200\r\nWindowLeft="),
        iniText.constData());
    QVERIFY2(iniText.contains("\r\nWindowWidth=") && iniText.contains("\r\nWindowHeight="),
        iniText.constData());
    QVERIFY(!parameterWindow());
    // Destroying the bar destroys the attached submenu with it, so the submenu needs no call of
    // its own.
    DestroyMenu(menuBar);
    QuenfoldWin32::destroyWindowHandle(npp);
}

void tst_PluginCommands::exports()
{
    auto getName = resolve<PluginGetName>("getName");
    auto isUnicode = resolve<PluginIsUnicode>("isUnicode");
    auto messageProc = resolve<PluginMessageProc>("messageProc");
    auto beNotified = resolve<PluginBeNotified>("beNotified");
    QVERIFY(getName && isUnicode && messageProc && beNotified);
    QCOMPARE(QString::fromWCharArray(getName()), QStringLiteral("&Quenfold"));
    QCOMPARE(isUnicode(), TRUE);
    QCOMPARE(messageProc(0x0400, 1, 2), LRESULT(TRUE));
    // A null notification must be tolerated. There is no result to compare, so the check is that
    // the call returns.
    beNotified(nullptr);
    // Nothing else of the library is visible from outside.
    QVERIFY(!GetProcAddress(plugin, "_ZN13IndentHandler11runIndenterE7QStringS0_"));
}

void tst_PluginCommands::commandTable()
{
    int count = 0;
    // A second call must return the same table, because the host has written its command
    // identifiers into the first one.
    QCOMPARE(getFuncsArray(&count), funcItems);
    QCOMPARE(count, 4);

    const QStringList names = { QStringLiteral("&Show Parameter Settings"),
        QStringLiteral("&Indent text"), QStringLiteral("&Enable Text Auto Update"),
        QStringLiteral("Indent &modified lines") };
    // The first two entries carry Ctrl+Alt+Shift with these letters. The other two must have a
    // null shortcut pointer, so the array ends after two and is indexed only for i below 2.
    const char keys[] = { 'T', 'J' };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(QString::fromWCharArray(funcItems[i]._itemName), names.at(i));
        QVERIFY(funcItems[i]._pFunc);
        QCOMPARE(funcItems[i]._init2Check, false);
        if (i < 2) {
            QVERIFY(funcItems[i]._pShKey);
            QVERIFY(funcItems[i]._pShKey->_isCtrl && funcItems[i]._pShKey->_isAlt
                && funcItems[i]._pShKey->_isShift);
            QCOMPARE(funcItems[i]._pShKey->_key, UCHAR(keys[i]));
        } else {
            QVERIFY(!funcItems[i]._pShKey);
        }
    }
    // Each command needs a shortcut object of its own, or changing one key binding would change
    // the other as well.
    QVERIFY(funcItems[0]._pShKey != funcItems[1]._pShKey);
}

void tst_PluginCommands::pluginIniCreatedEmptyAtSetInfo()
{
    // Made by setInfo, written only when the plugin is unloaded.
    const QFileInfo ini(configDirectory + QStringLiteral("/Quenfold.ini"));
    QVERIFY(ini.exists());
    // Holds only until the settings are stored for the first time, which is why this test stands
    // near the start.
    QCOMPARE(ini.size(), 0);
}

void tst_PluginCommands::windowHiddenAtStart()
{
    QWidget *window = parameterWindow();
    QVERIFY(window);
    QVERIFY(!window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->windowTitle(), QStringLiteral("Quenfold"));
    // This process's windows are Qt's, as a Qt host's editor would be: the
    // window must not block them.
    QCOMPARE(window->windowModality(), Qt::NonModal);
    QVERIFY(!window->windowIcon().isNull());
    QVERIFY(!checked(0) && !checked(1) && !checked(2));
}

void tst_PluginCommands::showParameterSettingsToggles()
{
    command(0);
    QVERIFY(parameterWindow()->isVisible());
    QVERIFY(checked(0));
    command(0);
    QVERIFY(!parameterWindow()->isVisible());
    QVERIFY(!checked(0));
    // init cleared the log, so an empty one proves that showing and hiding the window sends the
    // editor nothing at all, not even a query.
    QVERIFY(mainView->messages.empty());
}

void tst_PluginCommands::closingTheWindowClearsTheCheckMark()
{
    command(0);
    QVERIFY(checked(0));
    // Closes the window as the user would, past the command. The plugin has to notice and clear
    // the mark, and the next command must then show the window instead of hiding it a second time.
    parameterWindow()->close();
    QVERIFY(!parameterWindow()->isVisible());
    QVERIFY(!checked(0));
    command(0);
    QVERIFY(parameterWindow()->isVisible());
}

void tst_PluginCommands::indentDocument_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("caret"); // an empty selection there
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("expectedCaret");

    // Each line takes two bytes, so a caret at 5 stands at the end of the line "c". Three lines up
    // to there gain "> ", and 5 + 3 * 2 gives the expected 11.
    const QByteArray lines = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n";
    const QByteArray formatted = "> a\n> b\n> c\n> d\n> e\n> f\n> g\n> h\n> i\n> j\n";
    // The fake tool hands lines that start with "=" back as they were, so just "b" grows. A caret
    // at 1 lies before that change and stays, one at 7 lies behind it and moves by two to 9.
    const QByteArray someLines = "=a\nb\n=c\n=d\n";
    const QByteArray someFormatted = "=a\n> b\n=c\n=d\n";
    for (bool modern : { false, true }) {
        const char *convention = modern ? "Scintilla 5.1.5" : "older Scintilla";
        // On a changed line the caret keeps its character where the line
        // ends alike; on unchanged text it always does.
        QTest::addRow("%s, caret at start", convention) << modern << lines << 0 << formatted << 2;
        QTest::addRow("%s, caret inside", convention) << modern << lines << 5 << formatted << 11;
        QTest::addRow("%s, no line end at the end", convention)
            << modern << QByteArray("int x;") << 2 << QByteArray("> int x;") << 4;
        QTest::addRow("%s, caret on unchanged text before a change", convention)
            << modern << someLines << 1 << someFormatted << 1;
        QTest::addRow("%s, caret on unchanged text after a change", convention)
            << modern << someLines << 7 << someFormatted << 9;
        QTest::addRow("%s, empty document", convention)
            << modern << QByteArray() << 0 << QByteArray() << 0;
    }
}

void tst_PluginCommands::indentDocument()
{
    QFETCH(bool, modern);
    QFETCH(QByteArray, text);
    QFETCH(int, caret);
    QFETCH(QByteArray, expected);
    QFETCH(int, expectedCaret);

    mainView->modern = modern;
    setMainText(text);
    mainView->select(caret, caret);
    mainView->firstVisibleLine = 2;
    mainView->linesOnScreen = 5;
    // Drops undo steps from before, so that the single undo further down can take back nothing but
    // this command.
    mainView->undoSteps.clear();
    command(1);

    QCOMPARE(mainText(), expected);
    QCOMPARE(mainView->caret, std::size_t(expectedCaret));
    QCOMPARE(mainView->anchor, std::size_t(expectedCaret));
    QCOMPARE(mainView->firstVisibleLine, 2L);
    // Only the changed ranges are replaced, in one undo step; an empty
    // document formats to itself and is left alone.
    const bool changed = expected != text;
    const auto sent = [this](UINT message) {
        return std::count(mainView->messages.begin(), mainView->messages.end(), message);
    };
    QCOMPARE(sent(SCI_SETTEXT), 0);
    QCOMPARE(sent(SCI_REPLACESEL), 0);
    QCOMPARE(sent(SCI_BEGINUNDOACTION), changed ? 1 : 0);
    QCOMPARE(sent(SCI_ENDUNDOACTION), changed ? 1 : 0);
    // The number of replacements depends on how many separate ranges differ, so the check is that
    // there are some exactly when the text changed.
    QCOMPARE(sent(SCI_REPLACETARGET) > 0, changed);
    // Zero means that every opened undo action was closed again. One left open would swallow the
    // user's later edits into the same step.
    QCOMPARE(mainView->undoDepth, 0);
    // One undo must bring back the whole original text, which shows that all replacements were
    // grouped together.
    SendMessageW(mainView->handle(), FakeScintilla::SCI_UNDO, 0, 0);
    QCOMPARE(mainText(), text);
    QVERIFY(reports->reports().isEmpty());
}

void tst_PluginCommands::indentSelection_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("expectedStart");
    QTest::addColumn<int>("expectedEnd");

    for (bool modern : { false, true }) {
        const char *convention = modern ? "Scintilla 5.1.5" : "older Scintilla";
        // The tool sees the whole document; the selection's lines take its
        // result, and the selection covers their new text.
        // With 5.1.5's lengths a one-byte selection answers 1, as an empty one
        // does under the older convention; it is still only the selection.
        QTest::addRow("%s, one byte", convention)
            << modern << 4 << 5 << QByteArray("> int x;\nint y;\nint z;\n") << 0 << 8;
        // The selection ends at 14, where the next line begins, and that line must not be drawn
        // in. The end moves by the two added bytes to 16.
        QTest::addRow("%s, the middle line", convention)
            << modern << 7 << 14 << QByteArray("int x;\n> int y;\nint z;\n") << 7 << 16;
        QTest::addRow("%s, the middle line without its line end", convention)
            << modern << 8 << 12 << QByteArray("int x;\n> int y;\nint z;\n") << 7 << 15;
        QTest::addRow("%s, two lines", convention)
            << modern << 7 << 21 << QByteArray("int x;\n> int y;\n> int z;\n") << 7 << 25;
        QTest::addRow("%s, everything", convention)
            << modern << 0 << 21 << QByteArray("> int x;\n> int y;\n> int z;\n") << 0 << 27;
    }
}

void tst_PluginCommands::indentSelection()
{
    QFETCH(bool, modern);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QByteArray, expected);
    QFETCH(int, expectedStart);
    QFETCH(int, expectedEnd);

    mainView->modern = modern;
    setMainText("int x;\nint y;\nint z;\n");
    // Puts the anchor at the end and the caret at the start, so the plugin has to order the two
    // itself.
    mainView->select(end, start); // the caret may stand at either end
    command(1);

    QCOMPARE(mainText(), expected);
    QCOMPARE(mainView->selectionStart(), std::size_t(expectedStart));
    QCOMPARE(mainView->selectionEnd(), std::size_t(expectedEnd));
    QCOMPARE(std::count(mainView->messages.begin(), mainView->messages.end(), SCI_SETTEXT), 0);
    QVERIFY(reports->reports().isEmpty());
}

void tst_PluginCommands::selectionFormattedAgain()
{
    setMainText("int x;\nint y;\n");
    mainView->select(7, 14);
    command(1);
    // Works on the middle line again only because the first run left 7 to 16 selected. The line is
    // then "> > int y;" with its line end, 11 bytes, so the selection ends at 7 + 11 = 18.
    command(1);
    QCOMPARE(mainText(), QByteArray("int x;\n> > int y;\n"));
    QCOMPARE(mainView->selectionStart(), std::size_t(7));
    QCOMPARE(mainView->selectionEnd(), std::size_t(18));
}

void tst_PluginCommands::selectionWhereTheDocumentFails_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("reportCount");
    // The fake refuses any text with a line "!": the whole document fails.
    QTest::newRow("selection alone formats: nothing told")
        << 7 << 14 << QByteArray("int x;\n> int y;\n!\n") << 0;
    QTest::newRow("selection alone fails too: told once")
        << 7 << 16 << QByteArray("int x;\nint y;\n!\n") << 1;
}

void tst_PluginCommands::selectionWhereTheDocumentFails()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QByteArray, expected);
    QFETCH(int, reportCount);
    setMainText("int x;\nint y;\n!\n");
    mainView->select(start, end);
    command(1);
    QCOMPARE(mainText(), expected);
    QCOMPARE(reports->reports().size(), reportCount);
}

void tst_PluginCommands::bytesHandedOverOneToOne_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("text");
    const QByteArray everyHighByte = [] {
        QByteArray bytes;
        // The counter is an int because a char could not go past 0xFF and the loop would not end.
        for (int c = 0x80; c <= 0xFF; ++c)
            bytes += char(c);
        return bytes;
    }();
    // A UTF-8 document whose bytes are no UTF-8 keeps every byte all the same.
    for (int codePage : { 0, 65001 }) {
        QTest::addRow("code page %d, UTF-8", codePage)
            << codePage << QByteArray("// gr\xC3\xBC\xC3\x9F \xE2\x82\xAC\nint x;\n");
        QTest::addRow("code page %d, Latin-1", codePage)
            << codePage << QByteArray("// gr\xFC\xDF \xA4\nint x;\n");
        QTest::addRow("code page %d, every byte from 0x80", codePage) << codePage << everyHighByte;
    }
}

void tst_PluginCommands::bytesHandedOverOneToOne()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, text);
    mainView->codePage = codePage;
    setMainText(text);
    command(1);
    QByteArray expected = "> " + text;
    // The first line gets its prefix from the line above, inner lines here. The text made of high
    // bytes holds no line end, so this replaces nothing in it.
    expected.replace("\nint", "\n> int");
    QCOMPARE(mainText(), expected);
}

void tst_PluginCommands::nulBytes_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("reported");

    // The length is given because the literal would otherwise end at the NUL, after 10 bytes. The
    // last row needs 23, the 21 bytes and the two that are added.
    const QByteArray text("int x;\nint\0y;\nint z;\n", 21);
    QTest::newRow("whole document") << 0 << 0 << text << true;
    QTest::newRow("selection holding it") << 7 << 14 << text << true;
    // The NUL lies at offset 10, outside the selected line, so the command must format that line
    // and stay silent although the document as a whole cannot be formatted.
    QTest::newRow("selection beside it")
        << 14 << 21 << QByteArray("int x;\nint\0y;\n> int z;\n", 23) << false;
}

void tst_PluginCommands::nulBytes()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QByteArray, expected);
    QFETCH(bool, reported);

    // Built with an explicit length for the same reason, so that the view really holds the NUL.
    mainView->document = std::string("int x;\nint\0y;\nint z;\n", 21);
    mainView->select(start, end);
    command(1);
    QCOMPARE(mainText(), expected);
    QCOMPARE(reports->reports().size(), reported ? 1 : 0);
    if (reported)
        QVERIFY2(reports->reports().constFirst().contains(QLatin1String("NUL")),
            qPrintable(reports->reports().constFirst()));
    // Through the window's own dialog, so that one repeat rule sees every report.
    QCOMPARE(parameterWindow()->findChildren<QErrorMessage *>().size(), 1);
}

void tst_PluginCommands::severalSelectionsLeftAlone_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<bool>("rectangle");
    QTest::addColumn<int>("lines");
    for (bool modern : { false, true }) {
        QTest::addRow("%s, rectangle", conventionName(modern)) << modern << true << 3;
        // One line of a rectangle is one selection: only the rectangle check stops it.
        QTest::addRow("%s, rectangle of one line", conventionName(modern)) << modern << true << 1;
        QTest::addRow("%s, two selections", conventionName(modern)) << modern << false << 2;
    }
}

void tst_PluginCommands::severalSelectionsLeftAlone()
{
    QFETCH(bool, modern);
    QFETCH(bool, rectangle);
    QFETCH(int, lines);
    const QByteArray text = "int x;\nint y;\nint z;\n";
    mainView->modern = modern;
    setMainText(text);
    // Columns 4 to 5 of the first lines, or two separate words.
    if (rectangle) {
        // Lines are seven bytes long, so column 4 of the second and third line is at 11 and 18.
        // Cutting the list to the wanted number of lines gives the one-line rectangle.
        std::vector<FakeScintilla::Range> columns { { 4, 5 }, { 11, 12 }, { 18, 19 } };
        columns.resize(lines);
        mainView->selectRectangle(columns);
    } else {
        // Selects the word "int" on the first two lines. The lines column has no effect in this
        // case.
        mainView->selectSeveral({ { 0, 3 }, { 7, 10 } });
    }
    command(1);

    QCOMPARE(mainText(), text);
    for (UINT message : { SCI_SETTEXT, SCI_REPLACESEL, SCI_SETSEL, SCI_GOTOLINE })
        QCOMPARE(std::count(mainView->messages.begin(), mainView->messages.end(), message), 0);
    QCOMPARE(reports->reports().size(), 1);
    QVERIFY2(reports->reports().constFirst().contains(QLatin1String("rectangular or made of "
                                                                    "several parts")),
        qPrintable(reports->reports().constFirst()));
}

void tst_PluginCommands::unchangedResultLeavesTheEditorAlone_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("whole document") << 3 << 3;
    QTest::newRow("selection") << 7 << 14;
}

void tst_PluginCommands::unchangedResultLeavesTheEditorAlone()
{
    QFETCH(int, start);
    QFETCH(int, end);
    // An indenter that cannot be started hands the text back as it was.
    const QString tool
        = PluginTestSupport::applicationIndentersDirectory() + QStringLiteral("/fakeindent.sh");
    const QFileDevice::Permissions permissions = QFile::permissions(tool);
    // Takes away every execute permission, so that starting the tool fails while the file stays
    // where it is.
    QVERIFY(QFile::setPermissions(tool,
        permissions
            & ~(QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup
                | QFileDevice::ExeOther)));
    // A failed check returns from the middle of the test, so the permissions come back through a
    // guard. Without it the later tests would have no working tool.
    const auto restore = qScopeGuard([&] { QFile::setPermissions(tool, permissions); });

    const QByteArray text = "int x;\nint y;\n";
    setMainText(text);
    mainView->select(end, start);
    command(1);

    QCOMPARE(mainText(), text);
    // Anchor and caret are compared one by one, because start and end alone would not show a
    // selection whose direction was turned round.
    QCOMPARE(mainView->anchor, std::size_t(end));
    QCOMPARE(mainView->caret, std::size_t(start));
    for (UINT message : { SCI_SETTEXT, SCI_REPLACESEL, SCI_SETSEL, SCI_GOTOLINE })
        QCOMPARE(std::count(mainView->messages.begin(), mainView->messages.end(), message), 0);
    QCOMPARE(reports->reports().size(), 1);
    QVERIFY2(reports->reports().constFirst().startsWith(QLatin1String("Error calling Indenter")),
        qPrintable(reports->reports().constFirst()));
}

void tst_PluginCommands::focusedViewIsUsed_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<bool>("selection");
    QTest::newRow("main view, document") << MAIN_VIEW << false;
    QTest::newRow("second view, document") << SUB_VIEW << false;
    QTest::newRow("second view, selection") << SUB_VIEW << true;
}

void tst_PluginCommands::focusedViewIsUsed()
{
    QFETCH(int, view);
    QFETCH(bool, selection);
    focusedView = view;
    setMainText("int x;\n");
    secondView->document = "int second;\nint third;\n";
    // Twelve bytes are the first line "int second;" with its line end.
    secondView->select(0, selection ? 12 : 0);
    command(1);
    FakeScintilla *used = view == SUB_VIEW ? secondView.get() : mainView.get();
    FakeScintilla *other = view == SUB_VIEW ? mainView.get() : secondView.get();
    const std::string before = view == SUB_VIEW ? "int x;\n" : "int second;\nint third;\n";
    QCOMPARE(other->document, before);
    // Even a query to the view without the focus counts as a failure, since the log must be empty.
    QVERIFY(other->messages.empty());
    // A search from the back that may start only at position 0, which makes it a test for the
    // prefix.
    QVERIFY(used->document.rfind("> int ", 0) == 0);
}

void tst_PluginCommands::readOnlyDocumentLeftAlone_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("whole document") << 3 << 3;
    QTest::newRow("selection") << 7 << 14;
}

void tst_PluginCommands::readOnlyDocumentLeftAlone()
{
    QFETCH(int, start);
    QFETCH(int, end);
    const QByteArray text = "int x;\nint y;\n";
    setMainText(text);
    mainView->readOnly = true;
    mainView->select(end, start);
    mainView->firstVisibleLine = 0;
    mainView->linesOnScreen = 5;
    command(1);

    QCOMPARE(mainText(), text);
    QCOMPARE(mainView->anchor, std::size_t(end));
    QCOMPARE(mainView->caret, std::size_t(start));
    // SCI_GETTEXT is in this list as well: a read-only document is refused before its text is even
    // fetched.
    for (UINT message : { SCI_SETTEXT, SCI_REPLACESEL, SCI_SETSEL, SCI_GOTOLINE, SCI_GETTEXT })
        QCOMPARE(std::count(mainView->messages.begin(), mainView->messages.end(), message), 0);
    QCOMPARE(reports->reports().size(), 1);
    QVERIFY2(reports->reports().constFirst().contains(QLatin1String("The document is read-only")),
        qPrintable(reports->reports().constFirst()));
}

void tst_PluginCommands::readOnlyToldOnceWithAutoUpdate()
{
    setMainText("int x;\n");
    mainView->readOnly = true;
    command(2); // on: formats once, and is told
    QCOMPARE(reports->reports().size(), 1);
    QCheckBox *upperCase = upperCaseBox();
    QVERIFY(upperCase);
    // Each change runs again; the user was told already.
    upperCase->click();
    upperCase->click();
    QCOMPARE(reports->reports().size(), 1);
    // Chosen by the user, the command says it again.
    command(1);
    QCOMPARE(reports->reports().size(), 2);
    QCOMPARE(mainText(), QByteArray("int x;\n"));
}

void tst_PluginCommands::documentKeepsWhatToolsDrop_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");

    // A lone CR has to count as a line end, or just the first line would get its prefix. The line
    // ends must also come back as CR, and the next row must not gain one at its end.
    QTest::newRow("CR only") << 0 << QByteArray("int x;\rint y;\r")
                             << QByteArray("> int x;\r> int y;\r");
    QTest::newRow("CR only, no line end at the end")
        << 0 << QByteArray("int x;\rint y;") << QByteArray("> int x;\r> int y;");
    // The three bytes of the mark stay in front and the prefix goes behind them, so the document
    // still begins with its mark.
    QTest::newRow("U+FEFF at the start of a UTF-8 text")
        << 65001 << QByteArray("\xEF\xBB\xBFint x;\n") << QByteArray("\xEF\xBB\xBF> int x;\n");
}

void tst_PluginCommands::documentKeepsWhatToolsDrop()
{
    QFETCH(int, codePage);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    mainView->codePage = codePage;
    mainView->eolMode = SC_EOL_CR;
    setMainText(text);
    command(1);
    QCOMPARE(mainText(), expected);
}

void tst_PluginCommands::autoUpdateOnAndOff()
{
    setMainText("int x;\n");
    command(2);
    QVERIFY(parameterWindow()->isVisible());
    QVERIFY(checked(0));
    QVERIFY(checked(2));
    QCOMPARE(mainText(), QByteArray("> int x;\n"));

    // Switching off formats once more, which is where the second "> " comes from. The window stays
    // open and keeps its mark.
    command(2);
    QVERIFY(!checked(2));
    QVERIFY(checked(0));
    QVERIFY(parameterWindow()->isVisible());
    QCOMPARE(mainText(), QByteArray("> > int x;\n"));
}

void tst_PluginCommands::parameterChangeReformats()
{
    setMainText("int x;\n");
    command(2);
    QCOMPARE(mainText(), QByteArray("> int x;\n"));
    QCheckBox *upperCase = upperCaseBox();
    QVERIFY(upperCase);

    // Each change the user makes formats the document as it was before the
    // first run of auto update.
    upperCase->click();
    // Formatting the current text would give "> > INT X;". The single prefix shows that the run
    // started from the text before auto update.
    QCOMPARE(mainText(), QByteArray("> INT X;\n"));
    upperCase->click();
    QCOMPARE(mainText(), QByteArray("> int x;\n"));

    // With a selection, the selection again; it stays selected.
    setMainText("int x;\nint y;\n");
    mainView->select(7, 14);
    command(2); // off, formats once
    command(2); // on, formats once more
    QCOMPARE(mainText(), QByteArray("int x;\n> > int y;\n"));
    upperCase->click();
    // With a selection each run builds on the last result, unlike the whole document above: two
    // prefixes from the two commands, a third from this click.
    QCOMPARE(mainText(), QByteArray("int x;\n> > > INT Y;\n"));
    upperCase->click();

    // Off again: changes are not followed.
    command(2);
    // Taken after the command, because switching off has just formatted the selection once more.
    const QByteArray before = mainText();
    upperCase->click();
    QCOMPARE(mainText(), before);
    upperCase->click();
    // Six clicks leave the box unchecked. The shutdown test depends on this, since its one click
    // must turn the box on.
    QVERIFY(!upperCase->isChecked());
}

void tst_PluginCommands::failureStopsAtEachEntryPoint_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("Indent text") << QStringLiteral("indent");
    QTest::newRow("Indent modified lines") << QStringLiteral("modified");
    QTest::newRow("parameter change with auto update") << QStringLiteral("change");
    QTest::newRow("file before save") << QStringLiteral("save");
}

// An allocation that fails on a large document stops at the entry point the
// host called, told of, with the document as it was and the plugin still in
// service, whichever way the host came in.
void tst_PluginCommands::failureStopsAtEachEntryPoint()
{
    QFETCH(QString, entry);
    command(0);
    QVERIFY(parameterWindow());
    QCheckBox *upperCase = upperCaseBox();
    QVERIFY(upperCase);
    QCheckBox *onSave
        = parameterWindow()->findChild<QCheckBox *>(QStringLiteral("formatOnSaveBox"));
    QVERIFY(onSave);
    // Auto update is switched on while the document is still empty and no limit is armed, so the
    // failure can only strike in the run started by the click below.
    if (entry == u"change")
        command(2);
    if (entry == u"save" && !onSave->isChecked())
        onSave->click();
    // Disarms first, because the clean-up runs plugin code that allocates. Auto update goes off
    // before the boxes are clicked, so that those clicks start no further run.
    const auto restore = qScopeGuard([&] {
        failingAllocation = 0;
        if (checked(2))
            command(2);
        if (onSave->isChecked())
            onSave->click();
        if (upperCase->isChecked())
            upperCase->click();
    });
    // 7 bytes times 262144 make 1835008 bytes, large enough for a copy of the text to stand out
    // from the plugin's other allocations.
    const QByteArray text = QByteArray("int x;\n").repeated(256 * 1024);
    setMainText(text);
    reports->clear();

    // Armed at half the text, 917504 bytes, so a buffer for the document fails while small ones
    // still succeed. This must follow setMainText, whose own copy of the text would otherwise use
    // up the failure.
    failingAllocation = std::size_t(text.size()) / 2;
    struct {
        void *hwndFrom;
        UINT_PTR idFrom;
        unsigned int code;
    } beforeSave { npp, 0, NPPN_FILEBEFORESAVE };
    if (entry == u"indent")
        command(1);
    else if (entry == u"modified")
        command(3);
    else if (entry == u"change")
        upperCase->click();
    else
        resolve<PluginBeNotified>("beNotified")(reinterpret_cast<SCNotification *>(&beforeSave));
    // Zero proves that an allocation really hit the limit, without which the checks below would
    // show nothing. It also has to come before mainText(), which copies the whole document and
    // would fail itself if the limit were still armed.
    QCOMPARE(failingAllocation.load(), std::size_t(0));
    QVERIFY(mainText() == text);
    const QStringList told = reports->reports();
    // Exactly one report must carry the failure prefix. The reason is searched in all reports
    // joined together.
    QVERIFY2(told.filter(QStringLiteral("Quenfold failed: ")).size() == 1
            && told.join(u' ').contains(QStringLiteral("std::bad_alloc")),
        qPrintable(told.join(u'\n')));

    // The next command works as ever.
    failingAllocation = 0;
    if (checked(2))
        command(2);
    // Switching auto update off above ran on the large text, so its reports are dropped before the
    // small document is tried.
    reports->clear();
    setMainText("int x;\n");
    command(1);
    // Just the prefix is compared, because the upper case box is still checked after a parameter
    // change and the line then reads "> INT X;".
    QVERIFY(mainText().startsWith("> "));
}

QTEST_MAIN(tst_PluginCommands)
#include "tst_PluginCommands.moc"
