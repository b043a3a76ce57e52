#pragma once

#include "PluginLoader.h"

#include <QHash>
#include <QList>
#include <QMainWindow>

#include <functional>

class EditorView;
class QAction;
class QMenu;
class QSplitter;

struct HostOptions {
    QString pluginsDirectory; // holds plugins/<Name>/<Name>.so
    QString pluginConfigDirectory; // the answer to NPPM_GETPLUGINSCONFIGDIR
    bool modernScintilla = false;
    bool ansi = false; // documents in the ANSI code page, else UTF-8

    // The layout of a Notepad++ installation in applicationDirectory.
    static HostOptions forApplicationDirectory(
        const QString &applicationDirectory, bool modernScintilla);
};

// The questions the host asks. Tests answer them instead of a person; by
// default they are the platform's dialogs.
struct HostPrompts {
    enum class UnsavedChoice { Save, Discard, Cancel };

    std::function<QString(QWidget *parent, const QString &startPath)> openFileName;
    std::function<QString(QWidget *parent, const QString &startPath)> saveFileName;
    // documentName: the file's name, or what stands for an untitled document.
    std::function<UnsavedChoice(QWidget *parent, const QString &documentName)> unsavedChanges;
    std::function<void(QWidget *parent, const QString &title, const QString &text)> warning;

    static HostPrompts platformDefaults();
};

// The stand-in Notepad++: a main and a second editor view, a File menu, and a
// Plugins menu with one submenu per plugin, whose entries call the plugin's
// commands and whose check marks follow CheckMenuItem.
class HostWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HostWindow(const HostOptions &options, QWidget *parent = nullptr);
    ~HostWindow() override;

    // Loads every plugin of options.pluginsDirectory; problems are logged.
    void loadPlugins();
    // Unloads them in reverse order, while the application object still lives.
    void unloadPlugins();
    const QList<LoadedPlugin> &loadedPlugins() const { return plugins; }

    EditorView *mainView() const { return mainEditor; }
    EditorView *secondView() const { return secondEditor; }
    // The view that last had the focus; File menu commands act on it.
    EditorView *currentView() const;
    void setSecondViewShown(bool shown);
    // View > Dark Mode: answered to NPPM_ISDARKMODEENABLED, told to the plugins.
    void setDarkMode(bool on);

    HWND nppHandle() const { return npp; }
    HMENU menuHandle() const { return menuBarHandle; }
    // The first plugin menu entry with this name, as the plugin spelled it.
    QAction *commandAction(const QString &itemName) const;
    QMenu *pluginMenu(const QString &pluginName) const;

    bool openFile(const QString &path, EditorView *view, QString *error = nullptr);
    bool saveFile(EditorView *view, const QString &path, QString *error = nullptr);

    // The File menu's commands on the current view, as a click runs them.
    void openWithDialog();
    bool saveCurrent();
    bool saveCurrentAs();
    // File > Close: the view gets a new empty document, after the plugins were
    // told, as Notepad++ tells them, that its document closes.
    bool closeCurrent();

    HostPrompts prompts = HostPrompts::platformDefaults();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    LRESULT handleHostMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createMenuHandle();
    void createMenus();
    void addPluginMenu(LoadedPlugin &plugin);
    void runCommand(QAction *action, PFUNCPLUGINCMD function);
    void showCheckMark(UINT commandId, bool checked);
    bool save(EditorView *view);
    bool saveAs(EditorView *view);
    // False when the user keeps the view's unsaved changes (Cancel, or a failed save).
    bool mayDropDocument(EditorView *view);
    void notifyPlugins(unsigned int code, quintptr id);
    // Tells of the view's document as closed, before and after NEWDOCUMENT
    // takes its place, and of the new one in front.
    void replaceDocument(EditorView *view, const std::function<void()> &newDocument);
    QString untitledName(EditorView *view) const;
    void updateTitle();

    HostOptions options;
    EditorView *mainEditor = nullptr;
    EditorView *secondEditor = nullptr;
    EditorView *lastFocused = nullptr;
    QSplitter *splitter = nullptr;
    QMenu *pluginsMenu = nullptr;
    QAction *secondViewAction = nullptr;
    QAction *darkModeAction = nullptr;
    bool darkMode = false;
    HWND npp = nullptr;
    HMENU menuBarHandle = nullptr;
    QList<LoadedPlugin> plugins;
    QList<QMenu *> pluginMenus;
    QHash<UINT, QAction *> commandActions;
    UINT nextCommandId = 22000;
};
