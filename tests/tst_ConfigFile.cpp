/*
 * Opens a real IndentHandler window over a fixture definition and checks how its parameter editors
 * become configuration text and how such text sets them again. KindsWindow lays out a directory
 * tree, opens the window on it and gives access to the editors; a test then edits, composes, loads
 * or saves, and compares the bytes on disk or the snapshots of editorStates(). Dialogs are
 * answered through the shared UserPrompts instance, which tests overwrite and cleanup() restores,
 * and changes are counted in hookCalls, which init() zeroes. Closing the window is a tested step
 * too, because the destructor stores the configuration.
 */
#include "TestSupport.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QByteArray kindsDefinition()
{
    QFile file(QStringLiteral(QUENFOLD_TEST_DATA_DIR "/definitions/vesk_kinds.ini"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture vesk_kinds.ini");
    return file.readAll();
}

// A file that cannot be opened gives the same empty array as an empty file. Without the Text flag,
// Windows line ends stay visible as \r\n instead of being folded into \n.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the bytes with no line end translation. A path whose directory does not exist is skipped
// silently, so callers create the directory first.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Every editor and enabling check box of the window, as one comparable text each.
QStringList editorStates(IndentHandlerTestAccess &access)
{
    // Values of disabled editors are listed too, as in "enabled=0 value=4", so two equal lists
    // also mean equal values behind the unticked boxes, not just equal composed text.
    QStringList states;
    for (const ParameterEditor &p : access.booleanParameters())
        states << p.definition.name + u" checked="_s + QString::number(p.checkBox->isChecked());
    for (const ParameterEditor &p : access.numericParameters())
        states << p.definition.name + u" enabled="_s + QString::number(p.enableBox->isChecked())
                + u" value="_s + QString::number(p.spinBox->value());
    for (const ParameterEditor &p : access.stringParameters())
        states << p.definition.name + u" enabled="_s + QString::number(p.enableBox->isChecked())
                + u" text="_s + p.lineEdit->text();
    for (const ParameterEditor &p : access.multipleParameters())
        states << p.definition.name + u" enabled="_s + QString::number(p.enableBox->isChecked())
                + u" index="_s + QString::number(p.comboBox->currentIndex());
    return states;
}

// Sets every editor away from its default, every parameter enabled.
void changeEveryEditor(IndentHandlerTestAccess &access)
{
    // Flips the current state: a second call without a load or reset in between would put these
    // boxes back.
    for (const ParameterEditor &p : access.booleanParameters())
        p.checkBox->setChecked(!p.checkBox->isChecked());
    int value = 7;
    for (const ParameterEditor &p : access.numericParameters()) {
        p.enableBox->setChecked(true);
        p.spinBox->setValue(value++);
    }
    for (const ParameterEditor &p : access.stringParameters()) {
        p.enableBox->setChecked(true);
        // Three pieces with an empty one in the middle. Composing writes them as three entries,
        // the second with nothing behind its equals sign.
        p.lineEdit->setText(u"first||third"_s);
    }
    for (const ParameterEditor &p : access.multipleParameters()) {
        p.enableBox->setChecked(true);
        // Index 0 moves to 1, and other values, including -1 for no choice, move to 0, so the
        // index changes as long as there are two choices.
        p.comboBox->setCurrentIndex(p.comboBox->currentIndex() == 0 ? 1 : 0);
    }
}

int hookCalls = 0;
void countingHook()
{
    ++hookCalls;
}

// A window over the kinds definition, in a tree of its own.
struct KindsWindow {
    // headerKeys end the definition's header, as "cfgFileSyntax=lines\n"; a key
    // of the fixture's header given again replaces its value.
    explicit KindsWindow(const QByteArray &headerKeys = QByteArray())
    {
        QByteArray definition = kindsDefinition();
        // indexOf finds the newline that ends the header's last line, and + 1 steps past it: in
        // "a=1\n\n[s]" it finds 3, and "k=v\n" inserted at 4 gives "a=1\nk=v\n\n[s]". The keys
        // must end in a newline themselves, or the blank line closing the header is lost.
        definition.insert(definition.indexOf("\n\n") + 1, headerKeys);
        tree.addIndenterFile(u"vesk_kinds.ini"_s, definition);
        open();
    }
    void open()
    {
        handler = std::make_unique<IndentHandler>(0);
        access = std::make_unique<IndentHandlerTestAccess>(*handler);
    }
    // The access object goes first because it was built on the handler. Resetting the handler runs
    // its destructor, which writes storedPath() while the tree still exists for a test to look at.
    void close()
    {
        access.reset();
        handler.reset();
    }
    QString storedPath() const { return tree.settingsDir() + u"/qftest_kinds.cfg"_s; }

    // Members are destroyed in reverse order, so the tree goes last. It has to: the handler's
    // destructor writes into the tree's settings directory when a test ends without close().
    TestTree tree;
    std::unique_ptr<IndentHandler> handler;
    std::unique_ptr<IndentHandlerTestAccess> access;
};

} // namespace

class tst_ConfigFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writeReplacesTheFile();
    void writeEncodesLatin1_data();
    void writeEncodesLatin1();
    void writeToUnwritablePlaceIsIgnored();
    void composeReadsTheEditors();
    void firstLineStartsTheFile();
    void missingFileChangesNothing();
    void loadsEveryKind();
    void notMentionedTakesDefaults();
    void loadedNumericsReportNoChange();
    void numericBackToDefaultReportsChange();
    void unreadableFileCountsAsEmpty();
    void roundTripRestoresEveryEditor();
    void restoreDefaults();
    void resetAsksAndRestores_data();
    void resetAsksAndRestores();
    void defaultConfigFilePath();
    void openDialogLoadsTheChosenFile();
    void openDialogCancelled();
    void saveDialogWritesTheParameterString();
    void saveDialogCancelled();
    void saveKeepsTheLinkAndItsTarget();
    void failedSaveKeepsTheOldFile();
    void saveKeepsInlineComments();
    void resetDropsTheFilesOtherEntries();
    void destructorStoresTheConfiguration();
    void destructorStoresNothingWithoutFileName();

private:
    UserPrompts savedPrompts;
};

void tst_ConfigFile::init()
{
    savedPrompts = UserPrompts::instance();
    hookCalls = 0;
}

void tst_ConfigFile::cleanup()
{
    // Some tests install lambdas that capture their locals by reference. Qt Test runs this after a
    // failed test as well, so a later dialog cannot call into a test function that has already
    // returned.
    UserPrompts::instance() = savedPrompts;
}

void tst_ConfigFile::writeReplacesTheFile()
{
    TestTree tree;
    const QString path = tree.tempDir() + u"/indent.cfg"_s;
    // Far longer than the 10 bytes written next, so a write that did not truncate would leave a
    // tail of x.
    writeBytes(path, QByteArray(4000, 'x'));
    IndentHandler::writeIndenterConfigFile(path, u"--a\n--b=2\n"_s);
    QByteArray expected("--a\n--b=2\n");
#ifdef Q_OS_WIN
    expected.replace("\n", "\r\n");
#endif
    QCOMPARE(readBytes(path), expected);
}

void tst_ConfigFile::writeEncodesLatin1_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("latin-1 letters") << u"--name=Jürgen"_s << QByteArray("--name=J\xFCrgen");
    QTest::newRow("outside latin-1") << u"--sign=€ ł"_s << QByteArray("--sign=? ?");
    QTest::newRow("beyond the basic plane") << u"x😀y"_s << QByteArray("x?y");
}

void tst_ConfigFile::writeEncodesLatin1()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    TestTree tree;
    const QString path = tree.tempDir() + u"/latin1.cfg"_s;
    IndentHandler::writeIndenterConfigFile(path, text);
    QCOMPARE(readBytes(path), bytes);
}

void tst_ConfigFile::writeToUnwritablePlaceIsIgnored()
{
    TestTree tree;
    const QString path = tree.tempDir() + u"/missing/dir/x.cfg"_s;
    IndentHandler::writeIndenterConfigFile(path, u"--a\n"_s);
    QVERIFY(!QFileInfo::exists(path));
}

void tst_ConfigFile::composeReadsTheEditors()
{
    // Entries come out by kind: booleans, numerics, strings, multiples. A disabled numeric such as
    // offset has no line, while a boolean has no enabling box and writes the text of its current
    // state.
    KindsWindow w;
    // The defaults of the fixture: the enabled numeric, string and multiples.
    QCOMPARE(w.handler->composeParameterString(),
        u"--tabs\n--no-words\n--no-negative\n--twice\n--only\n--twice\n"
        "--indent=4\n--name=abc\n--style=kr\n--mode=x\n"_s);

    // One edit per kind: the string becomes three entries, with "--name=" for its empty piece,
    // --indent and --style lose their lines, and --tabs turns into --no-tabs. The second multiple,
    // --mode=x, must stay.
    w.access->stringParameters().at(0).lineEdit->setText(u"A||B"_s);
    w.access->numericParameters().at(0).enableBox->setChecked(false);
    w.access->booleanParameters().at(0).checkBox->setChecked(false);
    w.access->multipleParameters().at(0).enableBox->setChecked(false);
    QCOMPARE(w.handler->composeParameterString(),
        u"--no-tabs\n--no-words\n--no-negative\n--twice\n--only\n--twice\n"
        "--name=A\n--name=\n--name=B\n--mode=x\n"_s);
}

void tst_ConfigFile::firstLineStartsTheFile()
{
    KindsWindow w("cfgFileFirstLine=[style]\n");
    const QString composed = w.handler->composeParameterString();
    QVERIFY(composed.startsWith(u"[style]\n--tabs\n"_s));

    // Read back, the line is no parameter's: the editors keep what was written.
    w.access->booleanParameters().at(0).checkBox->setChecked(false);
    const QString path = w.tree.tempDir() + u"/first.cfg"_s;
    IndentHandler::writeIndenterConfigFile(path, w.handler->composeParameterString());
    // The file now holds --no-tabs. Ticking the box again means that the load alone can untick it.
    w.access->booleanParameters().at(0).checkBox->setChecked(true);
    QVERIFY(w.handler->applyConfigFile(path));
    QVERIFY(!w.access->booleanParameters().at(0).checkBox->isChecked());
    // If loading took [style] for an unknown entry and kept it, composing would write it twice, as
    // the first line and again among the entries.
    QCOMPARE(w.handler->composeParameterString().count(u"[style]"_s), 1);

    // A command line has no first line.
    KindsWindow onLine("cfgFileFirstLine=[style]\nconfigFilename=\n");
    QVERIFY(onLine.handler->commandLineValues().configFilename.isEmpty());
    QVERIFY(onLine.handler->composeParameterString().startsWith(u"--tabs\n"_s));
}

void tst_ConfigFile::missingFileChangesNothing()
{
    KindsWindow w;
    changeEveryEditor(*w.access);
    const QStringList before = editorStates(*w.access);
    // The answer is false and the editors stay as they are. A path that exists but cannot be read
    // is handled differently, see unreadableFileCountsAsEmpty().
    QVERIFY(!w.handler->applyConfigFile(w.tree.tempDir() + u"/none.cfg"_s));
    QCOMPARE(editorStates(*w.access), before);
}

void tst_ConfigFile::loadsEveryKind()
{
    KindsWindow w;
    const QString path = w.tree.tempDir() + u"/every.cfg"_s;
    // Other software may write its own letter case and Windows line ends.
    writeBytes(path,
        "--NO-TABS\r\n--Indent=12\r\n--offset=-4\r\n--name=one\r\n--words\r\n"
        "--NAME=two\r\n--style=allman\r\n--MODE=Y\r\n--b\r\n--no-twice\r\n--length=30");
    QVERIFY(w.handler->applyConfigFile(path));

    const auto &b = w.access->booleanParameters();
    QVERIFY(!b.at(0).checkBox->isChecked()); // --no-tabs, though --tabs is inside it
    QVERIFY(b.at(2).checkBox->isChecked()); // --words
    QVERIFY(!b.at(4).checkBox->isChecked()); // --no-twice
    QVERIFY(!b.at(6).checkBox->isChecked());

    const auto &n = w.access->numericParameters();
    QCOMPARE(n.at(0).spinBox->value(), 12);
    QVERIFY(n.at(0).enableBox->isChecked());
    // The default text has no line for offset and length, so they start out disabled. Loading has
    // to tick their boxes besides setting the values, or the next compose would leave them out.
    QCOMPARE(n.at(1).spinBox->value(), -4);
    QVERIFY(n.at(1).enableBox->isChecked());
    // The file ends right after this value.
    QCOMPARE(n.at(2).spinBox->value(), 30);
    QVERIFY(n.at(2).enableBox->isChecked());

    const ParameterEditor s = w.access->stringParameters().at(0);
    // The entries --name=one and --NAME=two belong to the same parameter and are joined with | in
    // file order, the reverse of composing, which splits the text at |.
    QCOMPARE(s.lineEdit->text(), u"one|two"_s);
    QVERIFY(s.enableBox->isChecked());

    const auto &m = w.access->multipleParameters();
    QCOMPARE(m.at(0).comboBox->currentIndex(), 0);
    QVERIFY(m.at(0).enableBox->isChecked());
    QCOMPARE(m.at(1).comboBox->currentIndex(), 1);
    QVERIFY(m.at(1).enableBox->isChecked());
    QCOMPARE(m.at(2).comboBox->currentIndex(), 1);
    QVERIFY(m.at(2).enableBox->isChecked());
}

void tst_ConfigFile::notMentionedTakesDefaults()
{
    KindsWindow w;
    changeEveryEditor(*w.access);
    const QString path = w.tree.tempDir() + u"/unrelated.cfg"_s;
    writeBytes(path, "--unrelated\n");
    QVERIFY(w.handler->applyConfigFile(path));

    const auto &b = w.access->booleanParameters();
    QVERIFY(b.at(0).checkBox->isChecked()); // neither text: ValueDefault 1
    QVERIFY(!b.at(1).checkBox->isChecked()); // empty unchecked text counts as found
    QVERIFY(b.at(5).checkBox->isChecked() == false); // "--only|": the empty text again

    // Even indent is disabled here, although a fresh window has it enabled. A load without
    // matching entries therefore ends in a different state from restoreDefaults(), which ticks
    // that box again.
    for (const ParameterEditor &p : w.access->numericParameters())
        QVERIFY(!p.enableBox->isChecked());
    QCOMPARE(w.access->numericParameters().at(0).spinBox->value(), 4);
    QCOMPARE(w.access->numericParameters().at(1).spinBox->value(), -10); // kept in its range

    const ParameterEditor s = w.access->stringParameters().at(0);
    QCOMPARE(s.lineEdit->text(), u"abc"_s);
    QVERIFY(!s.enableBox->isChecked());

    const auto &m = w.access->multipleParameters();
    QCOMPARE(m.at(0).comboBox->currentIndex(), 2); // the empty choice is always found
    QVERIFY(m.at(0).enableBox->isChecked());
    QCOMPARE(m.at(1).comboBox->currentIndex(), 0);
    QVERIFY(!m.at(1).enableBox->isChecked());
    QCOMPARE(m.at(2).comboBox->currentIndex(), -1);
    QVERIFY(!m.at(2).enableBox->isChecked());
}

void tst_ConfigFile::loadedNumericsReportNoChange()
{
    KindsWindow w;
    w.handler->setParametersChangedHook(countingHook);
    QSignalSpy changes(w.handler.get(), &IndentHandler::indenterSettingsChanged);
    const QString path = w.tree.tempDir() + u"/numbers.cfg"_s;
    // The file names indent, offset and length, so no numeric has to fall back to its default. In
    // numericBackToDefaultReportsChange() one is left out, and that load does report.
    writeBytes(path, "--indent=9\n--offset=5\n--length=6\n--name=x\n--style=kr\n--mode=y\n");
    QVERIFY(w.handler->applyConfigFile(path));
    QCOMPARE(w.access->numericParameters().at(0).spinBox->value(), 9);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(hookCalls, 0);

    // Still connected afterwards: a user's change is reported once, after
    // the typing pause.
    w.access->numericParameters().at(0).spinBox->setValue(10);
    // Runs the event loop until the count is 1 or the timeout ends. A plain comparison would come
    // before the typing pause is over.
    QTRY_COMPARE(changes.count(), 1);
    QCOMPARE(hookCalls, 1);
}

void tst_ConfigFile::numericBackToDefaultReportsChange()
{
    KindsWindow w;
    w.access->numericParameters().at(0).spinBox->setValue(15);
    w.handler->setParametersChangedHook(countingHook);
    QSignalSpy changes(w.handler.get(), &IndentHandler::indenterSettingsChanged);
    const QString path = w.tree.tempDir() + u"/other.cfg"_s;
    // With indent missing, the load takes it from 15 back to its default 4. This fallback reports
    // once, and before applyConfigFile() returns, unlike values read from the file.
    writeBytes(path, "--offset=5\n--length=6\n");
    QVERIFY(w.handler->applyConfigFile(path));
    QCOMPARE(w.access->numericParameters().at(0).spinBox->value(), 4);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(hookCalls, 1);
}

void tst_ConfigFile::unreadableFileCountsAsEmpty()
{
    KindsWindow w;
    changeEveryEditor(*w.access);
    // A file without one matching entry gives the reference state. The unreadable path below has
    // to leave the editors exactly like this.
    const QString unrelated = w.tree.tempDir() + u"/unrelated.cfg"_s;
    writeBytes(unrelated, "--unrelated\n");
    QVERIFY(w.handler->applyConfigFile(unrelated));
    const QStringList fromNothing = editorStates(*w.access);

    changeEveryEditor(*w.access);
    // Something exists at the path, but it cannot be read as a file.
    const QString directory = w.tree.tempDir() + u"/a directory"_s;
    // A directory exists, but QFile cannot open it for reading. The load still answers true,
    // unlike for a missing path.
    QVERIFY(QDir().mkpath(directory));
    QVERIFY(w.handler->applyConfigFile(directory));
    QCOMPARE(editorStates(*w.access), fromNothing);
}

void tst_ConfigFile::roundTripRestoresEveryEditor()
{
    KindsWindow w;
    changeEveryEditor(*w.access);
    // The empty middle part is the one that used to swallow the next entry.
    QCOMPARE(w.access->stringParameters().at(0).lineEdit->text(), u"first||third"_s);
    const QStringList saved = editorStates(*w.access);

    const QString path = w.tree.tempDir() + u"/round.cfg"_s;
    IndentHandler::writeIndenterConfigFile(path, w.handler->composeParameterString());
    w.handler->restoreDefaults();
    // Without this check the last comparison would also hold if neither the reset nor the load did
    // anything.
    QVERIFY(editorStates(*w.access) != saved);
    QVERIFY(w.handler->applyConfigFile(path));
    QCOMPARE(editorStates(*w.access), saved);
}

void tst_ConfigFile::restoreDefaults()
{
    KindsWindow w;
    const QStringList defaults = editorStates(*w.access);
    changeEveryEditor(*w.access);
    QVERIFY(editorStates(*w.access) != defaults);
    w.handler->setParametersChangedHook(countingHook);
    w.handler->restoreDefaults();
    QCOMPARE(editorStates(*w.access), defaults);
    // Every numeric went back to its default, yet the change is reported once:
    // with auto-update on, each report is a formatting run.
    QVERIFY(w.access->numericParameters().size() > 1);
    QCOMPARE(hookCalls, 1);
}

void tst_ConfigFile::resetAsksAndRestores_data()
{
    QTest::addColumn<bool>("answerYes");
    QTest::newRow("Yes") << true;
    QTest::newRow("Abort") << false;
}

void tst_ConfigFile::resetAsksAndRestores()
{
    QFETCH(bool, answerYes);
    KindsWindow w;
    const QStringList defaults = editorStates(*w.access);
    changeEveryEditor(*w.access);
    const QStringList changed = editorStates(*w.access);

    QStringList asked;
    QWidget *askedParent = nullptr;
    UserPrompts::instance().confirmReset
        = [&](QWidget *parent, const QString &title, const QString &text) {
              askedParent = parent;
              asked << title << text;
              return answerYes;
          };
    w.access->resetIndenterParameter();
    QCOMPARE(asked,
        (QStringList { u"Really reset parameters?"_s,
            u"Do you really want to reset the indenter parameters to the "
            "default values?"_s }));
    QCOMPARE(askedParent, w.handler.get());
    QCOMPARE(editorStates(*w.access), answerYes ? defaults : changed);
}

void tst_ConfigFile::defaultConfigFilePath()
{
    KindsWindow w;
    QCOMPARE(w.handler->defaultConfigFilePath(),
        QFileInfo(w.tree.indentersDir() + u"/kinds.cfg"_s).absoluteFilePath());
    QVERIFY(QFileInfo(w.handler->defaultConfigFilePath()).isAbsolute());
}

void tst_ConfigFile::openDialogLoadsTheChosenFile()
{
    KindsWindow w;
    const QString path = w.tree.tempDir() + u"/chosen.cfg"_s;
    writeBytes(path, "--indent=17\n");

    QStringList asked;
    // Starts as the window on purpose. The open dialog is asked for without a parent, and a null
    // start value could not tell that from a callback that did not run.
    QWidget *askedParent = w.handler.get();
    UserPrompts::instance().openFileName = [&](QWidget *parent, const QString &caption,
                                               const QString &startPath, const QString &filter) {
        askedParent = parent;
        asked << caption << startPath << filter;
        return path;
    };
    w.access->openConfigFileDialog();
    QCOMPARE(asked,
        (QStringList { u"Choose indenter config file"_s, w.handler->defaultConfigFilePath(),
            u"All files (*.*)"_s }));
    QCOMPARE(askedParent, nullptr);
    QCOMPARE(w.access->numericParameters().at(0).spinBox->value(), 17);
}

void tst_ConfigFile::openDialogCancelled()
{
    KindsWindow w;
    changeEveryEditor(*w.access);
    const QStringList before = editorStates(*w.access);
    // A cancelled dialog answers with an empty string, which must not be treated as a path to
    // load.
    UserPrompts::instance().openFileName
        = [](QWidget *, const QString &, const QString &, const QString &) { return QString(); };
    w.access->openConfigFileDialog();
    QCOMPARE(editorStates(*w.access), before);
}

void tst_ConfigFile::saveDialogWritesTheParameterString()
{
    KindsWindow w;
    changeEveryEditor(*w.access);
    w.access->stringParameters().at(0).lineEdit->setText(u"Grüße €"_s);
    const QString path = w.tree.tempDir() + u"/saved.cfg"_s;
    writeBytes(path, QByteArray(5000, 'x'));

    QStringList asked;
    QWidget *askedParent = nullptr;
    UserPrompts::instance().saveFileName = [&](QWidget *parent, const QString &caption,
                                               const QString &startPath, const QString &filter) {
        askedParent = parent;
        asked << caption << startPath << filter;
        return path;
    };
    w.access->saveasIndentCfgFileDialog();
    QCOMPARE(asked,
        (QStringList { u"Save indent config file"_s, w.handler->defaultConfigFilePath(),
            u"All files (*.*)"_s }));
    QCOMPARE(askedParent, w.handler.get());
    QByteArray expected = w.handler->composeParameterString().toLatin1();
    // The literal is split because e is a hexadecimal digit: in one piece, \xDFe would be read as
    // one escape.
    QVERIFY(expected.contains("--name=Gr\xFC\xDF"
                              "e ?\n"));
#ifdef Q_OS_WIN
    expected.replace("\n", "\r\n");
#endif
    QCOMPARE(readBytes(path), expected);
}

void tst_ConfigFile::saveDialogCancelled()
{
    KindsWindow w;
    UserPrompts::instance().saveFileName
        = [](QWidget *, const QString &, const QString &, const QString &) { return QString(); };
    w.access->saveasIndentCfgFileDialog();
    QCOMPARE(
        QDir(w.tree.indentersDir()).entryList(QDir::Files), QStringList { u"vesk_kinds.ini"_s });
    QCOMPARE(QDir(w.tree.tempDir()).entryList(QDir::Files), QStringList());
}

namespace {

void answerSaveWith(const QString &path)
{
    UserPrompts::instance().saveFileName
        = [path](QWidget *, const QString &, const QString &, const QString &) { return path; };
}

} // namespace

void tst_ConfigFile::saveKeepsTheLinkAndItsTarget()
{
#ifndef Q_OS_UNIX
    QSKIP("Links are a Unix fixture here.");
#endif
    KindsWindow w;
    const QString target = w.tree.tempDir() + u"/shared/team.cfg"_s;
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    writeBytes(target, "--indent=2\n");
    const QString link = w.tree.tempDir() + u"/my.cfg"_s;
    // The link text is relative and resolved from the link's own directory, so it leads to the
    // target written above.
    QVERIFY(QFile::link(u"shared/team.cfg"_s, link));

    answerSaveWith(link);
    w.access->saveasIndentCfgFileDialog();
    // Renaming a new file over the chosen path would turn the link into a plain file and leave the
    // shared target old. Hence both checks: the link is still a link, and the target has the new
    // text.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(target), w.handler->composeParameterString().toLatin1());
    // No temporary file is left beside the target.
    QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files), QStringList { u"team.cfg"_s });
}

void tst_ConfigFile::failedSaveKeepsTheOldFile()
{
#ifndef Q_OS_UNIX
    QSKIP("The write is made to fail by a file size limit.");
#else
    KindsWindow w;
    const QString path = w.tree.tempDir() + u"/old.cfg"_s;
    const QByteArray old = "--indent=2\n--keep-this-line\n";
    writeBytes(path, old);
    w.access->stringParameters().at(0).lineEdit->setText(QString(4096, u'x'));
    answerSaveWith(path);
    ReportRecorder recorder;
    {
        // Any write past 64 bytes fails, as on a full disk.
        rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored, the write fails with an error instead.
        const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Just the soft limit is lowered. The hard limit stays, so a process without privileges
        // can raise the soft one again afterwards.
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        w.access->saveasIndentCfgFileDialog();
        // Restored before the results are compared: a failing QCOMPARE returns at once and would
        // leave the limit on for later tests and for a log written to a file.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previousHandler);
    }
    QCOMPARE(readBytes(path), old);
    QCOMPARE(recorder.reports().size(), 1);
    QVERIFY2(recorder.reports().at(0).startsWith(u"Configuration file not saved: "_s),
        qPrintable(recorder.reports().at(0)));
    QVERIFY(recorder.reports().at(0).contains(path));
    QCOMPARE(QDir(w.tree.tempDir()).entryList(QDir::Files), QStringList { u"old.cfg"_s });
#endif
}

void tst_ConfigFile::saveKeepsInlineComments()
{
    KindsWindow w("cfgFileSyntax=lines\n");
    const QString path = w.tree.tempDir() + u"/commented.cfg"_s;
    writeBytes(path,
        "# the team's settings\n--indent=12   # as the old code\n--style=allman # agreed\n"
        "--unknown=1 # kept as it is\n");
    // Loading hands the file's comments and unknown entries to the window, and composing later
    // puts them back around the current values.
    QVERIFY(w.handler->applyConfigFile(path));
    w.access->numericParameters().at(0).spinBox->setValue(13);
    answerSaveWith(path);
    w.access->saveasIndentCfgFileDialog();
    const QByteArray saved = readBytes(path);
    // Apart from the first, the searched lines begin with \n, so they must start a line of the
    // file. Where in the file they stand is left open.
    for (const QByteArray &line :
        { QByteArray("# the team's settings\n"), QByteArray("\n--indent=13   # as the old code\n"),
            QByteArray("\n--style=allman # agreed\n"),
            QByteArray("\n--unknown=1 # kept as it is\n") })
        QVERIFY2(saved.contains(line), saved.constData());

    // Read again, the file gives the same values and the same text.
    w.handler->restoreDefaults();
    QVERIFY(w.handler->applyConfigFile(path));
    QCOMPARE(w.access->numericParameters().at(0).spinBox->value(), 13);
    // Loading and composing once more must give identical text, with no comment doubled or moved.
    QCOMPARE(w.handler->composeParameterString().toLatin1(), saved);
}

void tst_ConfigFile::resetDropsTheFilesOtherEntries()
{
    KindsWindow w("cfgFileSyntax=lines\n");
    const QString path = w.tree.tempDir() + u"/other.cfg"_s;
    writeBytes(path, "--indent=12 # mine\n--unknown=1\n");
    QVERIFY(w.handler->applyConfigFile(path));
    // Shows that the load did keep the entry; otherwise its absence after the reset would prove
    // nothing.
    QVERIFY(w.handler->composeParameterString().contains(u"--unknown=1\n"_s));
    w.handler->restoreDefaults();
    const QString composed = w.handler->composeParameterString();
    QVERIFY2(
        !composed.contains(u"unknown"_s) && !composed.contains(u"mine"_s), qPrintable(composed));
}

void tst_ConfigFile::destructorStoresTheConfiguration()
{
    KindsWindow w;
    // Opening a window does not create the file, so what is found later comes from closing it.
    QVERIFY(!QFileInfo::exists(w.storedPath()));
    changeEveryEditor(*w.access);
    const QStringList saved = editorStates(*w.access);
    const QString parameterString = w.handler->composeParameterString();

    w.close();
    QCOMPARE(QString::fromLatin1(readBytes(w.storedPath())), parameterString);

    // The next window over the same tree starts with the stored values.
    w.open();
    QCOMPARE(editorStates(*w.access), saved);
}

void tst_ConfigFile::destructorStoresNothingWithoutFileName()
{
    KindsWindow w;
    // The accessor returns a reference, so this empties the handler's own file name. The
    // destructor then stores nothing, neither under the usual name nor as a bare ".cfg".
    w.access->indenterFileName() = QString();
    w.close();
    QCOMPARE(QDir(w.tree.settingsDir()).entryList({ u"*.cfg"_s }, QDir::Files), QStringList());
}

QTEST_MAIN(tst_ConfigFile)
#include "tst_ConfigFile.moc"
