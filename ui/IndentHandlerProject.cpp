/*
 * Builds the rows under the indenter chooser and decides whether a project's configuration file
 * takes the place of the window's parameters. projectConfigFile alone makes that decision; the
 * line in the window, the load button and each formatting task ask it, so they follow the same
 * rule. The user's choice is stored per indenter, and showProjectConfigLine brings the checkbox
 * back in line with it. createDocumentRows has to run first, since the others work on its widgets.
 */
#include "IndentHandler.h"

#include "ProjectConfig.h"
#include "WindowChoices.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

void IndentHandler::createDocumentRows()
{
    // One row of the main layout under the chooser's, so that the window's
    // own structure stays as it was.
    auto *rows = new QWidget(this);
    rows->setObjectName(QStringLiteral("documentRows"));
    auto *rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->addWidget(rows);
    auto *choices = new QHBoxLayout();
    rowsLayout->addLayout(choices);
    chooseByFileTypeBox = new QCheckBox(tr("Choose the indenter by file type"), rows);
    chooseByFileTypeBox->setObjectName(QStringLiteral("chooseByFileTypeBox"));
    // Set before the signal is connected, so restoring the stored choice neither writes it back
    // nor calls showFileTypeNote.
    chooseByFileTypeBox->setChecked(WindowChoices::chooseByFileType(settingsDirPath));
    connect(chooseByFileTypeBox, &QCheckBox::toggled, this, [this](bool on) {
        WindowChoices::setChooseByFileType(settingsDirPath, on);
        showFileTypeNote();
    });
    choices->addWidget(chooseByFileTypeBox);
    useProjectConfigBox = new QCheckBox(tr("Use the project's configuration file"), rows);
    useProjectConfigBox->setObjectName(QStringLiteral("useProjectConfigBox"));
    // Only a starting value; showProjectConfigLine replaces it with the choice stored for the
    // current indenter.
    useProjectConfigBox->setChecked(true);
    connect(useProjectConfigBox, &QCheckBox::toggled, this, [this](bool on) {
        // The choice is filed under the indenter's file name, and it must be stored before the
        // line is refreshed: showProjectConfigLine reads it back and would otherwise undo the
        // click.
        if (!indenterFileName.isEmpty())
            WindowChoices::setUseProjectConfig(settingsDirPath, indenterFileName, on);
        showProjectConfigLine();
        handleChangedIndenterSettings();
    });
    choices->addWidget(useProjectConfigBox);
    choices->addStretch();

    fileTypeNote = new QLabel(rows);
    fileTypeNote->setObjectName(QStringLiteral("fileTypeNote"));
    fileTypeNote->setWordWrap(true);
    // The note contains file names; as plain text, characters such as "<" in them appear as they
    // are.
    fileTypeNote->setTextFormat(Qt::PlainText);
    fileTypeNote->hide();
    rowsLayout->addWidget(fileTypeNote);

    projectConfigRow = new QWidget(rows);
    auto *projectLayout = new QHBoxLayout(projectConfigRow);
    projectLayout->setContentsMargins(0, 0, 0, 0);
    projectConfigLabel = new QLabel(projectConfigRow);
    projectConfigLabel->setObjectName(QStringLiteral("projectConfigLabel"));
    projectConfigLabel->setWordWrap(true);
    projectConfigLabel->setTextFormat(Qt::PlainText);
    projectLayout->addWidget(projectConfigLabel, 1);
    loadProjectConfigButton = new QToolButton(projectConfigRow);
    loadProjectConfigButton->setObjectName(QStringLiteral("loadProjectConfigButton"));
    loadProjectConfigButton->setText(tr("Load into window"));
    connect(loadProjectConfigButton, &QToolButton::clicked, this,
        &IndentHandler::loadProjectConfigIntoWindow);
    projectLayout->addWidget(loadProjectConfigButton);
    projectConfigRow->hide();
    rowsLayout->addWidget(projectConfigRow);
}

// An empty result means that the window's parameters apply. The definition must name both the
// files to look for and the way to pass one, and the checkbox must be on.
QString IndentHandler::projectConfigFile() const
{
    if (projectConfigFiles.isEmpty() || projectConfigCall.isEmpty() || !useProjectConfigBox
        || !useProjectConfigBox->isChecked())
        return QString();
    // Only a saved document has a folder; an untitled one is a bare name.
    const QFileInfo document(followedDocument);
    if (!document.isAbsolute())
        return QString();
    return ProjectConfig::find(document.absolutePath(), projectConfigFiles);
}

void IndentHandler::showProjectConfigLine()
{
    if (!projectConfigRow)
        return;
    // The box is the current indenter's own, and only for a tool that has such files.
    {
        // Without the blocker, setting the box would act like a click: it would store the choice
        // again, call this method a second time and report changed settings.
        const QSignalBlocker quiet(useProjectConfigBox);
        useProjectConfigBox->setChecked(indenterFileName.isEmpty()
            || WindowChoices::useProjectConfig(settingsDirPath, indenterFileName));
    }
    useProjectConfigBox->setVisible(!projectConfigFiles.isEmpty() && !projectConfigCall.isEmpty());
    // Asked only after the box is set, because projectConfigFile reads the box.
    const QString file = projectConfigFile();
    if (file.isEmpty()) {
        projectConfigRow->hide();
        return;
    }
    projectConfigLabel->setText(
        tr("In force instead of these parameters: the project's configuration file %1")
            .arg(QDir::toNativeSeparators(file)));
    projectConfigRow->show();
}

void IndentHandler::loadProjectConfigIntoWindow()
{
    // Looked up again at the click instead of being taken from the label, so if no file is found
    // by then the window's parameters stay as they are.
    const QString file = projectConfigFile();
    if (!file.isEmpty())
        applyConfigFile(file);
}
