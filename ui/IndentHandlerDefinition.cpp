#include "IndentHandler.h"

#include "ConfigSyntax.h"
#include "OrderedIniReader.h"
#include "ParameterDefinitions.h"
#include "SafeFileName.h"
#include "VeskErrorMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBox>
#include <QVBoxLayout>

namespace {

// The narrowest a number or text field is, however short its values.
constexpr int narrowestEditorWidth = 50;

// Beyond these a window takes minutes to build and to tear down, since every
// page and editor row costs more the more there are; no real indenter comes close.
constexpr qsizetype maximumCategoryPages = 1000;
constexpr qsizetype maximumParameters = 5000;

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

} // namespace

void IndentHandler::readIndentIniFile(const QString &iniFilePath)
{
    Q_ASSERT_X(!iniFilePath.isEmpty(), "readIndentIniFile", "iniFilePath is empty");

    definitionReader = new OrderedIniReader(iniFilePath);

    const auto headerText = [this](const char *key, const QString &defaultValue = QString()) {
        return definitionReader->value(QStringLiteral("header/") + QLatin1String(key), defaultValue)
            .toString();
    };
    // These values end up as names of files that are deleted and overwritten,
    // and definition files come from anywhere.
    const auto bareFileName = [this, &headerText, &iniFilePath](const char *key) {
        const QString name = headerText(key);
        if (SafeFileName::isBareFileName(name))
            return name;
        reportDefinitionError(
            tr("The value \"%1\" of the key \"%2\" in the indenter ini file \"%3\" is not a plain "
               "file name without a directory. The value is ignored.")
                .arg(escapeHtml(name), QLatin1String(key), escapeHtml(iniFilePath)));
        return QString();
    };

    indenterFileName = bareFileName("indenterFileName");
    configFilename = bareFileName("configFilename");
    useCfgFileParameter = headerText("useCfgFileParameter");
    cfgFileParameterEnding = headerText("cfgFileParameterEnding");
    cfgFileFirstLine = headerText("cfgFileFirstLine");
    showHelpParameter = headerText("showHelpParameter");

    if (cfgFileParameterEnding == QLatin1String("cr"))
        cfgFileParameterEnding = QStringLiteral("\n");

    // Optional: how the tool itself reads its configuration file.
    cfgFileRules = ConfigSyntax::rulesFromHeader(ConfigSyntax::headerKeysOf(*definitionReader));
    cfgFileNormalizer = headerText("cfgFileNormalizer");
    successExitCodes.clear();
    for (const QString &code : headerText("successExitCodes").split(u'|', Qt::SkipEmptyParts)) {
        bool ok = false;
        if (const int value = code.trimmed().toInt(&ok); ok)
            successExitCodes.append(value);
    }
    if (successExitCodes.isEmpty())
        successExitCodes.append(0);
    installHint = headerText("installHint");
    keptConfigEntries.clear();
    keptConfigComments.clear();
    keptConfigSections.clear();

    if (indenterFileName.isEmpty()) {
        reportDefinitionError(tr("The loaded indenter ini file \"%1\"has a faulty header. At "
                                 "least the indenters file name is not set.")
                                  .arg(iniFilePath));
    }

    parameterOrder = headerText("parameterOrder", QStringLiteral("pio"));
    inputFileParameter = headerText("inputFileParameter");
    inputFileName = bareFileName("inputFileName");
    outputFileParameter = headerText("outputFileParameter");
    outputFileName = bareFileName("outputFileName");

    const QString categoriesText = headerText("categories");
    QStringList categories = categoriesText.isEmpty()
        ? QStringList { QStringLiteral("General") }
        : categoriesText.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    if (categories.size() > maximumCategoryPages) {
        reportDefinitionError(
            tr("The indenter ini file \"%1\" names %2 categories. Only the first %3 are shown; "
               "parameters of the others are shown on the last one.")
                .arg(escapeHtml(iniFilePath))
                .arg(categories.size())
                .arg(maximumCategoryPages));
        categories.resize(maximumCategoryPages);
    }

    for (const QString &category : categories) {
        auto *page = new QWidget();
        page->setObjectName(category);
        page->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
        auto *layout = new QVBoxLayout(page);
        layout->setSpacing(6);
        layout->setContentsMargins(9, 9, 9, 9);
        layout->setObjectName(category);
        categoryPages.append(CategoryPage { page, layout });
        toolBox->addItem(page, QIcon(), category);
    }

    definitionSectionNames = definitionReader->sectionNames();
    buildParameterEditors();

    const bool noParameters = parameters.isEmpty();
    for (const CategoryPage &categoryPage : std::as_const(categoryPages)) {
        // An empty page would look like a window that failed to build.
        if (categoryPage.layout->isEmpty()) {
            auto *label = new QLabel(noParameters
                    ? tr("This indenter has no settings: it is always called the same way.")
                    : tr("No settings on this page."),
                categoryPage.page);
            label->setObjectName(QStringLiteral("noSettingsLabel"));
            label->setWordWrap(true);
            categoryPage.layout->addWidget(label);
        }
        categoryPage.layout->addStretch();
    }
}

void IndentHandler::buildParameterEditors()
{
    if (!definitionReader || categoryPages.isEmpty())
        return;

    const ParameterDefinitions::Reading reading
        = ParameterDefinitions::read(*definitionReader, maximumParameters);
    for (const ParameterDefinition &definition : reading.parameters) {
        // Pages beyond either end fall back to the nearest one.
        const CategoryPage &page
            = categoryPages.at(qBound(0, definition.category, int(categoryPages.size()) - 1));
        ParameterEditor editor { definition };
        switch (definition.kind) {
        case ParameterDefinition::Kind::Numeric:
            addNumericEditor(editor, page);
            break;
        case ParameterDefinition::Kind::Boolean:
            addBooleanEditor(editor, page);
            break;
        case ParameterDefinition::Kind::String:
            addStringEditor(editor, page);
            break;
        case ParameterDefinition::Kind::Multiple:
            addMultipleEditor(editor, page);
            break;
        }
        parameters.append(editor);
    }
    if (reading.cutShort && errorDialog)
        errorDialog->showMessage(tr("Indenter ini file parameter error"),
            tr("The indenter ini file \"%1\" defines more than %2 parameters. Only the "
               "first %2 are shown.")
                .arg(escapeHtml(definitionReader->filePath()))
                .arg(maximumParameters));
}

void IndentHandler::filterHostEvents(QWidget *widget) const
{
    if (hostWindow)
        widget->installEventFilter(hostWindow);
}

// The numeric and string rows: enabling box, editor, and the name as the editor's label.
QLabel *IndentHandler::addEditorRow(const ParameterDefinition &definition, const CategoryPage &page,
    QCheckBox *enableBox, QWidget *editor)
{
    editor->setToolTip(definition.description);
    filterHostEvents(editor);

    auto *label = new QLabel(definition.name, page.page);
    label->setBuddy(editor);
    label->setToolTip(definition.description);
    filterHostEvents(label);

    auto *row = new QHBoxLayout();
    row->addWidget(enableBox);
    row->addWidget(editor);
    row->addWidget(label);
    page.layout->addLayout(row);
    return label;
}

void IndentHandler::addNumericEditor(ParameterEditor &editor, const CategoryPage &page)
{
    const ParameterDefinition &definition = editor.definition;
    // Made before its editor, so that it comes first in the tab order.
    QCheckBox *enableBox = newEnableBox(page.page, definition.enabled);
    auto *spinBox = new QSpinBox(page.page);
    spinBox->setMinimum(definition.minimum);
    spinBox->setMaximum(definition.maximum);
    QLabel *label = addEditorRow(definition, page, enableBox, spinBox);
    // Wide enough for every number of its range, which the size hint measures:
    // a narrower box cuts "1000" under its arrows.
    spinBox->setFixedWidth(qMax(narrowestEditorWidth, spinBox->sizeHint().width()));

    spinBox->setValue(definition.numberByDefault());
    editor.enableBox = enableBox;
    editor.spinBox = spinBox;
    editor.label = label;

    connect(spinBox, &QSpinBox::valueChanged, this, &IndentHandler::handleChangedIndenterSettings);
    connect(enableBox, &QCheckBox::clicked, this, &IndentHandler::handleChangedIndenterSettings);
    connect(spinBox, &QSpinBox::valueChanged, this, &IndentHandler::updateDrawing);
}

void IndentHandler::addStringEditor(ParameterEditor &editor, const CategoryPage &page)
{
    const ParameterDefinition &definition = editor.definition;
    QCheckBox *enableBox = newEnableBox(page.page, definition.enabled);
    auto *lineEdit = new QLineEdit(page.page);
    QLabel *label = addEditorRow(definition, page, enableBox, lineEdit);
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
    connect(lineEdit, &QLineEdit::textChanged, lineEdit, fitText);
    editor.enableBox = enableBox;
    editor.lineEdit = lineEdit;
    editor.label = label;

    connect(
        lineEdit, &QLineEdit::editingFinished, this, &IndentHandler::handleChangedIndenterSettings);
    connect(enableBox, &QCheckBox::clicked, this, &IndentHandler::handleChangedIndenterSettings);
    connect(lineEdit, &QLineEdit::textChanged, this, &IndentHandler::updateDrawing);
}

void IndentHandler::addBooleanEditor(ParameterEditor &editor, const CategoryPage &page)
{
    const ParameterDefinition &definition = editor.definition;
    auto *checkBox = new QCheckBox(definition.name, page.page);
    checkBox->setToolTip(definition.description);
    filterHostEvents(checkBox);
    page.layout->addWidget(checkBox);

    checkBox->setChecked(definition.checkedByDefault());
    editor.checkBox = checkBox;

    connect(checkBox, &QCheckBox::clicked, this, &IndentHandler::handleChangedIndenterSettings);
}

void IndentHandler::addMultipleEditor(ParameterEditor &editor, const CategoryPage &page)
{
    const ParameterDefinition &definition = editor.definition;
    QCheckBox *enableBox = newEnableBox(page.page, definition.enabled);
    auto *comboBox = new QComboBox(page.page);
    comboBox->addItems(definition.shownChoices());
    comboBox->setToolTip(definition.description);
    filterHostEvents(comboBox);

    auto *row = new QHBoxLayout();
    row->addWidget(enableBox);
    row->addWidget(comboBox);
    page.layout->addLayout(row);

    comboBox->setCurrentIndex(definition.numberByDefault());
    editor.enableBox = enableBox;
    editor.comboBox = comboBox;

    connect(comboBox, &QComboBox::activated, this, &IndentHandler::handleChangedIndenterSettings);
    connect(enableBox, &QCheckBox::clicked, this, &IndentHandler::handleChangedIndenterSettings);
    connect(comboBox, &QComboBox::activated, this, &IndentHandler::updateDrawing);
}

void IndentHandler::reportDefinitionError(const QString &text)
{
    if (errorDialog)
        errorDialog->showMessage(tr("Indenter ini file header error"), text);
}
