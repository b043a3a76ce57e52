/*
 * Checks the Win32 functions by calling them as a plugin or host would and comparing return values
 * and side effects with fixed expectations. The INI tests are table-driven: a row holds file
 * content and the expected outcome, and one body writes the file, makes the call and compares a
 * number or the exact bytes left on disk. File tests share one temporary directory, so they stay
 * apart by file name, and rows that reuse a name must first reset the file. Window and menu tests
 * use handles made in the process itself. Two loader tests read what the probe library did from an
 * environment variable, which they empty before loading.
 */
#include "NotepadPlusPlus.h"
#include "QuenfoldWin32.h"
#include "Win32Host.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>

// Our Win32 layer behaves as the Windows functions of the same names do, as
// far as the plugin and the host rely on them.
class tst_PluginWin32Layer : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order declared here. A slot ending in _data fills the table
    // for the slot without that ending, which then runs once per row.
    void recordLayout();
    void readInteger_data();
    void readInteger();
    void write_data();
    void write();
    void writeIntoMissingDirectoryFails();
    void pathsWithBackslashes();
    void directoryCreationMakesOneLevel();
    void createFileAndCloseHandle();
    void messagesReachTheirWindow();
    void menuStateAndCheckMarks();
    void loaderCallsDllMain();
    void loaderUndoesARefusedAttach();
    void loaderReportsMissingLibrary();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    // The result is a temporary, so its c_str() may be passed straight into a call but must not be
    // kept beyond that statement.
    static std::wstring wide(const QString &text) { return text.toStdWString(); }
    // The marker text keeps a file that cannot be opened apart from an empty one, which a row
    // about removal relies on.
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Opened without the Text flag, so the line ends in a row reach the disk as written. A failed
    // QVERIFY leaves only this helper: the test is marked failed, but its caller goes on.
    static void writeBytes(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Lives as long as the test object, so files from one row or test are still there for the
    // next.
    QTemporaryDir dir;
};

void tst_PluginWin32Layer::recordLayout()
{
    // Field order and types of the host's published layout.
    QCOMPARE(offsetof(FuncItem, _itemName), size_t(0));
    // Counted in characters, not bytes, so the check holds whatever the width of WCHAR: with four
    // bytes each, the field takes 256 bytes and the quotient is still 64.
    QCOMPARE(sizeof(FuncItem::_itemName) / sizeof(WCHAR), size_t(64));
    // Only the order is compared, because the exact offsets change with pointer size and padding.
    QVERIFY(offsetof(FuncItem, _pFunc) < offsetof(FuncItem, _cmdID));
    QVERIFY(offsetof(FuncItem, _cmdID) < offsetof(FuncItem, _init2Check));
    QVERIFY(offsetof(FuncItem, _init2Check) < offsetof(FuncItem, _pShKey));
    QCOMPARE(sizeof(ShortcutKey), size_t(4));
    QCOMPARE(sizeof(NppData), 3 * sizeof(HWND));
    QCOMPARE(NPPM_GETPLUGINSCONFIGDIR, 2070u);
}

void tst_PluginWin32Layer::readInteger_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<uint>("expected");

    const QString quenfold = QStringLiteral("Quenfold");
    const QString value1 = QStringLiteral("Value1");
    QTest::newRow("plain") << QByteArray("[Quenfold]\nValue1=7\n") << quenfold << value1 << 7u;
    QTest::newRow("CR LF line ends")
        << QByteArray("[Quenfold]\r\nValue1=7\r\n") << quenfold << value1 << 7u;
    QTest::newRow("names ignore letter case")
        << QByteArray("[QUENFOLD]\nvalue1=7\n") << quenfold << value1 << 7u;
    QTest::newRow("blanks around names and value")
        << QByteArray("[ Quenfold ]\n  Value1 =  7  \n") << quenfold << value1 << 7u;
    // 200 is the default that readInteger() passes, so a row expecting 200 means that no value was
    // found.
    QTest::newRow("missing key gives the default")
        << QByteArray("[Quenfold]\nValue2=7\n") << quenfold << value1 << 200u;
    QTest::newRow("missing section gives the default")
        << QByteArray("[Other]\nValue1=7\n") << quenfold << value1 << 200u;
    QTest::newRow("empty file gives the default") << QByteArray() << quenfold << value1 << 200u;
    // An entry with nothing after the equals sign counts as missing, while one with text that is
    // no number counts as present and reads 0, as the next row shows.
    QTest::newRow("empty value gives the default")
        << QByteArray("[Quenfold]\nValue1=\n") << quenfold << value1 << 200u;
    QTest::newRow("text without digits reads 0")
        << QByteArray("[Quenfold]\nValue1=many\n") << quenfold << value1 << 0u;
    QTest::newRow("leading digits count")
        << QByteArray("[Quenfold]\nValue1=12abc\n") << quenfold << value1 << 12u;
    // The function returns an unsigned number, so -5 comes back wrapped around, as 4294967291 for
    // 32 bits.
    QTest::newRow("negative value")
        << QByteArray("[Quenfold]\nValue1=-5\n") << quenfold << value1 << uint(-5);
    // 0x1F is 1 * 16 + 15 = 31. A purely decimal reader would stop at the x and give 0.
    QTest::newRow("hexadecimal") << QByteArray("[Quenfold]\nValue1=0x1F\n") << quenfold << value1
                                 << 31u;
    QTest::newRow("quoted value") << QByteArray("[Quenfold]\nValue1=\"7\"\n") << quenfold << value1
                                  << 7u;
    QTest::newRow("comment line is no entry")
        << QByteArray("[Quenfold]\n;Value1=9\nValue1=7\n") << quenfold << value1 << 7u;
    QTest::newRow("first section of a name wins")
        << QByteArray("[Quenfold]\nValue1=7\n[Quenfold]\nValue1=9\n") << quenfold << value1 << 7u;
    // The wanted section exists but is empty, and the key stands in the section before it. A
    // search that ignored section borders would return 9.
    QTest::newRow("entry of another section is not taken")
        << QByteArray("[Other]\nValue1=9\n[Quenfold]\n") << quenfold << value1 << 200u;
}

void tst_PluginWin32Layer::readInteger()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(uint, expected);

    // Each row overwrites the same file, so a reader that kept the content of an earlier row would
    // fail here.
    const QString file = path(QStringLiteral("read.ini"));
    writeBytes(file, content);
    QCOMPARE(
        GetPrivateProfileIntW(wide(section).c_str(), wide(key).c_str(), 200, wide(file).c_str()),
        expected);
    // This file is never created: a file that cannot be read gives the default, just like a
    // missing key.
    QCOMPARE(GetPrivateProfileIntW(
                 L"Quenfold", L"Value1", 200, wide(path(QStringLiteral("missing.ini"))).c_str()),
        200u);
}

void tst_PluginWin32Layer::write_data()
{
    // Tells an absent file from an empty one, since "before" is empty in both cases.
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key"); // null: remove the section
    QTest::addColumn<QString>("value"); // null: remove the entry
    QTest::addColumn<QByteArray>("after");

    const QString quenfold = QStringLiteral("Quenfold");
    const QString value1 = QStringLiteral("Value1");
    QTest::newRow("creates the file")
        << false << QByteArray() << quenfold << value1 << QStringLiteral("200")
        << QByteArray("[Quenfold]\r\nValue1=200\r\n");
    QTest::newRow("empty file") << true << QByteArray() << quenfold << value1
                                << QStringLiteral("200")
                                << QByteArray("[Quenfold]\r\nValue1=200\r\n");
    // The lookup ignores letter case, but the file keeps its own spelling of section and key. The
    // whole file is rewritten with CR LF, including lines the call did not touch.
    QTest::newRow("replaces the value, keeps the key's spelling")
        << true << QByteArray("[quenfold]\nVALUE1=7\nValue2=8\n") << quenfold << value1
        << QStringLiteral("9") << QByteArray("[quenfold]\r\nVALUE1=9\r\nValue2=8\r\n");
    // The new entry goes after the last entry of its section, not after the blank line, so the gap
    // before [Other] survives.
    QTest::newRow("new key joins its section before blank lines")
        << true << QByteArray("[Quenfold]\nValue1=7\n\n[Other]\nx=1\n") << quenfold
        << QStringLiteral("Value2") << QStringLiteral("200")
        << QByteArray("[Quenfold]\r\nValue1=7\r\nValue2=200\r\n\r\n[Other]\r\nx=1\r\n");
    // The last line has no line end here. It must get one before the new section header, or the
    // two would run together as "x=1[Quenfold]".
    QTest::newRow("new section goes last, comments stay")
        << true << QByteArray("; written by hand\n[Other]\nx=1") << quenfold << value1
        << QStringLiteral("200")
        << QByteArray("; written by hand\r\n[Other]\r\nx=1\r\n[Quenfold]\r\nValue1=200\r\n");
    QTest::newRow("null value removes the entry")
        << true << QByteArray("[Quenfold]\nValue1=7\nValue2=8\n") << quenfold << value1 << QString()
        << QByteArray("[Quenfold]\r\nValue2=8\r\n");
    QTest::newRow("null key removes the section")
        << true << QByteArray("[Quenfold]\nValue1=7\n[Other]\nx=1\n") << quenfold << QString()
        << QString() << QByteArray("[Other]\r\nx=1\r\n");
    // The call still counts as a success, but it must not leave an empty file behind.
    QTest::newRow("removing what is missing creates nothing")
        << false << QByteArray() << quenfold << value1 << QString() << QByteArray("<missing>");
}

void tst_PluginWin32Layer::write()
{
    QFETCH(bool, existing);
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    const QString file = path(QStringLiteral("write.ini"));
    // Without this, the file of the previous row would still be there for rows that expect none.
    QFile::remove(file);
    if (existing)
        writeBytes(file, before);
    const std::wstring sectionText = wide(section);
    const std::wstring keyText = wide(key);
    const std::wstring valueText = wide(value);
    // A null QString turns into an empty wide string, so the null test is made on the QString
    // itself. Passing keyText alone would ask for an entry with an empty name instead of removing
    // the section.
    QCOMPARE(
        WritePrivateProfileStringW(sectionText.c_str(), key.isNull() ? nullptr : keyText.c_str(),
            value.isNull() ? nullptr : valueText.c_str(), wide(file).c_str()),
        TRUE);
    QCOMPARE(read(file), after);
}

void tst_PluginWin32Layer::writeIntoMissingDirectoryFails()
{
    const QString file = path(QStringLiteral("no/such/dir/Quenfold.ini"));
    // A write creates the file but not the folders above it.
    QCOMPARE(WritePrivateProfileStringW(L"Quenfold", L"Value1", L"1", wide(file).c_str()), FALSE);
    QVERIFY(!QFile::exists(file));
}

void tst_PluginWin32Layer::pathsWithBackslashes()
{
    // The plugin appends "\Quenfold.ini" to whatever directory the host gives.
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Config")));
    // Outside Windows a backslash is an ordinary character in a file name. Unless the functions
    // translate it, the write would make a file called "Config\Quenfold.ini" beside the Config
    // folder.
    const std::wstring file
        = wide(path(QStringLiteral("Config")) + QStringLiteral("\\Quenfold.ini"));
    QCOMPARE(WritePrivateProfileStringW(L"Quenfold", L"Value1", L"7", file.c_str()), TRUE);
    // Looks with a forward slash and through Qt, so it proves where the file really went. The two
    // calls after it show that checking and reading translate the path in the same way.
    QVERIFY(QFile::exists(path(QStringLiteral("Config/Quenfold.ini"))));
    QCOMPARE(PathFileExistsW(file.c_str()), TRUE);
    QCOMPARE(GetPrivateProfileIntW(L"Quenfold", L"Value1", 200, file.c_str()), 7u);
}

void tst_PluginWin32Layer::directoryCreationMakesOneLevel()
{
    const std::wstring single = wide(path(QStringLiteral("single")));
    const std::wstring nested = wide(path(QStringLiteral("a/b")));
    QCOMPARE(PathFileExistsW(single.c_str()), FALSE);
    QCOMPARE(CreateDirectoryW(single.c_str(), nullptr), TRUE);
    QCOMPARE(PathFileExistsW(single.c_str()), TRUE);
    // A directory that already exists is a failure, so callers must test for it first or accept
    // FALSE.
    QCOMPARE(CreateDirectoryW(single.c_str(), nullptr), FALSE);
    QCOMPARE(CreateDirectoryW(nested.c_str(), nullptr), FALSE);
    // The failed call must not have made the upper level on its way either.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("a"))));
    // An empty path must not be taken for the current directory, which does exist.
    QCOMPARE(PathFileExistsW(L""), FALSE);
}

void tst_PluginWin32Layer::createFileAndCloseHandle()
{
    const std::wstring file = wide(path(QStringLiteral("created.ini")));
    // OPEN_ALWAYS creates the file if it is missing and otherwise opens it as it is.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Failure is reported as INVALID_HANDLE_VALUE, which is not null, so a null check alone would
    // miss it. A good handle must differ from both.
    QVERIFY(handle != INVALID_HANDLE_VALUE);
    QVERIFY(handle != nullptr);
    QCOMPARE(CloseHandle(handle), TRUE);
    // A handle is good for one close. The second must be recognised as stale and answered with
    // FALSE.
    QCOMPARE(CloseHandle(handle), FALSE);
    QCOMPARE(QFileInfo(path(QStringLiteral("created.ini"))).size(), 0);

    // CREATE_NEW insists on making the file, and it exists since the first call. The call after
    // this one fails for another reason: the folder "none" is missing.
    QCOMPARE(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                 nullptr),
        INVALID_HANDLE_VALUE);
    QCOMPARE(CreateFileW(wide(path(QStringLiteral("none/x"))).c_str(), GENERIC_WRITE, 0, nullptr,
                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr),
        INVALID_HANDLE_VALUE);
}

void tst_PluginWin32Layer::messagesReachTheirWindow()
{
    UINT seenMessage = 0;
    WPARAM seenWParam = 0;
    LPARAM seenLParam = 0;
    HWND inner = QuenfoldWin32::createWindowHandle(
        [](UINT, WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam * 2); });
    // The lambda holds references to the locals above, so the window must be destroyed before they
    // go out of scope.
    HWND outer = QuenfoldWin32::createWindowHandle([&](UINT message, WPARAM wParam, LPARAM lParam) {
        seenMessage = message;
        seenWParam = wParam;
        seenLParam = lParam;
        // A handler may send messages of its own.
        return SendMessageW(inner, 0, 21, 0);
    });
    QVERIFY(outer != inner);
    // The outer handler returns what the inner one makes of 21, so 21 * 2 = 42 shows that the
    // nested send worked and its result came back through both. The negative LPARAM shows that the
    // sign survives.
    QCOMPARE(SendMessageW(outer, 2161, 5, -7), LRESULT(42));
    QCOMPARE(seenMessage, 2161u);
    QCOMPARE(seenWParam, WPARAM(5));
    QCOMPARE(seenLParam, LPARAM(-7));

    QuenfoldWin32::destroyWindowHandle(inner);
    // The variable still holds the old handle value. A destroyed or null window answers 0 and runs
    // no handler.
    QCOMPARE(SendMessageW(inner, 0, 21, 0), LRESULT(0));
    QCOMPARE(SendMessageW(nullptr, 0, 21, 0), LRESULT(0));
    QuenfoldWin32::destroyWindowHandle(outer);
}

void tst_PluginWin32Layer::menuStateAndCheckMarks()
{
    HWND window
        = QuenfoldWin32::createWindowHandle([](UINT, WPARAM, LPARAM) { return LRESULT(0); });
    HMENU bar = CreateMenu();
    HMENU submenu = CreateMenu();
    QCOMPARE(AppendMenuW(submenu, MF_STRING, 101, L"&Show"), TRUE);
    QCOMPARE(AppendMenuW(submenu, MF_SEPARATOR, 0, nullptr), TRUE);
    QCOMPARE(AppendMenuW(submenu, MF_STRING, 103, L"&Auto"), TRUE);
    // With MF_POPUP the id argument carries the handle of the submenu, hence the cast.
    QCOMPARE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), L"&Plugin"), TRUE);
    QCOMPARE(GetMenu(window), HMENU(nullptr));
    QCOMPARE(SetMenu(window, bar), TRUE);
    QCOMPARE(GetMenu(window), bar);

    QList<QPair<UINT, bool>> observed;
    // Set before the first change, so the list compared below holds every change made through this
    // bar up to that point.
    QuenfoldWin32::setMenuCheckObserver(bar, [&](UINT id, bool checked) {
        // The state is already the new one when the observer hears of it.
        QCOMPARE(bool(GetMenuState(bar, id, MF_BYCOMMAND) & MF_CHECKED), checked);
        observed.append({ id, checked });
    });

    // By command, submenus are searched.
    QCOMPARE(GetMenuState(bar, 103, MF_BYCOMMAND), MF_UNCHECKED);
    // The return value is the state before the call, so switching the mark on answers MF_UNCHECKED
    // and switching it off answers MF_CHECKED.
    QCOMPARE(CheckMenuItem(bar, 103, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    QCOMPARE(GetMenuState(bar, 103, MF_BYCOMMAND), MF_CHECKED);
    // Positions count from 0 and include the separator: 101 is at 0, the separator at 1 and 103 at
    // 2. The mark set through the bar is seen through the submenu as well.
    QCOMPARE(GetMenuState(submenu, 2, MF_BYPOSITION), MF_CHECKED);
    QCOMPARE(GetMenuState(bar, 101, MF_BYCOMMAND), MF_UNCHECKED);
    QCOMPARE(CheckMenuItem(bar, 103, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    QCOMPARE(GetMenuState(submenu, 1, MF_BYPOSITION), MF_SEPARATOR);
    QCOMPARE(observed, (QList<QPair<UINT, bool>> { { 103u, true }, { 103u, false } }));

    // An entry that does not exist answers all bits set.
    QCOMPARE(GetMenuState(bar, 999, MF_BYCOMMAND), UINT(-1));
    QCOMPARE(CheckMenuItem(bar, 999, MF_BYCOMMAND | MF_CHECKED), DWORD(-1));
    QCOMPARE(GetMenuState(nullptr, 101, MF_BYCOMMAND), UINT(-1));

    QCOMPARE(DestroyMenu(bar), TRUE);
    // Destroying the bar takes its submenus with it, so the submenu must not be destroyed
    // separately, and its old handle answers like an unknown one.
    QCOMPARE(GetMenuState(submenu, 101, MF_BYCOMMAND), UINT(-1));
    QuenfoldWin32::destroyWindowHandle(window);
}

void tst_PluginWin32Layer::loaderCallsDllMain()
{
    // The expected texts below are the whole log since this point, so leftovers from another test
    // would break them.
    qputenv("QUENFOLD_LOADER_EVENTS", "");
    qunsetenv("QUENFOLD_LOADER_REFUSE");
    const std::wstring library = wide(QStringLiteral(QUENFOLD_LOADER_PROBE));

    HMODULE first = LoadLibraryW(library.c_str());
    QVERIFY2(first, QuenfoldWin32::lastLoadError().c_str());
    QCOMPARE(qgetenv("QUENFOLD_LOADER_EVENTS"), QByteArray("attach;"));
    // A second load of the same library only counts.
    HMODULE second = LoadLibraryW(library.c_str());
    QCOMPARE(second, first);
    QCOMPARE(qgetenv("QUENFOLD_LOADER_EVENTS"), QByteArray("attach;"));

    using Answer = int (*)();
    // GetProcAddress returns a generic function pointer. The step through void (*)() keeps
    // compilers from warning about a cast between unrelated function types.
    auto answer = reinterpret_cast<Answer>(
        reinterpret_cast<void (*)()>(GetProcAddress(first, "loaderProbeAnswer")));
    QVERIFY(answer);
    QCOMPARE(answer(), 42);
    QVERIFY(!GetProcAddress(first, "noSuchExport"));

    // Two loads need two frees. The first only lowers the count, so no detach is logged until the
    // second.
    QCOMPARE(FreeLibrary(second), TRUE);
    QCOMPARE(qgetenv("QUENFOLD_LOADER_EVENTS"), QByteArray("attach;"));
    QCOMPARE(FreeLibrary(first), TRUE);
    QCOMPARE(qgetenv("QUENFOLD_LOADER_EVENTS"), QByteArray("attach;detach;"));
    // The count has reached zero, so the handle no longer names a loaded library.
    QCOMPARE(FreeLibrary(first), FALSE);
}

void tst_PluginWin32Layer::loaderUndoesARefusedAttach()
{
    qputenv("QUENFOLD_LOADER_EVENTS", "");
    qputenv("QUENFOLD_LOADER_REFUSE", "1");
    const std::wstring library = wide(QStringLiteral(QUENFOLD_LOADER_PROBE));
    QVERIFY(!LoadLibraryW(library.c_str()));
    // The library hears of the detach although its attach was refused, and the caller gets no
    // handle that it would have to free.
    QCOMPARE(qgetenv("QUENFOLD_LOADER_EVENTS"), QByteArray("attach;detach;"));
    QVERIFY(!QuenfoldWin32::lastLoadError().empty());
    // Keeps the refusal from reaching later loads in this process. A failed check above returns
    // before this line, which is why the test that needs a willing library unsets the variable
    // itself.
    qunsetenv("QUENFOLD_LOADER_REFUSE");
}

void tst_PluginWin32Layer::loaderReportsMissingLibrary()
{
    QVERIFY(!LoadLibraryW(wide(path(QStringLiteral("missing.so"))).c_str()));
    QVERIFY(!QuenfoldWin32::lastLoadError().empty());
}

QTEST_GUILESS_MAIN(tst_PluginWin32Layer)
#include "tst_PluginWin32Layer.moc"
