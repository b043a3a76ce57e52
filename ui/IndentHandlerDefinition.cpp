#include "IndentHandler.h"

#include "ConfigSyntax.h"
#include "IniValues.h"
#include "OrderedIniReader.h"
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

// Beyond these a window takes minutes to build and to tear down, since every
// page and editor row costs more the more there are; no real indenter comes close.
constexpr qsizetype maximumCategoryPages = 1000;
constexpr qsizetype maximumParameters = 5000;

// The keys of one parameter section, read with an empty default as every
// parameter key is.
class SectionValues {
public:
    SectionValues(const OrderedIniReader &reader, const QString &section)
        : reader(reader), prefix(section + QLatin1Char('/'))
    {
    }
    QString text(QLatin1String key) const
    {
        return reader.value(prefix + key, QString()).toString();
    }
    int integer(QLatin1String key) const { return IniValues::toInteger(text(key)); }
    bool boolean(QLatin1String key) const { return IniValues::toBoolean(text(key)); }

private:
    const OrderedIniReader &reader;
    const QString prefix;
};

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
    showHelpParameter = headerText("showHelpParameter");

    if (cfgFileParameterEnding == QLatin1String("cr"))
        cfgFileParameterEnding = QStringLiteral("\n");

    // Optional: how the tool itself reads its configuration file.
    cfgFileRules
        = ConfigSyntax::rulesFromHeader(headerText("cfgFileSyntax"), headerText("cfgFileComment"),
            headerText("cfgFileSeparator"), headerText("cfgFileOptionPrefix"),
            headerText("cfgFileSeveralPerLine"), headerText("cfgFileAliases"));
    if (cfgFileRules)
        cfgFileRules->pathOptions = headerText("cfgFilePathOptions")
                                        .toCaseFolded()
                                        .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    cfgFileNormalizer = headerText("cfgFileNormalizer");
    keptConfigEntries.clear();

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

    const bool noParameters = booleanParameters.isEmpty() && numericParameters.isEmpty()
        && stringParameters.isEmpty() && multipleParameters.isEmpty();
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

    const auto filterEvents = [this](QWidget *widget) {
        if (hostWindow)
            widget->installEventFilter(hostWindow);
    };

    for (const QString &section : std::as_const(definitionSectionNames)) {
        if (section == QLatin1String("header"))
            continue;
        const SectionValues keys(*definitionReader, section);
        const QString editorType = keys.text(QLatin1String("EditorType"));

        const qsizetype built = booleanParameters.size() + numericParameters.size()
            + stringParameters.size() + multipleParameters.size();
        if (built == maximumParameters
            && (editorType == QLatin1String("numeric") || editorType == QLatin1String("boolean")
                || editorType == QLatin1String("string")
                || editorType == QLatin1String("multiple"))) {
            if (errorDialog)
                errorDialog->showMessage(tr("Indenter ini file parameter error"),
                    tr("The indenter ini file \"%1\" defines more than %2 parameters. Only the "
                       "first %2 are shown.")
                        .arg(escapeHtml(definitionReader->filePath()))
                        .arg(maximumParameters));
            break;
        }

        // Pages beyond either end fall back to the nearest one.
        const int category
            = qBound(0, keys.integer(QLatin1String("Category")), int(categoryPages.size()) - 1);
        QWidget *page = categoryPages.at(category).page;
        QVBoxLayout *pageLayout = categoryPages.at(category).layout;

        const QString description = keys.text(QLatin1String("Description"));

        if (editorType == QLatin1String("numeric")) {
            const QString callName = keys.text(QLatin1String("CallName"));
            QCheckBox *enableBox = newEnableBox(page, keys.boolean(QLatin1String("Enabled")));

            auto *spinBox = new QSpinBox(page);
            spinBox->setToolTip(description);
            spinBox->setMinimumWidth(50);
            spinBox->setMaximumWidth(50);
            filterEvents(spinBox);
            const QString minText = keys.text(QLatin1String("MinVal"));
            spinBox->setMinimum(minText.isEmpty() ? 0 : IniValues::toInteger(minText));
            const QString maxText = keys.text(QLatin1String("MaxVal"));
            spinBox->setMaximum(maxText.isEmpty() ? 2000 : IniValues::toInteger(maxText));

            auto *label = new QLabel(section, page);
            label->setBuddy(spinBox);
            label->setToolTip(description);
            filterEvents(label);

            auto *row = new QHBoxLayout();
            row->addWidget(enableBox);
            row->addWidget(spinBox);
            row->addWidget(label);
            pageLayout->addLayout(row);

            spinBox->setValue(keys.integer(QLatin1String("ValueDefault")));
            numericParameters.append(
                NumericParameter { section, callName, enableBox, spinBox, label });

            connect(spinBox, &QSpinBox::valueChanged, this,
                &IndentHandler::handleChangedIndenterSettings);
            connect(enableBox, &QCheckBox::clicked, this,
                &IndentHandler::handleChangedIndenterSettings);
            connect(spinBox, &QSpinBox::valueChanged, this, &IndentHandler::updateDrawing);
        } else if (editorType == QLatin1String("boolean")) {
            auto *checkBox = new QCheckBox(section, page);
            checkBox->setToolTip(description);
            filterEvents(checkBox);
            pageLayout->addWidget(checkBox);

            // A TrueFalse without "|" has no unchecked text; it then writes nothing.
            const QStringList texts
                = keys.text(QLatin1String("TrueFalse")).split(QLatin1Char('|'), Qt::KeepEmptyParts);
            checkBox->setChecked(keys.boolean(QLatin1String("ValueDefault")));
            booleanParameters.append(
                BooleanParameter { section, texts.value(0), texts.value(1), checkBox });

            connect(
                checkBox, &QCheckBox::clicked, this, &IndentHandler::handleChangedIndenterSettings);
        } else if (editorType == QLatin1String("string")) {
            const QString callName = keys.text(QLatin1String("CallName"));
            QCheckBox *enableBox = newEnableBox(page, keys.boolean(QLatin1String("Enabled")));

            auto *lineEdit = new QLineEdit(page);
            lineEdit->setToolTip(description);
            lineEdit->setMinimumWidth(50);
            lineEdit->setMaximumWidth(50);
            filterEvents(lineEdit);

            auto *label = new QLabel(section, page);
            label->setBuddy(lineEdit);
            label->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
            label->setToolTip(description);
            filterEvents(label);

            auto *row = new QHBoxLayout();
            row->addWidget(enableBox);
            row->addWidget(lineEdit);
            row->addWidget(label);
            pageLayout->addLayout(row);

            lineEdit->setText(keys.text(QLatin1String("ValueDefault")));
            stringParameters.append(
                StringParameter { section, callName, enableBox, lineEdit, label });

            connect(lineEdit, &QLineEdit::editingFinished, this,
                &IndentHandler::handleChangedIndenterSettings);
            connect(enableBox, &QCheckBox::clicked, this,
                &IndentHandler::handleChangedIndenterSettings);
            connect(lineEdit, &QLineEdit::textChanged, this, &IndentHandler::updateDrawing);
        } else if (editorType == QLatin1String("multiple")) {
            QCheckBox *enableBox = newEnableBox(page, keys.boolean(QLatin1String("Enabled")));
            auto *comboBox = new QComboBox(page);

            const QStringList choices
                = keys.text(QLatin1String("Choices")).split(QLatin1Char('|'), Qt::KeepEmptyParts);
            const QStringList readableChoices = keys.text(QLatin1String("ChoicesReadable"))
                                                    .split(QLatin1Char('|'), Qt::SkipEmptyParts);
            comboBox->addItems(readableChoices.isEmpty() ? choices : readableChoices);
            comboBox->setToolTip(description);
            filterEvents(comboBox);

            auto *row = new QHBoxLayout();
            row->addWidget(enableBox);
            row->addWidget(comboBox);
            pageLayout->addLayout(row);

            comboBox->setCurrentIndex(keys.integer(QLatin1String("ValueDefault")));
            multipleParameters.append(
                MultipleParameter { section, enableBox, comboBox, choices, readableChoices });

            connect(comboBox, &QComboBox::activated, this,
                &IndentHandler::handleChangedIndenterSettings);
            connect(enableBox, &QCheckBox::clicked, this,
                &IndentHandler::handleChangedIndenterSettings);
            connect(comboBox, &QComboBox::activated, this, &IndentHandler::updateDrawing);
        }
        // Any other EditorType, the empty one included, is no parameter kind.
    }
}

void IndentHandler::reportDefinitionError(const QString &text)
{
    if (errorDialog)
        errorDialog->showMessage(tr("Indenter ini file header error"), text);
}
