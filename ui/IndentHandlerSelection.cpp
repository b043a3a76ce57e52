#include "IndentHandler.h"

#include "DefinitionNames.h"
#include "OrderedIniReader.h"
#include "VeskErrorMessage.h"
#include "VeskSettings.h"
#include "WindowChoices.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTimer>
#include <QToolBox>

#include <utility>

namespace {

bool startReportsHeld = false;
bool startOnLast = false;

int clampedIndex(int index, qsizetype count)
{
    if (index < 0)
        return 0;
    if (index >= count)
        return int(count) - 1;
    return index;
}

} // namespace

QStringList IndentHandler::listDefinitionFiles()
{
    const QDir indentersDir(indentersDirPath, QStringLiteral("vesk_*.ini"));
    const QStringList listed = indentersDir.entryList();

    // Chooser position n must load file n, so a file that shows no name is no
    // indenter the user can choose. The names are kept for the chooser: a
    // second scan would open every file once more.
    definitionFileNames.clear();
    definitionFileTypes.clear();
    QStringList names;
    for (const QString &fileName : listed) {
        const DefinitionNames::ScannedHeader header = DefinitionNames::scanNameAndFileTypesOfFile(
            indentersDirPath + QLatin1Char('/') + fileName);
        if (header.name) {
            definitionFileNames.append(fileName);
            names.append(*header.name);
            definitionFileTypes.append(header.fileTypes);
        }
    }

    if (definitionFileNames.isEmpty()) {
        const QString title = tr("No indenter ini files");
        const QString text = tr("There exists no indenter ini files in the directory \"")
            + QDir::toNativeSeparators(QDir(indentersDirPath).absolutePath())
            + QStringLiteral("\".");
        // A host's parameter window is hidden now: a dialog of its own would come
        // up behind the host, which shows it once its window is up.
        if (startReportsHeld)
            startReports.append({ title, text });
        else
            errorDialog->showMessage(title, text);
    }
    return names;
}

void IndentHandler::selectFirstIndenter(int indenterID, const QStringList &names)
{
    if (definitionFileNames.isEmpty())
        return;

    int index = clampedIndex(indenterID, definitionFileNames.size());
    if (startOnLast) {
        const QString last = WindowChoices::lastIndenter(settingsDirPath);
        for (qsizetype i = 0; i < definitionFileNames.size(); ++i) {
            if (definitionFileNames.at(i).compare(last, Qt::CaseInsensitive) == 0)
                index = int(i);
        }
    }
    readIndentIniFile(indentersDirPath + QLatin1Char('/') + definitionFileNames.at(index));
    resolveIndenterExecutable();
    loadStoredParameters();
    showProjectConfigLine();

    if (names.isEmpty())
        return;
    indenterSelectionCombobox->addItems(names);
    indenterSelectionCombobox->setCurrentIndex(index);
    connect(indenterSelectionCombobox, &QComboBox::currentIndexChanged, this,
        &IndentHandler::selectedIndenterIndexChanged);

    // The setting may still hold another index from the settings file; choosing
    // exactly that entry would then be taken for no change at all.
    VeskSettings::instance()->adoptValue(QStringLiteral("SelectedIndenter"), index);
}

void IndentHandler::startOnLastIndenter(bool on)
{
    startOnLast = on;
}

void IndentHandler::holdStartReports(bool hold)
{
    startReportsHeld = hold;
}

QList<QPair<QString, QString>> IndentHandler::takeStartReports()
{
    return std::exchange(startReports, {});
}

QStringList IndentHandler::listIndenterNames() const
{
    QStringList names;
    for (const QString &fileName : definitionFileNames) {
        if (const auto name = DefinitionNames::scanIndenterNameOfFile(
                indentersDirPath + QLatin1Char('/') + fileName))
            names.append(*name);
    }
    return names;
}

void IndentHandler::setIndenter(int indenterID)
{
    switchIndenter(indenterID, true);
}

void IndentHandler::switchIndenter(int indenterID, bool notify)
{
    if (definitionFileNames.isEmpty())
        return;

    // A change typed into an editor about to go is the switch's own.
    if (typingPause)
        typingPause->stop();
    // The load and the page that leaves redraw once, when all is in place.
    const RedrawHold oneRedraw(*this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    disconnect(toolBox, &QToolBox::currentChanged, this, &IndentHandler::updateDrawing);

    // Keep the values of the indenter being left.
    storeChangedParameters();

    indenterID = clampedIndex(indenterID, definitionFileNames.size());

    // The current page goes last: taken out first, it would have the tool box
    // show and lay out every following page in turn.
    for (int i = toolBox->count() - 1; i > toolBox->currentIndex(); --i)
        toolBox->removeItem(i);
    while (toolBox->count() > 0)
        toolBox->removeItem(0);
    for (const CategoryPage &categoryPage : std::as_const(categoryPages))
        delete categoryPage.page;
    categoryPages.clear();
    parameters.clear();

    delete definitionReader;
    definitionReader = nullptr;

    // Keeps the tool box from ever being empty while the new pages arrive.
    QWidget *placeholder = new QWidget();
    toolBox->addItem(placeholder, QStringLiteral("dummyText"));

    readIndentIniFile(indentersDirPath + QLatin1Char('/') + definitionFileNames.at(indenterID));
    resolveIndenterExecutable();
    loadStoredParameters();
    WindowChoices::setLastIndenter(settingsDirPath, definitionFileNames.at(indenterID));
    showFileTypeNote();
    showProjectConfigLine();

    emit indenterSettingsChanged();
    if (notify && parametersChangedHook)
        parametersChangedHook();

    QApplication::restoreOverrideCursor();
    connect(toolBox, &QToolBox::currentChanged, this, &IndentHandler::updateDrawing);

    toolBox->removeItem(toolBox->indexOf(placeholder));
    delete placeholder;
}
