#pragma once

#include "CallScript.h"
#include "ConfigSyntax.h"
#include "FormatTask.h"
#include "ParameterRecords.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class OrderedIniReader;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolBox;
class QToolButton;
class QVBoxLayout;
class VeskErrorMessage;

// The parameter window, and the holder of everything about the selected
// indenter: its definition, its editors and how it is called. The operations
// are spread over one source file per concern (IndentHandler*.cpp).
class IndentHandler : public QWidget {
    Q_OBJECT

public:
    using Hook = void (*)();

    explicit IndentHandler(
        int indenterID, QWidget *hostWindow = nullptr, QWidget *parent = nullptr);
    ~IndentHandler() override;

    void setParametersChangedHook(Hook hook);
    void setWindowClosedHook(Hook hook);

    // Formatting entry point: always returns a text, the user's own when the
    // run did not really succeed (then reported).
    QString runIndenter(QString sourceCode, QString inputFileExtension);
    // The selected indenter's run as a task, all but its text; nullopt after a
    // report when the indenter cannot be called.
    std::optional<FormatTask> formatTask(const QString &inputFileExtension);
    // The outcome's text, after reporting why when the run failed.
    QString reportedOutcome(FormatOutcome outcome);
    // The time limit of a run whose definition sets none (timeoutSeconds), and
    // where it is set (rich text), for the report of a run that hits it.
    static void setDefaultTimeLimit(int seconds, const QString &origin);
    // The editor's name for the document the next runs format (its path, or
    // what stands for an untitled one; empty when the host does not say), for
    // the reports: the indenter sees only a copy in the temporary folder.
    void setDocumentPath(const QString &path) { documentPath = path; }

    // Documents and their indenters (IndentHandlerDocument.cpp). What the host
    // knows of its documents: the remembered indenter of a type key, storing
    // one, and the name of the document in front ("/p/a.py", "new 1.py" for an
    // untitled one in Python; empty when the host does not say).
    struct DocumentHost {
        std::function<QString(const QString &typeKey)> recallIndenter;
        std::function<void(const QString &typeKey, const QString &definitionFileName)>
            rememberIndenter;
        std::function<QString()> documentInFront;
    };
    void setDocumentHost(DocumentHost host);
    // The document the next runs format, by its name as above; a saved one's
    // folder is where its project's configuration file is looked for. With
    // "Choose the indenter by file type" on, the window first switches to the
    // document's indenter, and it says when that indenter lists another type.
    void followDocument(const QString &documentName);
    // While on (the plugin's window), a new window starts on the indenter last
    // shown rather than on the index its creator passes.
    static void startOnLastIndenter(bool on);
    // Every report of the plugin goes through the window's one error dialog, so
    // that its repeat rule sees them all.
    void showReport(const QString &title, const QString &text);
    // While held, the reports of a window's construction wait for the host to show
    // them once its own window is up (takeStartReports: title and text each).
    static void holdStartReports(bool hold);
    QList<QPair<QString, QString>> takeStartReports();

    // Definition (IndentHandlerDefinition.cpp)
    void readIndentIniFile(const QString &iniFilePath);

    // Parameter string and configuration files (IndentHandlerConfig.cpp)
    QString composeParameterString() const;
    bool applyConfigFile(const QString &path);
    void restoreDefaults();
    QString defaultConfigFilePath() const;
    // False when the file could not be written; an old file is then unchanged.
    static bool writeIndenterConfigFile(const QString &filePath, const QString &text);

    // Executable resolution and process calls (IndentHandlerExecutable.cpp,
    // IndentHandlerProcess.cpp)
    bool resolveIndenterExecutable();
    // True for one of the project's own shell wrappers ("quenfold-*" with no
    // launcher file in the indenters folder: the Windows zip leaves the .sh
    // wrappers out, the Node.js launchers stay), which Windows cannot run.
    static bool needsPosixShell(
        const QString &indenterFileName, const QString &directory, bool onWindows);
    // Why an indenter whose program was not found cannot run.
    static QString missingExecutableText(const QString &indenterName,
        const QString &indenterFileName, const QString &directory, bool onWindows);
    // The lines after "No indenter executable", as rich text: names, folders,
    // where the program comes from.
    QString missingExecutableDetails() const;
    static QString escapeHtml(QString text);
    // What the selected indenter's command line is built from, with the
    // parameter string as composeParameterString gives it.
    CommandLineValues commandLineValues() const;

    // Discovery and selection (IndentHandlerSelection.cpp)
    QStringList listIndenterNames() const;

    // Call script (IndentHandlerCallScript.cpp)
    QString selectedIndenterName() const;
    // Where a call script saved as scriptPath keeps its settings; empty for an
    // indenter without a configuration file.
    QString callScriptConfigFilePath(const QString &scriptPath) const;

    // JavaScript indenters (ui/IndentHandlerJavaScript.cpp)
    QVariantMap javaScriptParameters() const;
    // Node.js, where it is found and allowed, runs JavaScript indenters on large texts.
    static void setJavaScriptNodeAllowed(bool allowed);
    static QString javaScriptNodeProgram();
    // A run beside the editor (IndentHandlerRun.cpp): a line at the window's
    // foot with the indenter's name, the seconds elapsed and a cancel button,
    // and short notes that need no click.
    void showRunProgress(const QString &indenterName, qint64 elapsedMs);
    void hideRunProgress();
    // An empty note clears the line.
    void showRunNote(const QString &note);
    // "Format on save" at the window's foot; toggled hears of the user's changes.
    void showFormatOnSave(bool checked, std::function<void(bool)> toggled);
    // Whether the selected indenter is the document's: it lists the document's
    // type, or it was picked for that type.
    bool servesDocument(const QString &documentName) const;
    // What the cancel button does (no signal: the window's signal order is fixed).
    void setRunCancelHandler(std::function<void()> handler)
    {
        runCancelHandler = std::move(handler);
    }

    // Window (ui/IndentHandlerWindow.cpp)
    QString indenterManualUrl() const;
    void createIndenterMenu();
    void setTranslatedTexts();

signals:
    void indenterSettingsChanged();
    void selectedIndenterIndexChanged(int index);

private slots:
    void setIndenter(int indenterID);
    void showIndenterManual();
    void openConfigFileDialog();
    void saveasIndentCfgFileDialog();
    void createIndenterCallShellScript();
    void resetIndenterParameter();
    void handleChangedIndenterSettings();
    void updateDrawing();

protected:
    bool event(QEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    friend class IndentHandlerTestAccess;

    // Helpers of the concern files; each is defined beside its concern.
    void buildParameterEditors();
    // A number or text being typed: reported once the user pauses, so that
    // typing "40" reports 40 and not 4 first. A click or a choice meanwhile
    // reports it with its own change.
    void handleTypedIndenterSetting();
    // A text field's editing ends: what is pending goes now, and a value not
    // yet reported is.
    void handleFinishedIndenterSetting();
    // The editor's changes reach the window; the host sees its keys.
    void connectEditor(const ParameterEditor &editor);
    // The editors' values as the parameter string and the configuration reader take them.
    ParameterString::Values parameterValues() const;
    // The definition's call data, without the parameter string.
    CommandLineValues callData() const;
    // How the parameters are written, with what a loaded file keeps.
    ConfigSyntax::Format configFormat() const;
    // Each editor shows what found says of it, or its default.
    void setFoundValues(const ParameterString::FoundValues &found);
    void filterHostEvents(QWidget *widget) const;
    QStringList listDefinitionFiles(); // the display names found on the way
    void selectFirstIndenter(int indenterID, const QStringList &names);
    QString storedConfigFilePath() const;
    // Every editor's value and enabled state, in the order of the parameters.
    QVariantList editorValues() const;
    void setEditorValues(const QVariantList &values, const QVariantList &onlyWhereNot);
    // Reads the stored configuration into the editors, and keeps what they show then.
    void loadStoredParameters();
    // Writes the stored configuration only when the user changed a value here,
    // and then over what another instance stored meanwhile.
    void storeChangedParameters();
    void reportDefinitionError(const QString &text);
    // The setIndenter switch; with notify false it runs no formatting of its own
    // (it happens inside one).
    void switchIndenter(int indenterID, bool notify);
    void rememberChosenIndenter(int index);
    void loadProjectConfigIntoWindow();
    // The check boxes and lines under the chooser (IndentHandlerProject.cpp).
    void createDocumentRows();
    void showFileTypeNote();
    // The project's configuration file for the followed document and the
    // current indenter, or empty; shown in the line under the chooser.
    QString projectConfigFile() const;
    void showProjectConfigLine();
    // Writes the configuration file configDirectory/configName as a side effect.
    CallScriptValues callScriptValues(const QString &configDirectory, const QString &configName);
    // A failed run's report; a wait cursor set by the caller must not hide it.
    void reportRunProblem(const QString &title, const QString &text);
    // The configuration as the tool itself resolves it, or nullopt after a report.
    // suffix stands for %2 of the normaliser: the file type whose settings are wanted.
    std::optional<QString> normalisedConfigText(const QString &path, const QString &suffix);

    // Held while a load sets many editors: their redraws, and the changes they
    // report (each a formatting run with auto-update on), become one at the end.
    class RedrawHold {
    public:
        explicit RedrawHold(IndentHandler &window);
        ~RedrawHold();
        RedrawHold(const RedrawHold &) = delete;
        RedrawHold &operator=(const RedrawHold &) = delete;

    private:
        IndentHandler &window;
    };

    // The window's widgets.
    QVBoxLayout *mainLayout = nullptr;
    QComboBox *indenterSelectionCombobox = nullptr;
    QToolButton *indenterParameterHelpButton = nullptr;
    QToolBox *toolBox = nullptr;
    QList<CategoryPage> categoryPages;
    // In the definition's order.
    QList<ParameterEditor> parameters;
    QCheckBox *chooseByFileTypeBox = nullptr;
    QCheckBox *useProjectConfigBox = nullptr;
    QLabel *fileTypeNote = nullptr;
    QWidget *projectConfigRow = nullptr;
    QLabel *projectConfigLabel = nullptr;
    QToolButton *loadProjectConfigButton = nullptr;
    QMenu *menuIndenter = nullptr;
    QAction *actionLoad_Indenter_Config_File = nullptr;
    QAction *actionSave_Indenter_Config_File = nullptr;
    QAction *actionCreateShellScript = nullptr;
    QAction *actionResetIndenterParameters = nullptr;
    VeskErrorMessage *errorDialog = nullptr;
    QWidget *hostWindow = nullptr;

    // The run line, made at the first run that needs it.
    void createRunLine();
    QWidget *runLine = nullptr;
    QLabel *runProgressLabel = nullptr;
    QProgressBar *runProgressBar = nullptr;
    QPushButton *runCancelButton = nullptr;
    QLabel *runNoteLabel = nullptr;
    std::function<void()> runCancelHandler;
    QCheckBox *formatOnSaveBox = nullptr;
    std::function<void(bool)> formatOnSaveToggled;

    // Where the plugin's files are, and the definitions found there.
    QString indentersDirPath;
    QString tempDirPath;
    QString settingsDirPath;
    QStringList definitionFileNames;
    // Each definition's fileTypes, beside definitionFileNames.
    QStringList definitionFileTypes;

    // The definition in use: its file and the values of its header.
    QString indenterFileName;
    QString definitionFilePath;
    OrderedIniReader *definitionReader = nullptr;
    QStringList definitionSectionNames;
    QString indenterCallString;
    QString indenterFileSuffix;
    QString parameterOrder;
    QString configFilename;
    QString cfgFileParameterEnding;
    // A line the configuration file must start with, as yapf's "[style]".
    QString cfgFileFirstLine;
    std::optional<ConfigSyntax::Rules> cfgFileRules;
    QString cfgFileNormalizer;
    QString inputFileParameter;
    QString inputFileName;
    QString outputFileParameter;
    QString outputFileName;
    QString useCfgFileParameter;
    QString showHelpParameter;
    // Exit codes of a run that succeeded (successExitCodes of the header; 0 when unset).
    QList<int> successExitCodes { 0 };
    // Where the indenter's program comes from, for a report when it is missing.
    QString installHint;
    // The definition's own time limit (timeoutSeconds); 0: the default.
    int definitionTimeLimitSeconds = 0;
    // The tool's own configuration file names and how one is handed to it (%1).
    QStringList projectConfigFiles;
    QString projectConfigCall;

    // The document the window serves.
    DocumentHost documentHost;
    QString followedDocument;
    QString documentPath;

    // Entries of the loaded file that no parameter takes; written back as they were.
    QStringList keptConfigEntries;
    // Comments behind the loaded file's entries, written behind them again.
    QHash<QString, QString> keptConfigComments;
    // The loaded file's sections after the first (other languages), written back as they were.
    QStringList keptConfigSections;
    // What the editors showed, and the stored file's bytes, at the last loadStoredParameters.
    QVariantList loadedEditorValues;
    QByteArray loadedStoredFile;

    QList<QPair<QString, QString>> startReports;
    Hook parametersChangedHook = nullptr;
    // Made at the first typed change.
    QTimer *typingPause = nullptr;
    // What the editors held at the last report.
    QVariantList reportedEditorValues;
    Hook windowClosedHook = nullptr;
    int redrawHolds = 0;
    bool redrawHeldBack = false;
    bool changeHeldBack = false;
};
