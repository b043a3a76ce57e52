#include "ParameterEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The narrowest a number or text field is, however short its values.
constexpr int narrowestEditorWidth = 50;

QCheckBox *newEnableBox(QWidget *page, bool enabled)
{
    auto *box = new QCheckBox(page);
    box->setChecked(enabled);
    box->setToolTip(QStringLiteral(
        "Enables/disables the parameter. If disabled the indenters default value will be used."));
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QMargins margins = box->contentsMargins();
    margins.setRight(0);
    box->setContentsMargins(margins);
    return box;
}

// The numeric and string rows: enabling box, editor, and the name as the editor's label.
QLabel *addEditorRow(const ParameterDefinition &definition, const CategoryPage &page,
    QCheckBox *enableBox, QWidget *editor)
{
    editor->setToolTip(definition.description);
    auto *label = new QLabel(definition.name, page.page);
    label->setBuddy(editor);
    label->setToolTip(definition.description);

    auto *row = new QHBoxLayout();
    row->addWidget(enableBox);
    row->addWidget(editor);
    row->addWidget(label);
    page.layout->addLayout(row);
    return label;
}

void addNumericEditor(ParameterEditor &editor, const CategoryPage &page)
{
    const ParameterDefinition &definition = editor.definition;
    // Made before its editor, so that it comes first in the tab order.
    editor.enableBox = newEnableBox(page.page, definition.enabled);
    editor.spinBox = new QSpinBox(page.page);
    editor.spinBox->setMinimum(definition.minimum);
    editor.spinBox->setMaximum(definition.maximum);
    editor.label = addEditorRow(definition, page, editor.enableBox, editor.spinBox);
    // Wide enough for every number of its range, which the size hint measures:
    // a narrower box cuts "1000" under its arrows.
    editor.spinBox->setFixedWidth(qMax(narrowestEditorWidth, editor.spinBox->sizeHint().width()));
    editor.spinBox->setValue(definition.numberByDefault());
}

void addStringEditor(ParameterEditor &editor, const CategoryPage &page)
{
    const ParameterDefinition &definition = editor.definition;
    editor.enableBox = newEnableBox(page.page, definition.enabled);
    QLineEdit *lineEdit = editor.lineEdit = new QLineEdit(page.page);
    editor.label = addEditorRow(definition, page, editor.enableBox, lineEdit);
    // The field takes the row's room and is at least as wide as its text (up to
    // twice its usual width), so that a value shows from its start, not only its end.
    lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const auto fitText = [lineEdit] {
        const int usual = lineEdit->sizeHint().width();
        const int frame = usual - lineEdit->fontMetrics().horizontalAdvance(QString(17, u'x'));
        const int text = lineEdit->fontMetrics().horizontalAdvance(lineEdit->text());
        lineEdit->setMinimumWidth(qBound(narrowestEditorWidth, text + frame, 2 * usual));
        // A value set from outside shows its start; typing keeps its cursor.
        if (!lineEdit->hasFocus())
            lineEdit->setCursorPosition(0);
    };
    lineEdit->setText(definition.valueDefault);
    fitText();
    QObject::connect(lineEdit, &QLineEdit::textChanged, lineEdit, fitText);
}

void addBooleanEditor(ParameterEditor &editor, const CategoryPage &page)
{
    const ParameterDefinition &definition = editor.definition;
    editor.checkBox = new QCheckBox(definition.name, page.page);
    editor.checkBox->setToolTip(definition.description);
    page.layout->addWidget(editor.checkBox);
    editor.checkBox->setChecked(definition.checkedByDefault());
}

void addMultipleEditor(ParameterEditor &editor, const CategoryPage &page)
{
    const ParameterDefinition &definition = editor.definition;
    editor.enableBox = newEnableBox(page.page, definition.enabled);
    editor.comboBox = new QComboBox(page.page);
    editor.comboBox->addItems(definition.shownChoices());
    editor.comboBox->setToolTip(definition.description);

    auto *row = new QHBoxLayout();
    row->addWidget(editor.enableBox);
    row->addWidget(editor.comboBox);
    page.layout->addLayout(row);
    editor.comboBox->setCurrentIndex(definition.numberByDefault());
}

} // namespace

ParameterEditor makeParameterEditor(const ParameterDefinition &definition, const CategoryPage &page)
{
    ParameterEditor editor { definition };
    switch (definition.kind) {
    case ParameterDefinition::Kind::Boolean:
        addBooleanEditor(editor, page);
        break;
    case ParameterDefinition::Kind::Numeric:
        addNumericEditor(editor, page);
        break;
    case ParameterDefinition::Kind::String:
        addStringEditor(editor, page);
        break;
    case ParameterDefinition::Kind::Multiple:
        addMultipleEditor(editor, page);
        break;
    }
    return editor;
}
