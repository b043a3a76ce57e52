/*
 * Follows the parameter editors from a change to its report and to the stored file. Typed changes
 * wait for a pause, and a RedrawHold gathers redraws and reports until the last hold ends. Loading
 * takes a snapshot of the file's bytes and of the editors' values; storing compares against both
 * to see what changed here and what changed on disk. The snapshots rely on the order of the
 * parameters staying the same between load and store.
 */
#include "IndentHandler.h"

#include "OrderedIniReader.h"
#include "VeskErrorMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <utility>

namespace {

// About the pause between two keys of someone typing a number.
constexpr int typingPauseMs = 300;

// A file that cannot be opened gives the same empty result as an empty one, so a file missing at
// load and at store counts as unchanged.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Value and enabled state of an editor, compared as one.
QVariant editorValue(bool enabled, const QVariant &value)
{
    // Order matters: setEditorValues() reads the enabled state at 0 and the value at 1.
    return QVariantList { enabled, value };
}

} // namespace

IndentHandler::~IndentHandler()
{
    // No run may start from a window that is going.
    parametersChangedHook = nullptr;
    // The editors are child widgets, which the base class destroys after this body, so their
    // values can still be read here.
    storeChangedParameters();
    delete errorDialog;
    errorDialog = nullptr;
    delete definitionReader;
    definitionReader = nullptr;
}

void IndentHandler::setParametersChangedHook(Hook hook)
{
    parametersChangedHook = hook;
}

void IndentHandler::setWindowClosedHook(Hook hook)
{
    windowClosedHook = hook;
}

void IndentHandler::handleChangedIndenterSettings()
{
    // This report covers what was typed; a timer left running would report the same values again.
    if (typingPause)
        typingPause->stop();
    // However many changes arrive during a hold, one flag remembers them, and the end of the last
    // hold calls this method again.
    if (redrawHolds > 0) {
        changeHeldBack = true;
        return;
    }
    reportedEditorValues = editorValues();
    emit indenterSettingsChanged();
    if (parametersChangedHook)
        parametersChangedHook();
}

void IndentHandler::handleTypedIndenterSetting()
{
    // The editors set by a load are reported as one change at its end.
    if (redrawHolds > 0) {
        handleChangedIndenterSettings();
        return;
    }
    if (!typingPause) {
        typingPause = new QTimer(this);
        typingPause->setSingleShot(true);
        typingPause->setInterval(typingPauseMs);
        connect(typingPause, &QTimer::timeout, this, &IndentHandler::handleChangedIndenterSettings);
    }
    // Each key restarts the pause: keys at 0, 200 and 400 ms give one report at 700 ms.
    typingPause->start();
}

void IndentHandler::handleFinishedIndenterSetting()
{
    const bool pending = typingPause && typingPause->isActive();
    // Reports at once instead of waiting for the timer. The comparison also catches a change for
    // which no timer runs, while leaving an untouched editor reports nothing.
    if (pending || editorValues() != reportedEditorValues)
        handleChangedIndenterSettings();
}

void IndentHandler::updateDrawing()
{
    // A hidden window drops the request instead of noting it for later.
    if (!isVisible())
        return;
    if (redrawHolds > 0) {
        redrawHeldBack = true;
        return;
    }
    // A one-pixel resize forces every page to lay itself out and repaint now.
    const QRect savedGeometry = geometry();
    setGeometry(savedGeometry.adjusted(0, 0, 0, 1));
    repaint();
    setGeometry(savedGeometry);
}

IndentHandler::RedrawHold::RedrawHold(IndentHandler &window) : window(window)
{
    // Holds may nest, so they are counted; a plain flag would be cleared by the inner one.
    ++window.redrawHolds;
}

IndentHandler::RedrawHold::~RedrawHold()
{
    // The count is already 0 when the calls below run, so they are not held back again. Each flag
    // is cleared before its call, so a hold begun inside that call starts afresh.
    if (--window.redrawHolds > 0)
        return;
    if (std::exchange(window.redrawHeldBack, false))
        window.updateDrawing();
    if (std::exchange(window.changeHeldBack, false))
        window.handleChangedIndenterSettings();
}

QVariantList IndentHandler::editorValues() const
{
    QVariantList values;
    for (const ParameterEditor &p : std::as_const(parameters)) {
        switch (p.definition.kind) {
        case ParameterDefinition::Kind::Boolean:
            // A boolean parameter has no enabling box and counts as enabled.
            values.append(editorValue(true, p.checkBox->isChecked()));
            break;
        case ParameterDefinition::Kind::Numeric:
            values.append(editorValue(p.enableBox->isChecked(), p.spinBox->value()));
            break;
        case ParameterDefinition::Kind::String:
            values.append(editorValue(p.enableBox->isChecked(), p.lineEdit->text()));
            break;
        case ParameterDefinition::Kind::Multiple:
            values.append(editorValue(p.enableBox->isChecked(), p.comboBox->currentIndex()));
            break;
        }
    }
    return values;
}

// Entries equal to their counterpart in onlyWhereNot are left alone; an empty onlyWhereNot sets
// them all.
void IndentHandler::setEditorValues(const QVariantList &values, const QVariantList &onlyWhereNot)
{
    for (qsizetype i = 0; i < parameters.size() && i < values.size(); ++i) {
        if (i < onlyWhereNot.size() && values.at(i) == onlyWhereNot.at(i))
            continue;
        const QVariantList value = values.at(i).toList();
        const ParameterEditor &p = parameters.at(i);
        switch (p.definition.kind) {
        case ParameterDefinition::Kind::Boolean:
            p.checkBox->setChecked(value.at(1).toBool());
            break;
        case ParameterDefinition::Kind::Numeric:
            p.spinBox->setValue(value.at(1).toInt());
            p.enableBox->setChecked(value.at(0).toBool());
            break;
        case ParameterDefinition::Kind::String:
            p.lineEdit->setText(value.at(1).toString());
            p.enableBox->setChecked(value.at(0).toBool());
            break;
        case ParameterDefinition::Kind::Multiple:
            p.comboBox->setCurrentIndex(value.at(1).toInt());
            p.enableBox->setChecked(value.at(0).toBool());
            break;
        }
    }
}

void IndentHandler::loadStoredParameters()
{
    const QString path = storedConfigFilePath();
    applyConfigFile(path);
    loadedStoredFile = fileBytes(path);
    // Read back from the editors, not from the file, so a number that a spin box limited to its
    // range does not count as the user's change.
    loadedEditorValues = editorValues();
}

void IndentHandler::storeChangedParameters()
{
    if (indenterFileName.isEmpty())
        return;
    // An instance that changed nothing would write its stale copy over what
    // another instance stored since.
    const QVariantList values = editorValues();
    if (values == loadedEditorValues)
        return;
    const QString path = storedConfigFilePath();
    if (fileBytes(path) != loadedStoredFile) {
        // Another instance stored its values meanwhile: they stay, with this
        // instance's own changes over them. Setting them back is no change of
        // the user's that should start a run.
        const QSignalBlocker blocker(this);
        const Hook hook = std::exchange(parametersChangedHook, nullptr);
        {
            // The inner block ends this hold while the hook is still empty, because the end of the
            // hold reports the gathered change. Example: 4 and 2 were loaded, this instance made
            // the first 8, another stored 3 for the second. The file brings 4 and 3, then only the
            // first differs from its loaded value and is set, giving 8 and 3.
            const RedrawHold oneRedraw(*this);
            applyConfigFile(path);
            setEditorValues(values, loadedEditorValues);
        }
        parametersChangedHook = hook;
    }
    writeIndenterConfigFile(path, composeParameterString());
    // Fresh snapshots let a further call return early until something changes again.
    loadedStoredFile = fileBytes(path);
    loadedEditorValues = editorValues();
}
