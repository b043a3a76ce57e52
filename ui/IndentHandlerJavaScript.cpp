#include "IndentHandler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardPaths>

#include <atomic>

namespace {

std::atomic<bool> nodeAllowed { true };

} // namespace

void IndentHandler::setJavaScriptNodeAllowed(bool allowed)
{
    nodeAllowed = allowed;
}

// Looked up on the search path at each run, as an interpreter is: one installed
// or removed meanwhile counts at once.
QString IndentHandler::javaScriptNodeProgram()
{
    if (!nodeAllowed)
        return QString();
    return QStandardPaths::findExecutable(QStringLiteral("node"));
}

// A JavaScript indenter reads values, not a command line: each parameter by its
// section name, a box as true or false, a number as a number, a text as itself,
// a choice as what its choice text sets ("brace_style=expand" gives "expand",
// so the stored parameter file reads like a configuration file). A parameter
// left disabled is absent, so the script keeps its own default.
QVariantMap IndentHandler::javaScriptParameters() const
{
    QVariantMap values;
    for (const ParameterEditor &p : parameters) {
        const QString &name = p.definition.name;
        switch (p.definition.kind) {
        case ParameterDefinition::Kind::Boolean:
            values.insert(name, p.checkBox->isChecked());
            break;
        case ParameterDefinition::Kind::Numeric:
            if (p.enableBox->isChecked())
                values.insert(name, p.spinBox->value());
            break;
        case ParameterDefinition::Kind::String:
            if (p.enableBox->isChecked())
                values.insert(name, p.lineEdit->text());
            break;
        case ParameterDefinition::Kind::Multiple: {
            const int index = p.comboBox->currentIndex();
            if (!p.enableBox->isChecked() || index < 0 || index >= p.definition.choices.size())
                break;
            const QString &choice = p.definition.choices.at(index);
            const qsizetype equals = choice.indexOf(QLatin1Char('='));
            values.insert(name, equals < 0 ? choice : choice.mid(equals + 1));
            break;
        }
        }
    }
    return values;
}
