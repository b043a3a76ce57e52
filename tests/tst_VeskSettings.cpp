/*
 * Checks how VeskSettings reads its INI file, which defaults it falls back on, and how a change
 * travels from a widget to a typed signal. A test writes the INI text first and then builds a new
 * settings object, because the file's values are taken in at construction. Changes go in through
 * changeValue, or through a sender object whose property or object name picks the setting.
 * SignalRecorder turns the resulting signals into text that also shows the value's type. Several
 * tables run in parallel by index, so settings keep the same position in all of them.
 */
#include "TestSupport.h"
#include "VeskSettings.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// QtCore's hook for watching every signal emission, also of signals that
// nothing is connected to (the same one QTest's -vs option uses).
struct QSignalSpyCallbackSet {
    using BeginCallback = void (*)(QObject *caller, int signalOrMethodIndex, void **argv);
    using EndCallback = void (*)(QObject *caller, int signalOrMethodIndex);
    // The set is redeclared by hand, so the order and types of these pointers have to match
    // QtCore's own. The positional initialisation in readingEmitsNothing relies on the same order.
    BeginCallback signal_begin_callback;
    BeginCallback slot_begin_callback;
    EndCallback signal_end_callback;
    EndCallback slot_end_callback;
};
// QtCore keeps the pointer rather than a copy, so the set must outlive its registration. Passing
// nullptr takes the hook out again.
void Q_DECL_IMPORT qt_register_signal_spy_callbacks(QSignalSpyCallbackSet *callbackSet);

namespace {

// Global because the hook is a plain function pointer and gets no context argument to carry a
// list.
QStringList emittedSettingsSignals;

// The hook counts signals only, across the class hierarchy.
QString signalSignature(const QMetaObject *meta, int signalIndex)
{
    // Inherited methods come first, as the hook's numbering expects. The && stops before the
    // decrement for anything but a signal. With signalIndex 2, the first two signals take it down
    // to 0 and the third one matches.
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal && signalIndex-- == 0)
            return QString::fromLatin1(meta->method(i).methodSignature());
    }
    return QString();
}

// Passed to QtCore as the signal_begin callback, so it runs before the slots connected to the
// signal.
void recordSettingsSignal(QObject *caller, int signalIndex, void **)
{
    // The hook fires for every QObject in the process, so other senders are dropped here. The
    // comparison is exact: an object of a derived class would not be recorded.
    if (caller->metaObject() == &VeskSettings::staticMetaObject)
        emittedSettingsSignals.append(signalSignature(caller->metaObject(), signalIndex));
}

// "signature=value", with the value's type, as the recorder below lists them.
QString emission(const char *signature, const QVariant &value)
{
    // The stream writes the type along with the value, so an int 2 on tabWidth(int) reads
    // "tabWidth(int)=QVariant(int, 2)". A value of the wrong type therefore fails the comparison
    // even if it looks equal. The temporary QDebug ends with its statement, which completes the
    // text before it is used.
    QString text;
    QDebug(&text).nospace() << value;
    return QString::fromLatin1(signature) + QLatin1Char('=') + text;
}

// Stands for a bound widget of any of the four value types.
class BoundSender : public QObject {
    Q_OBJECT
public:
    // Each signal is tied to the overload of its own value type. Real connections are needed
    // because the handler works out the setting from the object that sent the signal; see
    // directCallDoesNothing.
    BoundSender(VeskSettings &settings, const QString &objectName)
    {
        setObjectName(objectName);
        connect(this, &BoundSender::intChosen, &settings,
            QOverload<int>::of(&VeskSettings::handleValueChangeFromExtern));
        connect(this, &BoundSender::boolChosen, &settings,
            QOverload<bool>::of(&VeskSettings::handleValueChangeFromExtern));
        connect(this, &BoundSender::dateChosen, &settings,
            QOverload<QDate>::of(&VeskSettings::handleValueChangeFromExtern));
        connect(this, &BoundSender::bytesChosen, &settings,
            QOverload<QByteArray>::of(&VeskSettings::handleValueChangeFromExtern));
    }
    // May be called again between emissions: the handler reads the property anew each time, which
    // overloadsOfAllTypes depends on.
    void bindTo(const QString &propertyValue)
    {
        setProperty("connectedSettingName", propertyValue);
    }

signals:
    void intChosen(int value);
    void boolChosen(bool value);
    void dateChosen(QDate value);
    void bytesChosen(QByteArray value);
};

// The signal of each setting, in table order.
const char *const settingSignals[] = {
    "versionInSettingsFile(QString)",
    "windowIsMaximized(bool)",
    "windowPosition(QPoint)",
    "windowSize(QSize)",
    "fileEncoding(QString)",
    "recentlyOpenedListSize(int)",
    "loadLastOpenedFileOnStartup(bool)",
    "lastOpenedFiles(QString)",
    "selectedIndenter(int)",
    "syntaxHighlightningEnabled(bool)",
    "whiteSpaceIsVisible(bool)",
    "indenterParameterTooltipsEnabled(bool)",
    "tabWidth(int)",
    "language(int)",
    "checkForUpdate(bool)",
    "lastUpdateCheck(QDate)",
    "mainWindowState(QByteArray)",
};

// Entry i belongs to entry i of settingSignals, and the value lists in defaultsWithoutFile_data
// and notifyChange_data follow the same order. A new setting goes into all four at one position,
// and the literal count 17 in the tests changes with it.
const char *const settingNames[] = {
    "VersionInSettingsFile",
    "WindowIsMaximized",
    "WindowPosition",
    "WindowSize",
    "FileEncoding",
    "RecentlyOpenedListSize",
    "LoadLastOpenedFileOnStartup",
    "LastOpenedFiles",
    "SelectedIndenter",
    "SyntaxHighlightningEnabled",
    "WhiteSpaceIsVisible",
    "IndenterParameterTooltipsEnabled",
    "TabWidth",
    "Language",
    "CheckForUpdate",
    "LastUpdateCheck",
    "MainWindowState",
};

// All seventeen signals of one settings object, by signature.
class SignalRecorder {
public:
    // Attaches one spy per table entry, so spies[i] belongs to settingSignals[i]. It sees only
    // what is emitted after this point. A signature the class lacks gives index -1 and a spy that
    // records nothing.
    explicit SignalRecorder(VeskSettings &settings)
    {
        for (const char *signature : settingSignals) {
            const QMetaObject *meta = settings.metaObject();
            const QMetaMethod signal = meta->method(meta->indexOfSignal(signature));
            spies.emplace_back(std::make_unique<QSignalSpy>(&settings, signal));
        }
    }
    // "signature=value" for every emission, across all signals.
    QStringList emissions() const
    {
        // The result is ordered by table position, not by time, and the spies are not emptied, so
        // a later call lists the earlier emissions again.
        QStringList result;
        for (size_t i = 0; i < spies.size(); ++i) {
            for (const QList<QVariant> &arguments : *spies[i])
                result.append(emission(settingSignals[i], arguments.value(0)));
        }
        return result;
    }

private:
    // Held by pointer because a QSignalSpy can't be copied or moved when the vector grows.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

} // namespace

// Qt Test runs the private slots in order of declaration: initTestCase once, init before each test
// and each data row, and a slot ending in _data to supply the rows of the test it is named after.
class tst_VeskSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaultsWithoutFile_data();
    void defaultsWithoutFile();
    void selectedIndenterNeverNegative_data();
    void selectedIndenterNeverNegative();
    void fileValuesByKey_data();
    void fileValuesByKey();
    void translationCodes();
    void translationCodesWithoutDirectory();
    void language_data();
    void language();
    void readingEmitsNothing();
    void instanceIsReadOnce();
    void neverWritesTheFile();

    void metaObjectOrder();
    void notifyChange_data();
    void notifyChange();
    void changeValue_data();
    void changeValue();
    void valueHeldBeforeSignal();
    void chooserSequence_data();
    void chooserSequence();
    void senderLookup_data();
    void senderLookup();
    void overloadsOfAllTypes();
    void directCallDoesNothing();

private:
    QString settingsFilePath() const
    {
        // The name has to be the one VeskSettings looks for in its settings directory; with
        // another name the tests would see only defaults.
        return settingsDir->path() + QStringLiteral("/Quenfold.ini");
    }
    void writeSettingsFile(const QByteArray &content) const;
    std::unique_ptr<VeskSettings> freshSettings() const
    {
        // Reads whatever is in the two directories now, so settings and translation files must be
        // written before this call.
        return std::make_unique<VeskSettings>(settingsDir->path(), globalDir.path());
    }

    std::unique_ptr<TestTree> tree;
    // A new directory per test: settings files of one path are cached per process.
    std::unique_ptr<QTemporaryDir> settingsDir;
    // Shared by all tests, unlike settingsDir. Only its translations folder is cleared between
    // them.
    QTemporaryDir globalDir;
};

void tst_VeskSettings::initTestCase()
{
    // The process-wide object reads the tree's settings file on first use.
    tree = std::make_unique<TestTree>();
    // This and the file below have to be in place before anything calls VeskSettings::instance(),
    // since that object reads its file just once.
    QVERIFY(tree->isValid());
    QFile file(tree->settingsDir() + QStringLiteral("/Quenfold.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // instanceIsReadOnce expects this 7, which differs from the default 0 and so proves that the
    // file was read. The text reaches the disk when file is destroyed on return.
    file.write("[Quenfold]\nselectedIndenter=7\n");
}

void tst_VeskSettings::init()
{
    // Replacing the pointer also deletes the previous test's directory and its INI file.
    settingsDir = std::make_unique<QTemporaryDir>();
    QVERIFY(settingsDir->isValid());
    // Translation files left by one test would shift the indexes that language() expects and break
    // the test that needs the folder to be absent.
    QDir(globalDir.path() + QStringLiteral("/translations")).removeRecursively();
}

void tst_VeskSettings::writeSettingsFile(const QByteArray &content) const
{
    // A failing QVERIFY leaves only this helper: the test is marked as failed, but the caller
    // carries on.
    QFile file(settingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

void tst_VeskSettings::defaultsWithoutFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    const QString examplePath = globalDir.path() + QStringLiteral("/indenters/example.cpp");
    // The variants carry the expected type as well as the value, which is why the empty entries
    // are written as QString() and QByteArray().
    const QVariant defaults[] = {
        QString(),
        false,
        QPoint(50, 50),
        QSize(800, 600),
        QStringLiteral("UTF-8"),
        5,
        true,
        examplePath,
        0,
        true,
        false,
        true,
        4,
        -1,
        true,
        QDate(1900, 1, 1),
        QByteArray(),
    };
    for (size_t i = 0; i < std::size(settingNames); ++i)
        QTest::newRow(settingNames[i]) << QString::fromLatin1(settingNames[i]) << defaults[i];
}

void tst_VeskSettings::defaultsWithoutFile()
{
    QFETCH(QString, name);
    QFETCH(QVariant, expected);

    const auto settings = freshSettings();
    QCOMPARE(settings->settingNames().size(), 17);
    const QVariant held = settings->value(name);
    // Compared separately because QVariant equality converts between numeric types: an int 0 would
    // pass for a bool false.
    QCOMPARE(held.metaType(), expected.metaType());
    QCOMPARE(held, expected);
}

void tst_VeskSettings::selectedIndenterNeverNegative_data()
{
    QTest::addColumn<QByteArray>("fileValue");
    QTest::addColumn<int>("expected");
    // Only the lower end is corrected: -3 becomes 0, while 99 is kept although no list of that
    // length exists here. Text that is no number also gives 0.
    QTest::newRow("negative") << QByteArray("-3") << 0;
    QTest::newRow("beyond any list") << QByteArray("99") << 99;
    QTest::newRow("no number") << QByteArray("abc") << 0;
}

void tst_VeskSettings::selectedIndenterNeverNegative()
{
    QFETCH(QByteArray, fileValue);
    QFETCH(int, expected);
    writeSettingsFile("[Quenfold]\nselectedIndenter=" + fileValue + "\n");
    QCOMPARE(freshSettings()->value(QStringLiteral("SelectedIndenter")), QVariant(expected));
}

void tst_VeskSettings::fileValuesByKey_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");

    // The key in the file often differs from the setting's name, as with "version" and
    // VersionInSettingsFile. These rows pin down the keys, so that existing files stay readable.
    QTest::newRow("version") << QByteArray("version=1.2") << QStringLiteral("VersionInSettingsFile")
                             << QVariant(QStringLiteral("1.2"));
    QTest::newRow("maximized") << QByteArray("maximized=true")
                               << QStringLiteral("WindowIsMaximized") << QVariant(true);
    // @Point, and @Size and @ByteArray further down, are the notation QSettings uses in INI files
    // for values that are not plain text.
    QTest::newRow("position") << QByteArray("position=@Point(3 4)")
                              << QStringLiteral("WindowPosition") << QVariant(QPoint(3, 4));
    QTest::newRow("size") << QByteArray("size=@Size(640 480)") << QStringLiteral("WindowSize")
                          << QVariant(QSize(640, 480));
    QTest::newRow("recently opened") << QByteArray("recentlyOpenedListSize=9")
                                     << QStringLiteral("RecentlyOpenedListSize") << QVariant(9);
    QTest::newRow("load last file")
        << QByteArray("loadLastSourceCodeFileOnStartup=false")
        << QStringLiteral("LoadLastOpenedFileOnStartup") << QVariant(false);
    QTest::newRow("last file") << QByteArray("lastSourceCodeFile=/x/y.cpp")
                               << QStringLiteral("LastOpenedFiles")
                               << QVariant(QStringLiteral("/x/y.cpp"));
    QTest::newRow("capital key") << QByteArray("SyntaxHighlightningEnabled=false")
                                 << QStringLiteral("SyntaxHighlightningEnabled") << QVariant(false);
#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN) // INI keys ignore case there
    // The key's case doesn't match, so the line is ignored and the default true remains instead of
    // the file's false.
    QTest::newRow("small key is another key")
        << QByteArray("syntaxHighlightningEnabled=false")
        << QStringLiteral("SyntaxHighlightningEnabled") << QVariant(true);
#endif
    QTest::newRow("tab width") << QByteArray("tabWidth=8") << QStringLiteral("TabWidth")
                               << QVariant(8);
    // A key that is present but unreadable as a number gives 0, not the default 4 used when the
    // key is missing.
    QTest::newRow("tab width no number")
        << QByteArray("tabWidth=wide") << QStringLiteral("TabWidth") << QVariant(0);
    QTest::newRow("update check") << QByteArray("CheckForUpdate=false")
                                  << QStringLiteral("CheckForUpdate") << QVariant(false);
    QTest::newRow("last update check")
        << QByteArray("LastUpdateCheck=2020-05-17") << QStringLiteral("LastUpdateCheck")
        << QVariant(QDate(2020, 5, 17));
    QTest::newRow("window state") << QByteArray("MainWindowState=@ByteArray(abc)")
                                  << QStringLiteral("MainWindowState")
                                  << QVariant(QByteArray("abc"));
}

void tst_VeskSettings::fileValuesByKey()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    writeSettingsFile("[Quenfold]\n" + line + "\n");
    const QVariant held = freshSettings()->value(name);
    QCOMPARE(held.metaType(), expected.metaType());
    QCOMPARE(held, expected);
}

void tst_VeskSettings::translationCodes()
{
    const QString translations = globalDir.path() + QStringLiteral("/translations");
    QVERIFY(QDir().mkpath(translations));
    // The files stay empty, as only their names count here. Two are decoys: other_it.qm has the
    // wrong prefix and quenfold_es.ts the wrong suffix.
    for (const char *name :
        { "quenfold_fr.qm", "quenfold_De.qm", "quenfold_en.qm", "other_it.qm", "quenfold_es.ts" }) {
        QFile file(translations + QLatin1Char('/') + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The leading "en" is there without any file; the codes found on disk follow, sorted by name
    // and with their letter case kept. The second "en" comes from quenfold_en.qm and is not merged
    // with the first.
    QCOMPARE(freshSettings()->availableTranslationCodes(),
        QStringList({ QStringLiteral("en"), QStringLiteral("De"), QStringLiteral("en"),
            QStringLiteral("fr") }));
}

void tst_VeskSettings::translationCodesWithoutDirectory()
{
    // init() has removed the folder, and the built-in "en" is still offered.
    QCOMPARE(freshSettings()->availableTranslationCodes(), QStringList { QStringLiteral("en") });
}

void tst_VeskSettings::language_data()
{
    QTest::addColumn<QByteArray>("fileContent");
    QTest::addColumn<QStringList>("moreFiles");
    QTest::addColumn<int>("expected");
    // The expected number is a position in the list of translation codes. With the two files that
    // language() creates, the list is en, de, ja, so "ja" gives 2. A missing key or an unlisted
    // code gives -1.
    QTest::newRow("no key") << QByteArray() << QStringList() << -1;
    QTest::newRow("en") << QByteArray("[Quenfold]\nlanguage=en\n") << QStringList() << 0;
    QTest::newRow("found file") << QByteArray("[Quenfold]\nlanguage=ja\n") << QStringList() << 2;
    QTest::newRow("no such file") << QByteArray("[Quenfold]\nlanguage=zz\n") << QStringList() << -1;
    // "en" is listed first and again for its own file: the first place counts.
    QTest::newRow("en with a file of its own")
        << QByteArray("[Quenfold]\nlanguage=en\n") << QStringList { u"quenfold_en.qm"_s } << 0;
}

void tst_VeskSettings::language()
{
    QFETCH(QByteArray, fileContent);
    QFETCH(QStringList, moreFiles);
    QFETCH(int, expected);
    const QString translations = globalDir.path() + QStringLiteral("/translations");
    QVERIFY(QDir().mkpath(translations));
    for (const QString &name :
        QStringList { u"quenfold_de.qm"_s, u"quenfold_ja.qm"_s } + moreFiles) {
        QFile file(translations + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The "no key" row writes no file at all, so it covers a missing file too.
    if (!fileContent.isEmpty())
        writeSettingsFile(fileContent);
    QCOMPARE(freshSettings()->value(QStringLiteral("Language")), QVariant(expected));
}

void tst_VeskSettings::readingEmitsNothing()
{
    // The values differ from the defaults, or need correcting as -2 does, so reading them through
    // changeValue would emit signals and be noticed.
    writeSettingsFile("[Quenfold]\nversion=9\nmaximized=true\nselectedIndenter=-2\ntabWidth=3\n"
                      "language=en\nLastUpdateCheck=2001-01-01\n");
    emittedSettingsSignals.clear();
    // The global hook is used because a QSignalSpy can only be attached to an object that already
    // exists, which is too late to see what the constructor emits.
    QSignalSpyCallbackSet callbacks { recordSettingsSignal, nullptr, nullptr, nullptr };
    qt_register_signal_spy_callbacks(&callbacks);
    const auto settings = freshSettings();
    // Unregistered before the comparison: a failing QCOMPARE returns at once and would leave
    // QtCore pointing at a local variable that is gone.
    qt_register_signal_spy_callbacks(nullptr);
    QCOMPARE(emittedSettingsSignals, QStringList());

    // The watch itself works: a change is seen.
    qt_register_signal_spy_callbacks(&callbacks);
    // The file set 3, so 5 is a real change. The list isn't cleared in between, as the comparison
    // above has just shown it to be empty.
    settings->changeValue(QStringLiteral("TabWidth"), 5);
    qt_register_signal_spy_callbacks(nullptr);
    QCOMPARE(emittedSettingsSignals, QStringList { QStringLiteral("tabWidth(int)") });
}

void tst_VeskSettings::instanceIsReadOnce()
{
    VeskSettings *first = VeskSettings::instance();
    QCOMPARE(first->value(QStringLiteral("SelectedIndenter")), QVariant(7));

    QFile file(tree->settingsDir() + QStringLiteral("/Quenfold.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Quenfold]\nselectedIndenter=3\n");
    // Closing flushes the new content to disk, so a second read of the file would find 3 instead
    // of 7.
    file.close();

    QCOMPARE(VeskSettings::instance(), first);
    QCOMPARE(first->value(QStringLiteral("SelectedIndenter")), QVariant(7));
}

void tst_VeskSettings::neverWritesTheFile()
{
    const QByteArray content("[Quenfold]\ntabWidth=2\n");
    writeSettingsFile(content);
    {
        // The inner block destroys the settings object before the file is compared, so a write
        // made on destruction would be caught as well.
        const auto settings = freshSettings();
        QVERIFY(settings->changeValue(QStringLiteral("TabWidth"), 6));
        QVERIFY(settings->changeValue(QStringLiteral("WindowIsMaximized"), true));
    }
    QFile file(settingsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

void tst_VeskSettings::metaObjectOrder()
{
    const QMetaObject &meta = VeskSettings::staticMetaObject;
    QStringList methods;
    // Starting at methodOffset() leaves out what QObject contributes. The list must match exactly,
    // so any further signal, slot or invokable method in the class fails this test until it is
    // added here.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i)
        methods.append(QString::fromLatin1(meta.method(i).methodSignature()));

    QStringList expected;
    for (const char *signature : settingSignals)
        expected.append(QString::fromLatin1(signature));
    expected << QStringLiteral("handleValueChangeFromExtern(int)")
             << QStringLiteral("handleValueChangeFromExtern(bool)")
             << QStringLiteral("handleValueChangeFromExtern(QDate)")
             << QStringLiteral("handleValueChangeFromExtern(QByteArray)");
    QCOMPARE(methods, expected);

    // Relies on moc placing signals ahead of slots, which makes the first 17 own methods the
    // setting signals.
    for (int i = 0; i < 17; ++i) {
        const QMetaMethod signal = meta.method(meta.methodOffset() + i);
        QCOMPARE(signal.methodType(), QMetaMethod::Signal);
        QCOMPARE(signal.parameterNames(), QList<QByteArray> { "value" });
    }
}

void tst_VeskSettings::notifyChange_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // Each value differs from the default of its setting, because changeValue emits nothing for an
    // equal one.
    const QVariant values[] = {
        QStringLiteral("2.0"),
        true,
        QPoint(1, 2),
        QSize(3, 4),
        QStringLiteral("latin1"),
        7,
        false,
        QStringLiteral("/a.cpp"),
        2,
        false,
        true,
        false,
        8,
        0,
        false,
        QDate(2000, 2, 3),
        QByteArray("st"),
    };
    for (size_t i = 0; i < std::size(settingNames); ++i) {
        QTest::newRow(settingNames[i]) << QString::fromLatin1(settingNames[i]) << values[i]
                                       << emission(settingSignals[i], values[i]);
    }
}

void tst_VeskSettings::notifyChange()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);

    const auto settings = freshSettings();
    // Created after the settings object, so it is destroyed first, and before the change, so that
    // it sees the signal.
    SignalRecorder recorder(*settings);
    QVERIFY(settings->changeValue(name, value));
    QCOMPARE(recorder.emissions(), QStringList { expected });

    // notifyChange alone announces the held value once more.
    settings->notifyChange(name);
    // The recorder accumulates, so the first emission is listed again next to the new one. Unlike
    // changeValue, notifyChange emits even though the value is unchanged.
    QCOMPARE(recorder.emissions(), QStringList({ expected, expected }));
    settings->notifyChange(QStringLiteral("NoSuchSetting"));
    QCOMPARE(recorder.emissions().size(), 2);
}

void tst_VeskSettings::changeValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QStringList>("expectedEmissions");

    // The return value tells whether the name is known, not whether anything changed: setting the
    // default 4 again returns true without a signal.
    QTest::newRow("equal value") << QStringLiteral("TabWidth") << QVariant(4) << true
                                 << QStringList();
    QTest::newRow("different value") << QStringLiteral("TabWidth") << QVariant(2) << true
                                     << QStringList { emission("tabWidth(int)", 2) };
    QTest::newRow("unknown name") << QStringLiteral("Nothing") << QVariant(2) << false
                                  << QStringList();
    QTest::newRow("other letter case")
        << QStringLiteral("tabWidth") << QVariant(2) << false << QStringList();
    // Only the handler for outside senders strips the marker; changeValue takes the name
    // literally.
    QTest::newRow("marker is no part of a name")
        << QStringLiteral("DONOTTRANSLATE:TabWidth") << QVariant(2) << false << QStringList();
}

void tst_VeskSettings::changeValue()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(bool, known);
    QFETCH(QStringList, expectedEmissions);

    const auto settings = freshSettings();
    SignalRecorder recorder(*settings);
    QCOMPARE(settings->changeValue(name, value), known);
    QCOMPARE(recorder.emissions(), expectedEmissions);
    if (!known)
        QCOMPARE(settings->value(QStringLiteral("TabWidth")), QVariant(4));
}

void tst_VeskSettings::valueHeldBeforeSignal()
{
    const auto settings = freshSettings();
    BoundSender sender(*settings, QStringLiteral("spinsTabWidth"));
    sender.bindTo(QStringLiteral("DONOTTRANSLATE:TabWidth"));
    QVariant heldDuringSignal;
    // The lambda runs inside the emission, as both objects live in one thread. Had the signal come
    // before the store, it would read the default 4 instead of 6.
    connect(settings.get(), &VeskSettings::tabWidth, this,
        [&] { heldDuringSignal = settings->value(QStringLiteral("TabWidth")); });

    emit sender.intChosen(6);
    QCOMPARE(heldDuringSignal, QVariant(6));
}

void tst_VeskSettings::chooserSequence_data()
{
    QTest::addColumn<int>("held");
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QList<int>>("expected");

    // The columns are the index in the file, the entries chosen in turn, and the signals expected.
    // Choosing the held entry emits nothing, so 2 chosen twice is announced once.
    QTest::newRow("0 then 1 then 2") << 0 << QList<int> { 1, 2 } << QList<int> { 1, 2 };
    QTest::newRow("1 held, 1 chosen") << 1 << QList<int> { 1 } << QList<int> {};
    QTest::newRow("same entry twice") << 0 << QList<int> { 2, 2 } << QList<int> { 2 };
}

void tst_VeskSettings::chooserSequence()
{
    QFETCH(int, held);
    QFETCH(QList<int>, choices);
    QFETCH(QList<int>, expected);

    writeSettingsFile("[Quenfold]\nselectedIndenter=" + QByteArray::number(held) + "\n");
    const auto settings = freshSettings();
    QComboBox chooser;
    chooser.setObjectName(QStringLiteral("indenterSelectionCombobox"));
    chooser.setProperty("connectedSettingName", QStringLiteral("DONOTTRANSLATE:SelectedIndenter"));
    chooser.addItems({ QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    connect(&chooser, &QComboBox::activated, settings.get(),
        QOverload<int>::of(&VeskSettings::handleValueChangeFromExtern));
    QSignalSpy spy(settings.get(), &VeskSettings::selectedIndenter);

    for (int choice : std::as_const(choices)) {
        chooser.setCurrentIndex(choice);
        // setCurrentIndex doesn't emit activated, which Qt reserves for choices made by the user,
        // so the test sends it itself. The chooser is then the sender the handler looks at.
        emit chooser.activated(choice);
    }

    QList<int> emitted;
    for (const QList<QVariant> &arguments : std::as_const(spy))
        emitted.append(arguments.at(0).toInt());
    QCOMPARE(emitted, expected);
}

void tst_VeskSettings::senderLookup_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QVariant>("property");
    QTest::addColumn<QStringList>("expectedEmissions");

    const QStringList tabWidthChanged { emission("tabWidth(int)", 9) };
    // The handler drops the first 15 characters of the property, the length of "DONOTTRANSLATE:".
    // If nothing is left, it uses the object name without its first five characters:
    // "spinsTabWidth" gives TabWidth, but "spinTabWidth" gives "abWidth", which is no setting.
    QTest::newRow("marker and name")
        << QStringLiteral("whatever") << QVariant(QStringLiteral("DONOTTRANSLATE:TabWidth"))
        << tabWidthChanged;
    QTest::newRow("marker only, object name no setting")
        << QStringLiteral("spinTabWidth") << QVariant(QStringLiteral("DONOTTRANSLATE:"))
        << QStringList();
    QTest::newRow("marker only, five-letter prefix")
        << QStringLiteral("spinsTabWidth") << QVariant(QStringLiteral("DONOTTRANSLATE:"))
        << tabWidthChanged;
    QTest::newRow("no property") << QStringLiteral("uiSetTabWidth") << QVariant()
                                 << tabWidthChanged;
    QTest::newRow("no property, object name no setting")
        << QStringLiteral("uiSetNothing") << QVariant() << QStringList();
    // The 15 characters are cut by count and not compared with the marker, so the letters a to o
    // go just the same and TabWidth remains.
    QTest::newRow("no marker still loses 15 characters")
        << QStringLiteral("whatever") << QVariant(QStringLiteral("abcdefghijklmnoTabWidth"))
        << tabWidthChanged;
    // "TabWidth" has only eight characters, so the cut leaves nothing and the object name decides.
    QTest::newRow("short property falls back")
        << QStringLiteral("combsTabWidth") << QVariant(QStringLiteral("TabWidth"))
        << tabWidthChanged;
    QTest::newRow("name in other case")
        << QStringLiteral("whatever") << QVariant(QStringLiteral("DONOTTRANSLATE:tabwidth"))
        << QStringList();
}

void tst_VeskSettings::senderLookup()
{
    QFETCH(QString, objectName);
    QFETCH(QVariant, property);
    QFETCH(QStringList, expectedEmissions);

    const auto settings = freshSettings();
    BoundSender sender(*settings, objectName);
    // Rows with an invalid variant leave the property unset, which is the case of a widget without
    // a binding.
    if (property.isValid())
        sender.setProperty("connectedSettingName", property);
    SignalRecorder recorder(*settings);

    emit sender.intChosen(9);
    QCOMPARE(recorder.emissions(), expectedEmissions);
}

void tst_VeskSettings::overloadsOfAllTypes()
{
    const auto settings = freshSettings();
    SignalRecorder recorder(*settings);
    BoundSender sender(*settings, QStringLiteral("whatever"));

    sender.bindTo(QStringLiteral("DONOTTRANSLATE:WhiteSpaceIsVisible"));
    emit sender.boolChosen(true);
    sender.bindTo(QStringLiteral("DONOTTRANSLATE:LastUpdateCheck"));
    emit sender.dateChosen(QDate(2011, 11, 11));
    sender.bindTo(QStringLiteral("DONOTTRANSLATE:MainWindowState"));
    emit sender.bytesChosen(QByteArray("layout"));
    // The same bytes a second time are no change, so only three emissions are expected from four
    // signals.
    emit sender.bytesChosen(QByteArray("layout"));

    // The recorder sorts by table position; the settings are changed in that same order, so the
    // list also reads in order of time.
    QCOMPARE(recorder.emissions(),
        QStringList({ emission("whiteSpaceIsVisible(bool)", true),
            emission("lastUpdateCheck(QDate)", QDate(2011, 11, 11)),
            emission("mainWindowState(QByteArray)", QByteArray("layout")) }));
}

void tst_VeskSettings::directCallDoesNothing()
{
    const auto settings = freshSettings();
    SignalRecorder recorder(*settings);
    // No signal is being delivered, so there is no sending object to take a setting name from, and
    // both values are dropped.
    settings->handleValueChangeFromExtern(3);
    settings->handleValueChangeFromExtern(true);
    QCOMPARE(recorder.emissions(), QStringList());
    QCOMPARE(settings->value(QStringLiteral("SelectedIndenter")), QVariant(0));
}

// The chooser test creates a QComboBox, which needs the QApplication that this macro sets up when
// Qt Widgets is in use. The .moc include supplies the meta-object code for the Q_OBJECT classes
// defined in this source.
QTEST_MAIN(tst_VeskSettings)
#include "tst_VeskSettings.moc"
