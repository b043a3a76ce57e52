/*
 * Gathers the indenter's call settings into one plain value, has CallScript turn it into a batch
 * or sh script, and saves that under a name the user picks. The script is built before the dialog
 * opens, so writeIndenterConfigFile is called even when the user then cancels. The script's own
 * name is filled in last, once the dialog has returned it.
 */
#include "IndentHandler.h"

#include "CallScript.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>

#include "UserPrompts.h"

CallScriptValues IndentHandler::callScriptValues()
{
    const QString parameterString = composeParameterString();
    // The script points the indenter at this copy, not at the editor's temporary one.
    if (!configFilename.isEmpty())
        writeIndenterConfigFile(indentersDirPath + QLatin1Char('/') + configFilename, parameterString);

    CallScriptValues values;
    values.indenterCallString = indenterCallString;
    values.parameterString = parameterString;
    values.indentersDirPath = indentersDirPath;
    values.configFilename = configFilename;
    values.useCfgFileParameter = useCfgFileParameter;
    values.inputFileParameter = inputFileParameter;
    values.inputFileName = inputFileName;
    values.outputFileParameter = outputFileParameter;
    values.outputFileName = outputFileName;
    values.parameterOrder = parameterOrder;
    return values;
}

QString IndentHandler::buildCallScript()
{
    return CallScript::buildBatchScript(callScriptValues());
}

QString IndentHandler::buildShellCallScript()
{
    return CallScript::buildShellScript(callScriptValues());
}

QString IndentHandler::selectedIndenterName() const
{
    // Without a combobox the name is shortened from an empty string.
    return CallScript::shortenedIndenterName(indenterSelectionCombobox
                                                 ? indenterSelectionCombobox->currentText()
                                                 : QString());
}

void IndentHandler::createIndenterCallShellScript()
{
#ifdef Q_OS_WIN
    const QString script = buildCallScript();
    const QString suffix = QStringLiteral("bat");
#else
    // A batch file is of no use here; the sh form behaves the same.
    const QString script = buildShellCallScript();
    const QString suffix = QStringLiteral("sh");
#endif
    const QString filter = tr("Shell Script") + QStringLiteral(" (*.") + suffix + QStringLiteral(");;")
        + tr("All files") + QStringLiteral(" (*.*)");
    const QString proposedName = CallScript::proposedFileName(selectedIndenterName(), suffix);

    const QString fileName =
        UserPrompts::instance().saveFileName(this, tr("Save shell script"), proposedName, filter);
    if (fileName.isEmpty())
        return;

    // ReadWrite does not truncate: without this removal, a shorter script would keep the tail of
    // the longer file it replaces.
    QFile::remove(fileName);
    QFile file(fileName);
    // Text mode writes each line feed as CR LF on Windows and leaves it alone elsewhere.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Text))
        return;
    file.write(CallScript::withScriptName(script, QFileInfo(fileName).fileName()).toLatin1());
    file.close();
#ifndef Q_OS_WIN
    // Adds the owner's execute right to those the new file already has, so that the script can be
    // started directly.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
#endif
}
