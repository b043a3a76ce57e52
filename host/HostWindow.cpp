/*
 * Runs the host's main window and plays the part of Notepad++ towards its plugins. Plugin
 * questions arrive as window messages on npp and are answered from the current view and the
 * options; news travels the other way through each plugin's beNotified. A plugin command exists
 * twice, in a Win32 menu the plugin can change and in a Qt menu the user clicks, joined by the
 * command id. Opening and closing a document pass through replaceDocument, and user commands that
 * would drop unsaved text ask mayDropDocument first. Plugins must be loaded after the views exist
 * and unloaded before the handles go.
 */
#include "HostWindow.h"

#include "EditorView.h"
#include "HostLog.h"
#include "ShortcutKeys.h"
#include "Win32Host.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>

#include <algorithm>
#include <string>

HostPrompts HostPrompts::platformDefaults()
{
    HostPrompts prompts;
    // The file dialogs return a null string when cancelled, and the callers take an empty path to
    // mean that.
    prompts.openFileName = [](QWidget *parent, const QString &startPath) {
        return QFileDialog::getOpenFileName(parent, HostWindow::tr("Open File"), startPath);
    };
    prompts.saveFileName = [](QWidget *parent, const QString &startPath) {
        return QFileDialog::getSaveFileName(parent, HostWindow::tr("Save File As"), startPath);
    };
    prompts.unsavedChanges = [](QWidget *parent, const QString &documentName) {
        switch (QMessageBox::question(parent, HostWindow::tr("Save"),
            HostWindow::tr("Save file \"%1\"?").arg(documentName),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
        case QMessageBox::Save:
            return UnsavedChoice::Save;
        case QMessageBox::Discard:
            return UnsavedChoice::Discard;
        default:
            return UnsavedChoice::Cancel;
        }
    };
    prompts.warning = [](QWidget *parent, const QString &title, const QString &text) {
        QMessageBox::warning(parent, title, text);
    };
    return prompts;
}

HostOptions HostOptions::forApplicationDirectory(
    const QString &applicationDirectory, bool modernScintilla)
{
    HostOptions result;
    result.pluginsDirectory = QDir::cleanPath(applicationDirectory + QStringLiteral("/plugins"));
    result.pluginConfigDirectory = result.pluginsDirectory + QStringLiteral("/Config");
    result.modernScintilla = modernScintilla;
    return result;
}

HostWindow::HostWindow(const HostOptions &hostOptions, QWidget *parent)
    : QMainWindow(parent), options(hostOptions)
{
    npp = QuenfoldWin32::createWindowHandle([this](UINT message, WPARAM wParam, LPARAM lParam) {
        return handleHostMessage(message, wParam, lParam);
    });
    createMenuHandle();

    splitter = new QSplitter(Qt::Horizontal, this);
    mainEditor = new EditorView(options.modernScintilla, splitter);
    mainEditor->setObjectName(QStringLiteral("mainView"));
    secondEditor = new EditorView(options.modernScintilla, splitter);
    secondEditor->setObjectName(QStringLiteral("secondView"));
    secondEditor->hide();
    lastFocused = mainEditor;
    for (EditorView *view : { mainEditor, secondEditor }) {
        view->setUtf8(!options.ansi);
        connect(view, &EditorView::focusReceived, this, [this, view] {
            // Focus coming back to the same view, after a dialog for instance, is not a switch and
            // stays silent. lastFocused changes before the notification, so a plugin that asks for
            // the current view while handling it gets the new one.
            const bool switched = lastFocused != view;
            lastFocused = view;
            updateTitle();
            if (switched)
                notifyPlugins(NPPN_BUFFERACTIVATED, view->bufferId());
        });
        connect(view, &QsciScintilla::modificationChanged, this, &HostWindow::updateTitle);
    }
    setCentralWidget(splitter);
    createMenus();
    resize(1000, 700);
    updateTitle();
}

HostWindow::~HostWindow()
{
    // Plugins go first, while npp and the views still exist. unloadPlugins leaves a new empty menu
    // bar behind, which is the one destroyed next.
    unloadPlugins();
    DestroyMenu(menuBarHandle);
    QuenfoldWin32::destroyWindowHandle(npp);
}

// isVisible is also false while the window itself is not shown, so until then the main view is the
// current one whatever lastFocused says.
EditorView *HostWindow::currentView() const
{
    return lastFocused == secondEditor && secondEditor->isVisible() ? secondEditor : mainEditor;
}

// Ticking the action emits toggled, which calls this method again with the same value. The inner
// call finds view and action already set, so the recursion ends there.
void HostWindow::setSecondViewShown(bool shown)
{
    secondEditor->setVisible(shown);
    secondViewAction->setChecked(shown);
    if (!shown && lastFocused == secondEditor)
        lastFocused = mainEditor;
}

// Called from code with a new value, setChecked emits toggled and so runs a nested call that sets
// darkMode and tells the plugins; the outer call then finds darkMode == on and returns, so the
// change is told once. darkMode is set before the loop, so a plugin asking NPPM_ISDARKMODEENABLED
// from its handler gets the new state.
void HostWindow::setDarkMode(bool on)
{
    darkModeAction->setChecked(on);
    if (darkMode == on)
        return;
    darkMode = on;
    NppNotifyHeader header { npp, 0, NPPN_DARKMODECHANGED };
    for (const LoadedPlugin &plugin : plugins)
        plugin.beNotified(reinterpret_cast<SCNotification *>(&header));
}

// Runs at construction and again after each unloading. The observer is set for one menu handle, so
// a new bar needs its own, or check marks would no longer reach the Qt menu.
void HostWindow::createMenuHandle()
{
    menuBarHandle = CreateMenu();
    SetMenu(npp, menuBarHandle);
    QuenfoldWin32::setMenuCheckObserver(
        menuBarHandle, [this](UINT commandId, bool checked) { showCheckMark(commandId, checked); });
}

void HostWindow::createMenus()
{
    QMenu *fileMenu = menuBar()->addMenu(tr("&File"));
    QAction *open = fileMenu->addAction(tr("&Open..."), this, &HostWindow::openWithDialog);
    open->setShortcut(QKeySequence::Open);
    QAction *save = fileMenu->addAction(tr("&Save"), this, &HostWindow::saveCurrent);
    save->setShortcut(QKeySequence::Save);
    QAction *saveAs = fileMenu->addAction(tr("Save &As..."), this, &HostWindow::saveCurrentAs);
    saveAs->setShortcut(QKeySequence(tr("Ctrl+Alt+S")));
    QAction *close = fileMenu->addAction(tr("&Close"), this, &HostWindow::closeCurrent);
    close->setShortcut(QKeySequence::Close);
    fileMenu->addSeparator();
    QAction *quit = fileMenu->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu *viewMenu = menuBar()->addMenu(tr("&View"));
    secondViewAction = viewMenu->addAction(tr("&Second View"));
    secondViewAction->setCheckable(true);
    connect(secondViewAction, &QAction::toggled, this, &HostWindow::setSecondViewShown);
    darkModeAction = viewMenu->addAction(tr("&Dark Mode"));
    darkModeAction->setCheckable(true);
    connect(darkModeAction, &QAction::toggled, this, &HostWindow::setDarkMode);

    pluginsMenu = menuBar()->addMenu(tr("&Plugins"));
    pluginsMenu->setObjectName(QStringLiteral("pluginsMenu"));
}

LRESULT HostWindow::handleHostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // As Notepad++: a buffer too small gets nothing and the answer FALSE.
    const auto answer = [wParam, lParam](const QString &text) -> LRESULT {
        auto *buffer = reinterpret_cast<WCHAR *>(lParam);
        const std::wstring wide = text.toStdWString();
        // wParam is the buffer's size in characters with the terminator: for ".txt" 5 is enough
        // and 4 is refused.
        if (!buffer || wide.size() + 1 > wParam)
            return FALSE;
        std::copy(wide.begin(), wide.end(), buffer);
        buffer[wide.size()] = L'\0';
        return TRUE;
    };
    if (message == NPPM_GETPLUGINSCONFIGDIR)
        return answer(options.pluginConfigDirectory);
    if (message == NPPM_ISDARKMODEENABLED)
        return darkMode ? TRUE : FALSE;
    if (message == NPPM_GETDARKMODECOLORS) {
        // Notepad++'s own dark tone; a record of another size gets nothing.
        auto *colors = reinterpret_cast<NppDarkModeColors *>(lParam);
        if (!colors || wParam != sizeof(NppDarkModeColors))
            return FALSE;
        *colors = NppDarkModeColors { 0x202020, 0x404040, 0x404040, 0x202020, 0x0000B0, 0xE0E0E0,
            0xC0C0C0, 0x808080, 0x00FFFF, 0x646464, 0x9B9B9B, 0x484848 };
        return TRUE;
    }
    if (message == NPPM_GETCURRENTSCINTILLA) {
        if (auto *view = reinterpret_cast<int *>(lParam))
            *view = currentView() == secondEditor ? SUB_VIEW : MAIN_VIEW;
        return TRUE;
    }
    if (message == NPPM_GETCURRENTBUFFERID)
        return static_cast<LRESULT>(currentView()->bufferId());
    if (message == NPPM_GETFULLCURRENTPATH) {
        const QString path = currentView()->filePath();
        // Always the full path, as Notepad++ answers, also for a file named on
        // the command line relative to the current folder.
        return answer(path.isEmpty()
                ? untitledName(currentView())
                : QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    }
    if (message == NPPM_GETCURRENTLANGTYPE) {
        auto *language = reinterpret_cast<int *>(lParam);
        if (!language)
            return FALSE;
        *language = currentView()->language();
        return TRUE;
    }
    if (message == NPPM_GETEXTPART) {
        // The current view's document, dot included.
        const QString suffix = QFileInfo(currentView()->filePath()).suffix();
        // a.tar.gz gives ".gz". Without a suffix the plugin gets an empty string and TRUE,
        // provided there is room for the terminator.
        return answer(suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }
    return 0;
}

void HostWindow::loadPlugins()
{
    const NppData nppData { npp, mainEditor->scintillaHandle(), secondEditor->scintillaHandle() };
    for (const QString &path : PluginLoader::pluginLibraries(options.pluginsDirectory)) {
        LoadedPlugin plugin;
        QString error;
        if (!PluginLoader::load(path, plugin, error)) {
            qCWarning(lcHost).noquote()
                << QStringLiteral("Plugin %1 not loaded: %2").arg(path, error);
            continue;
        }
        // setInfo comes before the other calls because plugins commonly fill their command table
        // in it, and getFuncsArray hands out that table.
        plugin.setInfo(nppData);
        plugin.name = QString::fromWCharArray(plugin.getName());
        plugin.funcItems = plugin.getFuncsArray(&plugin.funcCount);
        plugins.append(plugin);
        addPluginMenu(plugins.last());
    }
}

// Builds the Win32 submenu and the Qt submenu side by side. The ids are written into the item
// array the plugin handed out, so the plugin can name its entries in CheckMenuItem. If the first
// plugin has a command, a separator and a command, they get 22000 and 22001; the separator takes
// no number.
void HostWindow::addPluginMenu(LoadedPlugin &plugin)
{
    HMENU submenuHandle = CreateMenu();
    const std::wstring name = plugin.name.toStdWString();
    AppendMenuW(menuBarHandle, MF_POPUP, reinterpret_cast<UINT_PTR>(submenuHandle), name.c_str());

    QMenu *menu = pluginsMenu->addMenu(plugin.name);
    menu->setObjectName(plugin.name);
    pluginMenus.append(menu);
    for (int i = 0; i < plugin.funcCount && plugin.funcItems; ++i) {
        FuncItem &item = plugin.funcItems[i];
        // Notepad++ draws an entry without a function as a separator.
        if (!item._pFunc) {
            AppendMenuW(submenuHandle, MF_SEPARATOR, 0, nullptr);
            menu->addSeparator();
            continue;
        }
        item._cmdID = static_cast<int>(nextCommandId++);
        const UINT commandId = static_cast<UINT>(item._cmdID);
        AppendMenuW(submenuHandle, MF_STRING, commandId, item._itemName);

        QAction *action = menu->addAction(QString::fromWCharArray(item._itemName));
        action->setData(commandId);
        action->setShortcut(keySequenceFor(item._pShKey));
        // The entry must be registered before the CheckMenuItem call below: the menu's observer
        // runs showCheckMark, which looks the id up here and does nothing for an unknown one, so
        // the initial check mark would be missing.
        commandActions.insert(commandId, action);
        const PFUNCPLUGINCMD function = item._pFunc;
        connect(action, &QAction::triggered, this,
            [this, action, function] { runCommand(action, function); });
        if (item._init2Check)
            CheckMenuItem(menuBarHandle, commandId, MF_BYCOMMAND | MF_CHECKED);
    }
}

void HostWindow::runCommand(QAction *action, PFUNCPLUGINCMD function)
{
    // A checkable action toggles itself on a click; the check mark is the
    // plugin's to set, so the menu's state is put back first.
    const UINT state = GetMenuState(menuBarHandle, action->data().toUInt(), MF_BYCOMMAND);
    // GetMenuState answers -1 for an unknown id. All bits of that value are set, MF_CHECKED too,
    // so it has to be ruled out first.
    action->setChecked(state != static_cast<UINT>(-1) && (state & MF_CHECKED));
    function();
}

void HostWindow::showCheckMark(UINT commandId, bool checked)
{
    QAction *action = commandActions.value(commandId);
    if (!action)
        return;
    // Only a checkable action can show a mark, so this comes before setChecked. The action stays
    // checkable when the mark is removed. setChecked does not emit triggered, so it does not run
    // the plugin's command.
    if (checked)
        action->setCheckable(true);
    action->setChecked(checked);
}

void HostWindow::unloadPlugins()
{
    while (!plugins.isEmpty()) {
        LoadedPlugin plugin = plugins.takeLast();
        PluginLoader::unload(plugin);
    }
    // Deleting a menu deletes its actions, so commandActions has to be emptied as well.
    // nextCommandId runs on, so plugins loaded later get ids not used before.
    for (QMenu *menu : std::as_const(pluginMenus))
        delete menu;
    pluginMenus.clear();
    commandActions.clear();
    // The plugins' entries go with them.
    DestroyMenu(menuBarHandle);
    createMenuHandle();
}

QAction *HostWindow::commandAction(const QString &itemName) const
{
    for (QMenu *menu : pluginMenus) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->text() == itemName)
                return action;
        }
    }
    return nullptr;
}

QMenu *HostWindow::pluginMenu(const QString &pluginName) const
{
    for (QMenu *menu : pluginMenus) {
        if (menu->title() == pluginName)
            return menu;
    }
    return nullptr;
}

// A file that cannot be opened leaves the view and its document as they were, and the plugins hear
// nothing. Once it is open, the plugins are told of a close whether or not the read completes.
bool HostWindow::openFile(const QString &path, EditorView *view, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool complete = false;
    replaceDocument(view, [&] { complete = view->load(file); });
    // A document read only in part must never be saved over the file it came from.
    view->setFilePath(complete ? path : QString());
    updateTitle();
    if (!complete && error)
        *error = file.errorString();
    return complete;
}

// The notification comes first because bytesView is valid only until the document changes: taken
// earlier, it could point at text a plugin has since replaced.
bool HostWindow::saveFile(EditorView *view, const QString &path, QString *error)
{
    // As Notepad++: a plugin may change the document before it is written.
    notifyPlugins(NPPN_FILEBEFORESAVE, view->bufferId());
    QFile file(path);
    // Written from the editor's own buffer, without a copy of the document.
    const QByteArray bytes = view->bytesView();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    file.close();
    // The view takes the new path only after a complete write; a failed Save As stays with the old
    // file name.
    if (view->filePath() != path)
        view->setFilePath(path);
    view->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
    // Needed besides the modificationChanged connection: saving an unmodified document under a new
    // name emits no such signal, but the title changes.
    updateTitle();
    return true;
}

void HostWindow::openWithDialog()
{
    EditorView *view = currentView();
    const QString path = prompts.openFileName(this, view->filePath());
    // The view holds one document: the one it holds now must not be lost to the new one.
    if (path.isEmpty() || !mayDropDocument(view))
        return;
    QString error;
    if (!openFile(path, view, &error))
        prompts.warning(this, tr("Open File"), tr("Cannot open %1: %2").arg(path, error));
}

void HostWindow::notifyPlugins(unsigned int code, quintptr id)
{
    // Plugins expect an SCNotification, but only its leading header is filled and passed: sender,
    // id and code. It lives on the stack, so it is valid only during the call.
    NppNotifyHeader header { npp, static_cast<UINT_PTR>(id), code };
    for (const LoadedPlugin &plugin : std::as_const(plugins))
        plugin.beNotified(reinterpret_cast<SCNotification *>(&header));
}

// If document 7 gives way to 8, plugins get NPPN_FILEBEFORECLOSE with 7 while its text can still
// be read, NPPN_FILECLOSED with 7 and, if the view is the current one, NPPN_BUFFERACTIVATED with
// 8. The old id is kept up front because the view's own id changes with the document.
void HostWindow::replaceDocument(EditorView *view, const std::function<void()> &newDocument)
{
    const quintptr closing = view->bufferId();
    notifyPlugins(NPPN_FILEBEFORECLOSE, closing);
    newDocument();
    notifyPlugins(NPPN_FILECLOSED, closing);
    if (view == currentView())
        notifyPlugins(NPPN_BUFFERACTIVATED, view->bufferId());
}

bool HostWindow::closeCurrent()
{
    EditorView *view = currentView();
    if (!mayDropDocument(view))
        return false;
    replaceDocument(view, [view] {
        view->setBytes(QByteArray());
        view->setFilePath(QString());
    });
    updateTitle();
    return true;
}

bool HostWindow::saveCurrent()
{
    return save(currentView());
}

bool HostWindow::saveCurrentAs()
{
    return saveAs(currentView());
}

bool HostWindow::save(EditorView *view)
{
    if (view->filePath().isEmpty())
        return saveAs(view);
    QString error;
    if (saveFile(view, view->filePath(), &error))
        return true;
    prompts.warning(this, tr("Save File"), tr("Cannot save %1: %2").arg(view->filePath(), error));
    return false;
}

bool HostWindow::saveAs(EditorView *view)
{
    const QString path = prompts.saveFileName(this, view->filePath());
    if (path.isEmpty())
        return false;
    QString error;
    if (saveFile(view, path, &error))
        return true;
    prompts.warning(this, tr("Save File"), tr("Cannot save %1: %2").arg(path, error));
    return false;
}

QString HostWindow::untitledName(EditorView *view) const
{
    return view == secondEditor ? tr("untitled (second view)") : tr("untitled");
}

bool HostWindow::mayDropDocument(EditorView *view)
{
    if (!view->isModified())
        return true;
    const QString name
        = view->filePath().isEmpty() ? untitledName(view) : QFileInfo(view->filePath()).fileName();
    switch (prompts.unsavedChanges(this, name)) {
    case HostPrompts::UnsavedChoice::Save:
        // Saving can fail or be cancelled in the file dialog, and then the document must not be
        // dropped, so save's own result decides.
        return save(view);
    case HostPrompts::UnsavedChoice::Discard:
        return true;
    case HostPrompts::UnsavedChoice::Cancel:
        break;
    }
    return false;
}

void HostWindow::updateTitle()
{
    const QString path = currentView()->filePath();
    const QString title = path.isEmpty() ? QStringLiteral("quenfold-host")
                                         : tr("%1 - quenfold-host").arg(QFileInfo(path).fileName());
    // A modified a.c shows as "*a.c - quenfold-host", a modified untitled document as
    // "*quenfold-host".
    setWindowTitle(currentView()->isModified() ? QLatin1Char('*') + title : title);
}

// Asks for the main view, then for the second one even while it is hidden, since it may still hold
// changes. A Cancel at the second question keeps the window open, but a save made at the first
// stays done.
void HostWindow::closeEvent(QCloseEvent *event)
{
    for (EditorView *view : { mainEditor, secondEditor }) {
        if (!mayDropDocument(view)) {
            event->ignore();
            return;
        }
    }
    event->accept();
    emit closed();
}
