#include "IndentHandler.h"

#include "CallScript.h"
#include "OrderedIniReader.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>

#include "UserPrompts.h"
#include "VeskErrorMessage.h"

CallScriptValues IndentHandler::callScriptValues(
    const QString &configDirectory, const QString &configName)
{
    CallScriptValues values { commandLineValues(), configDirectory + QLatin1Char('/') + configName,
        {} };
    // A tree is formatted only where the indenter is made for the files.
    if (definitionReader) {
        values.fileTypes = definitionReader->value(QStringLiteral("header/fileTypes"))
                               .toString()
                               .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    }
    // The script points the indenter at this copy, not at the editor's temporary one.
    if (!configFilename.isEmpty())
        writeIndenterConfigFile(values.configFilePath, values.parameterString);
    return values;
}

QString IndentHandler::callScriptConfigFilePath(const QString &scriptPath) const
{
    if (configFilename.isEmpty())
        return QString();
    const QFileInfo script(scriptPath);
    return script.absolutePath() + QLatin1Char('/') + script.completeBaseName() + QLatin1Char('.')
        + configFilename;
}

QString IndentHandler::selectedIndenterName() const
{
    return CallScript::shortenedIndenterName(
        indenterSelectionCombobox ? indenterSelectionCombobox->currentText() : QString());
}

void IndentHandler::createIndenterCallShellScript()
{
    // A JavaScript indenter runs inside the editor's script engine; no command
    // interpreter can start its file.
    if (indenterFileSuffix == u".js") {
        errorDialog->showMessage(tr("No call script"),
            tr("\"%1\" is a JavaScript indenter, which runs only inside the editor, so no call "
               "script can run it. Nothing was written.")
                .arg(escapeHtml(selectedIndenterName())));
        return;
    }
#ifdef Q_OS_WIN
    const QString suffix = QStringLiteral("bat");
#else
    // A batch file is of no use here; the sh form behaves the same.
    const QString suffix = QStringLiteral("sh");
#endif
    const QString filter = tr("Shell Script") + QStringLiteral(" (*.") + suffix
        + QStringLiteral(");;") + tr("All files") + QStringLiteral(" (*.*)");
    const QString proposedName = CallScript::proposedFileName(selectedIndenterName(), suffix);

    const QString fileName
        = UserPrompts::instance().saveFileName(this, tr("Save shell script"), proposedName, filter);
    if (fileName.isEmpty())
        return;

    // Each script reads its own copy of the settings, beside it and named after
    // it, so a later script or run never changes what an earlier script does.
    const QString configPath = callScriptConfigFilePath(fileName);
    const QFileInfo config(configPath);
    const CallScriptValues values = callScriptValues(config.absolutePath(), config.fileName());
#ifdef Q_OS_WIN
    const QString script = CallScript::buildBatchScript(values);
#else
    const QString script = CallScript::buildShellScript(values);
#endif

    QFile::remove(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite)) {
        errorDialog->showMessage(tr("Call script not written"),
            tr("The call script \"%1\" could not be written: %2")
                .arg(escapeHtml(fileName), escapeHtml(file.errorString())));
        return;
    }
    const QString named = CallScript::withScriptName(script, QFileInfo(fileName).fileName());
#ifdef Q_OS_WIN
    const QByteArray bytes = CallScript::batchFileBytes(named);
#else
    const QByteArray bytes = named.toUtf8();
#endif
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        errorDialog->showMessage(tr("Call script not written"),
            tr("The call script \"%1\" could not be written: %2")
                .arg(escapeHtml(fileName), escapeHtml(file.errorString())));
        return;
    }
    file.close();
#ifndef Q_OS_WIN
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
#endif
}
