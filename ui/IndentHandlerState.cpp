#include "IndentHandler.h"

#include "OrderedIniReader.h"
#include "VeskErrorMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <utility>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Value and enabled state of an editor, compared as one.
QVariant editorValue(bool enabled, const QVariant &value)
{
    return QVariantList { enabled, value };
}

} // namespace

IndentHandler::~IndentHandler()
{
    // No run may start from a window that is going.
    parametersChangedHook = nullptr;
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
    if (redrawHolds > 0) {
        changeHeldBack = true;
        return;
    }
    emit indenterSettingsChanged();
    if (parametersChangedHook)
        parametersChangedHook();
}

void IndentHandler::updateDrawing()
{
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
    ++window.redrawHolds;
}

IndentHandler::RedrawHold::~RedrawHold()
{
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
    for (const BooleanParameter &p : std::as_const(booleanParameters))
        values.append(editorValue(true, p.checkBox->isChecked()));
    for (const NumericParameter &p : std::as_const(numericParameters))
        values.append(editorValue(p.enableBox->isChecked(), p.spinBox->value()));
    for (const StringParameter &p : std::as_const(stringParameters))
        values.append(editorValue(p.enableBox->isChecked(), p.lineEdit->text()));
    for (const MultipleParameter &p : std::as_const(multipleParameters))
        values.append(editorValue(p.enableBox->isChecked(), p.comboBox->currentIndex()));
    return values;
}

void IndentHandler::setEditorValues(const QVariantList &values, const QVariantList &onlyWhereNot)
{
    qsizetype i = 0;
    // The entry at i, when it is one to set.
    const auto next = [&]() -> std::optional<QVariantList> {
        const qsizetype at = i++;
        if (at >= values.size()
            || (at < onlyWhereNot.size() && values.at(at) == onlyWhereNot.at(at)))
            return std::nullopt;
        return values.at(at).toList();
    };
    for (const BooleanParameter &p : std::as_const(booleanParameters)) {
        if (const auto value = next())
            p.checkBox->setChecked(value->at(1).toBool());
    }
    for (const NumericParameter &p : std::as_const(numericParameters)) {
        if (const auto value = next()) {
            p.spinBox->setValue(value->at(1).toInt());
            p.enableBox->setChecked(value->at(0).toBool());
        }
    }
    for (const StringParameter &p : std::as_const(stringParameters)) {
        if (const auto value = next()) {
            p.lineEdit->setText(value->at(1).toString());
            p.enableBox->setChecked(value->at(0).toBool());
        }
    }
    for (const MultipleParameter &p : std::as_const(multipleParameters)) {
        if (const auto value = next()) {
            p.comboBox->setCurrentIndex(value->at(1).toInt());
            p.enableBox->setChecked(value->at(0).toBool());
        }
    }
}

void IndentHandler::loadStoredParameters()
{
    const QString path = storedConfigFilePath();
    applyConfigFile(path);
    loadedStoredFile = fileBytes(path);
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
            const RedrawHold oneRedraw(*this);
            applyConfigFile(path);
            setEditorValues(values, loadedEditorValues);
        }
        parametersChangedHook = hook;
    }
    writeIndenterConfigFile(path, composeParameterString());
    loadedStoredFile = fileBytes(path);
    loadedEditorValues = editorValues();
}
