/*
 * Builds the indenter window, with its chooser, action buttons, menu and tool box of parameter
 * pages, and answers its window events. The constructor works in a fixed order: actions, widgets,
 * paths and error dialog, then the first indenter, and last the texts. A pick in the chooser does
 * not switch the indenter directly: it goes to VeskSettings, whose selectedIndenter signal calls
 * setIndenter(). The event handlers depend on event(), which clears the accepted flag before they
 * run.
 */
#include "IndentHandler.h"

#include "AppPaths.h"
#include "OrderedIniReader.h"
#include "UserPrompts.h"
#include "VeskErrorMessage.h"
#include "VeskSettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

IndentHandler::IndentHandler(int indenterID, QWidget *hostWindow, QWidget *parent) : QWidget(parent)
{
    // Checked in debug builds only; otherwise selectFirstIndenter() turns a negative index into 0.
    Q_ASSERT_X(indenterID >= 0, "IndentHandler", "the selected indenterID is < 0");

    setObjectName(QStringLiteral("indentHandler"));
    this->hostWindow = hostWindow;

    // Must come first: the connections below and the button loop further down use these actions.
    createIndenterMenu();
    connect(actionLoad_Indenter_Config_File, &QAction::triggered, this,
        &IndentHandler::openConfigFileDialog);
    connect(actionSave_Indenter_Config_File, &QAction::triggered, this,
        &IndentHandler::saveasIndentCfgFileDialog);
    connect(actionCreateShellScript, &QAction::triggered, this,
        &IndentHandler::createIndenterCallShellScript);
    connect(actionResetIndenterParameters, &QAction::triggered, this,
        &IndentHandler::resetIndenterParameter);
    // The shortcuts the menu shows work while the window has the focus, too.
    addActions(menuIndenter->actions());

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(2, 2, 2, 2);

    auto *chooserLayout = new QHBoxLayout();
    mainLayout->addLayout(chooserLayout);

    indenterSelectionCombobox = new QComboBox(this);
    indenterSelectionCombobox->setObjectName(QStringLiteral("indenterSelectionCombobox"));
    indenterSelectionCombobox->setProperty(
        "connectedSettingName", QStringLiteral("DONOTTRANSLATE:SelectedIndenter"));
    // The width follows the minimum length set below, not the longest name, so a long indenter
    // name does not widen the window.
    indenterSelectionCombobox->setSizeAdjustPolicy(
        QComboBox::AdjustToMinimumContentsLengthWithIcon);
    indenterSelectionCombobox->setMinimumContentsLength(20);
    // Before the settings' own connection: the pick is remembered for the
    // document in front before the switch it starts formats that document.
    connect(indenterSelectionCombobox, &QComboBox::activated, this,
        &IndentHandler::rememberChosenIndenter);
    VeskSettings *settings = VeskSettings::instance();
    // activated comes from the user's picks, not from setCurrentIndex(), so showing an entry from
    // code does not write the setting.
    connect(indenterSelectionCombobox, &QComboBox::activated, settings,
        QOverload<int>::of(&VeskSettings::handleValueChangeFromExtern));
    // Any change of the setting takes this way, whether or not it began in the chooser.
    connect(settings, &VeskSettings::selectedIndenter, this, &IndentHandler::setIndenter);
    chooserLayout->addWidget(indenterSelectionCombobox);

    indenterParameterHelpButton = new QToolButton(this);
    indenterParameterHelpButton->setObjectName(QStringLiteral("indenterParameterHelpButton"));
    indenterParameterHelpButton->setIcon(QIcon(QStringLiteral(":/mainWindow/help.png")));
    chooserLayout->addWidget(indenterParameterHelpButton);
    connect(indenterParameterHelpButton, &QToolButton::clicked, this,
        &IndentHandler::showIndenterManual);
    // The configuration file's actions in sight, not only behind a right click.
    for (QAction *action : { actionLoad_Indenter_Config_File, actionSave_Indenter_Config_File,
             actionResetIndenterParameters, actionCreateShellScript }) {
        auto *button = new QToolButton(this);
        // Derived from the action, for example "actionCreateShellScriptButton", so each button has
        // a name of its own.
        button->setObjectName(action->objectName() + QStringLiteral("Button"));
        // The button follows its action's icon, text and tips, so the texts set at the end of the
        // constructor reach it too.
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        chooserLayout->addWidget(button);
    }

    settingsDirPath = AppPaths::settingsDirectory();
    createDocumentRows();

    toolBox = new QToolBox(this);
    toolBox->setObjectName(QStringLiteral("toolBox"));
    // While the window is not yet visible updateDrawing() returns at once, so pages added during
    // construction cause no redraw. switchIndenter() cuts this connection while it replaces the
    // pages.
    connect(toolBox, &QToolBox::currentChanged, this, &IndentHandler::updateDrawing);
    mainLayout->addWidget(toolBox);

    indenterCallString = QString();
    indenterFileSuffix = QString();
    // Needed before the definition files are listed, since the listing searches this directory.
    indentersDirPath = AppPaths::indentersDirectory();
    tempDirPath = AppPaths::tempDirectory();
    settingsDirPath = AppPaths::settingsDirectory();
    // Also needed before the listing, which reports through this dialog when it finds no usable
    // definition file and reports are not being held.
    errorDialog = new VeskErrorMessage(hostWindow ? hostWindow : this);

    // The listing is an argument and so runs first: it fills definitionFileNames, which
    // selectFirstIndenter() then reads. If it finds none, the chooser stays empty and no indenter
    // is loaded.
    selectFirstIndenter(indenterID, listDefinitionFiles());

    // Writes to the chooser, the help button and the actions, so it has to follow their creation.
    setTranslatedTexts();
}

void IndentHandler::createIndenterMenu()
{
    // A second call would replace the actions that connections and buttons already refer to.
    if (menuIndenter)
        return;

    // The window is the parent and so owns the actions. They have no text until
    // setTranslatedTexts() gives them one.
    const auto makeAction = [this](const QString &objectName, const QString &icon) {
        auto *action = new QAction(this);
        action->setObjectName(objectName);
        action->setIcon(QIcon(icon));
        return action;
    };
    actionLoad_Indenter_Config_File = makeAction(QStringLiteral("actionLoad_Indenter_Config_File"),
        QStringLiteral(":/mainWindow/load_indent_cfg.png"));
    actionSave_Indenter_Config_File = makeAction(QStringLiteral("actionSave_Indenter_Config_File"),
        QStringLiteral(":/mainWindow/save_indent_cfg.png"));
    actionCreateShellScript = makeAction(
        QStringLiteral("actionCreateShellScript"), QStringLiteral(":/mainWindow/shell.png"));
    actionResetIndenterParameters = makeAction(QStringLiteral("actionResetIndenterParameters"),
        QStringLiteral(":/mainWindow/view-refresh.png"));

    menuIndenter = new QMenu(this);
    menuIndenter->setObjectName(QStringLiteral("menuIndenter"));
    menuIndenter->addAction(actionLoad_Indenter_Config_File);
    menuIndenter->addAction(actionSave_Indenter_Config_File);
    menuIndenter->addAction(actionCreateShellScript);
    menuIndenter->addAction(actionResetIndenterParameters);
}

// Sets texts and shortcuts and creates nothing, so it can be called again to replace them.
void IndentHandler::setTranslatedTexts()
{
    indenterSelectionCombobox->setToolTip(tr(
        "<html><head><meta name=\"qrichtext\" content=\"1\" /></head><body style=\" white-space: "
        "pre-wrap; font-family:MS Shell Dlg; font-size:8.25pt; font-weight:400; font-style:normal; "
        "text-decoration:none;\"><p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; "
        "margin-right:0px; -qt-block-indent:0; text-indent:0px;\">Shows the currently chosen "
        "indenters name and lets you choose other available indenters</p></body></html>"));
    indenterParameterHelpButton->setToolTip(
        tr("Brings you to the online manual of the currently selected indenter, where you can get "
           "further help on the possible parameters."));

    actionLoad_Indenter_Config_File->setText(tr("Load Indenter Config File"));
    actionLoad_Indenter_Config_File->setStatusTip(
        tr("Opens a file dialog to load the original config file of the indenter."));
    // The key itself goes through tr(), so a translation can choose another one.
    actionLoad_Indenter_Config_File->setShortcut(QKeySequence(tr("Alt+O")));

    actionSave_Indenter_Config_File->setText(tr("Save Indenter Config File"));
    actionSave_Indenter_Config_File->setStatusTip(
        tr("Opens a dialog to save the current indenter configuration to a file."));
    actionSave_Indenter_Config_File->setShortcut(QKeySequence(tr("Alt+S")));

    // Used as status tip and as tool tip. The load and save actions set no tool tip, and Qt shows
    // their text instead.
    const QString shellScriptTip
        = tr("Create a shell script that calls the current selected indenter for formatting an as "
             "parameter given file with the current indent settings");
    actionCreateShellScript->setText(tr("Create Indenter Call Shell Script"));
    actionCreateShellScript->setStatusTip(shellScriptTip);
    actionCreateShellScript->setToolTip(shellScriptTip);

    const QString resetTip = tr("Resets all indenter parameters to the default values.");
    actionResetIndenterParameters->setText(tr("Reset indenter parameters"));
    actionResetIndenterParameters->setStatusTip(resetTip);
    actionResetIndenterParameters->setToolTip(resetTip);
}

QString IndentHandler::indenterManualUrl() const
{
    // There is no reader when no definition was loaded, and for a moment while switchIndenter()
    // replaces it.
    if (!definitionReader)
        return QString();
    // A definition without this entry gives an empty address as well, which the caller treats as
    // having no manual.
    return definitionReader->value(QStringLiteral("header/manual"), QString()).toString();
}

void IndentHandler::showIndenterManual()
{
    const QString address = indenterManualUrl();
    // No manual is an ordinary case and passes without a message.
    if (address.isEmpty())
        return;

    // The address comes from a definition file; a local scheme would have the
    // desktop open, or even run, a local file.
    const QUrl url(address);
    // QUrl gives the scheme in lower case, so "HTTPS" passes the comparison. An address written
    // without a scheme has no host for QUrl either and is refused below.
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // The address is text from a file and is escaped, so that markup in it is shown and not
        // interpreted.
        errorDialog->showMessage(tr("Indenter manual not opened"),
            tr("The manual address \"%1\" of the current indenter is no http or https address, "
               "so it was not opened.")
                .arg(escapeHtml(address)));
        return;
    }
    if (!UserPrompts::instance().openUrl(address))
        errorDialog->showMessage(tr("Indenter manual not opened"),
            tr("The manual of the current indenter, %1, could not be opened: no web browser "
               "or other program for web addresses was found. Open the address by hand.")
                .arg(escapeHtml(address)));
}

bool IndentHandler::event(QEvent *e)
{
    // These two end here, before the base class sees them.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) {
        e->accept();
        return true;
    }
    // Events arrive marked as accepted. Clearing the mark lets an event nobody handles go on to
    // the parent, and obliges a handler that does handle one to accept it.
    e->ignore();
    return QWidget::event(e);
}

void IndentHandler::wheelEvent(QWheelEvent *e)
{
    QWidget::wheelEvent(e);
    // Goes through updateDrawing(), so a redraw hold also covers scrolling.
    updateDrawing();
}

void IndentHandler::closeEvent(QCloseEvent *e)
{
    if (windowClosedHook)
        windowClosedHook();
    // Needed because event() cleared the mark: a close event left ignored would keep the window
    // open.
    e->accept();
}

void IndentHandler::contextMenuEvent(QContextMenuEvent *e)
{
    // Blocks until the menu closes; a chosen action runs before this returns.
    menuIndenter->exec(e->globalPos());
    // Handled here; an outer widget must not show a menu of its own as well.
    e->accept();
}
