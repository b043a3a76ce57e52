/*
 * Turns an indenter's definition file into the window's state: header values land in members that
 * the call and configuration code read later, categories become tool box pages, and parameters
 * become editor rows on those pages. The order is fixed, since building the editors needs the open
 * reader and the pages, and the notes on empty pages need the finished rows. Each new row is then
 * wired to the slots that report changes, at once for clicks and after a pause for typing. A bad
 * header value does not stop the load; it is dropped or gives way to a default.
 */
#include "IndentHandler.h"

#include "ConfigSyntax.h"
#include "OrderedIniReader.h"
#include "ParameterDefinitions.h"
#include "ParameterEditors.h"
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

} // namespace

// Pages and editors are appended and not cleared here, so those of an earlier definition must be
// gone before the call, and toolBox must exist.
void IndentHandler::readIndentIniFile(const QString &iniFilePath)
{
    Q_ASSERT_X(!iniFilePath.isEmpty(), "readIndentIniFile", "iniFilePath is empty");

    // Kept after the load: buildParameterEditors reads the parameters from it, and
    // callScriptValues later asks it for the file types.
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
        // Empty has a meaning for the callers: without configFilename the indenter counts as one
        // that has no configuration file, and an empty indenterFileName brings the header report
        // below.
        return QString();
    };

    indenterFileName = bareFileName("indenterFileName");
    configFilename = bareFileName("configFilename");
    useCfgFileParameter = headerText("useCfgFileParameter");
    cfgFileParameterEnding = headerText("cfgFileParameterEnding");
    cfgFileFirstLine = headerText("cfgFileFirstLine");
    showHelpParameter = headerText("showHelpParameter");

    // The word "cr" stands for a line feed here; any other ending is used literally.
    if (cfgFileParameterEnding == QLatin1String("cr"))
        cfgFileParameterEnding = QStringLiteral("\n");

    // Optional: how the tool itself reads its configuration file.
    cfgFileRules = ConfigSyntax::rulesFromHeader(ConfigSyntax::headerKeysOf(*definitionReader));
    // When empty, applyConfigFile keeps its own reading of a file instead of asking the tool to
    // resolve it.
    cfgFileNormalizer = headerText("cfgFileNormalizer");
    successExitCodes.clear();
    // "0| 2|x" gives 0 and 2: blanks are trimmed, and a part that is no number is skipped without
    // a report.
    for (const QString &code : headerText("successExitCodes").split(u'|', Qt::SkipEmptyParts)) {
        bool ok = false;
        if (const int value = code.trimmed().toInt(&ok); ok)
            successExitCodes.append(value);
    }
    // With an empty list no exit code would count as success, so plain 0 is the fallback.
    if (successExitCodes.isEmpty())
        successExitCodes.append(0);
    installHint = headerText("installHint");
    projectConfigFiles.clear();
    // Unlike bareFileName, a name with a directory is dropped silently, and the other names stay
    // in use.
    for (const QString &name : headerText("projectConfigFiles").split(u'|', Qt::SkipEmptyParts))
        if (SafeFileName::isBareFileName(name.trimmed()))
            projectConfigFiles.append(name.trimmed());
    projectConfigCall = headerText("projectConfigCall");
    definitionFilePath = iniFilePath;
    // "30" gives 30; a missing key, "abc" and "-5" all give 0, which selects the default limit.
    definitionTimeLimitSeconds = qMax(0, headerText("timeoutSeconds").toInt());
    // These came from a file loaded for the previous indenter; left in place, configFormat would
    // write them into this one's configuration.
    keptConfigEntries.clear();
    keptConfigComments.clear();
    keptConfigSections.clear();

    // Also reached when bareFileName has just rejected the name. The load goes on, so the window
    // still gets its pages and editors.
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

    // Parameters refer to a category by number, so empty names are kept: in "A||B", B stays number
    // 2. Without the key a single page is made, as buildParameterEditors does nothing when there
    // is none.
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
        // The position in this list is the number a parameter's category refers to, so the
        // header's order must be kept.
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
        // Keeps the rows at the top. It must follow the emptiness test, because a stretch is
        // itself a layout item.
        categoryPage.layout->addStretch();
    }
}

// Appends the editors in the definition's order, which setFoundValues relies on when it matches
// values to parameters by position within their kind. The early return also protects the bounds
// below, which have no valid index without pages.
void IndentHandler::buildParameterEditors()
{
    if (!definitionReader || categoryPages.isEmpty())
        return;

    const ParameterDefinitions::Reading reading
        = ParameterDefinitions::read(*definitionReader, maximumParameters);
    // With three pages, a category of 7 lands on index 2 and one of -1 on index 0.
    for (const ParameterDefinition &definition : reading.parameters) {
        // Pages beyond either end fall back to the nearest one.
        const CategoryPage &page
            = categoryPages.at(qBound(0, definition.category, int(categoryPages.size()) - 1));
        const ParameterEditor editor = makeParameterEditor(definition, page);
        // Connected only once the editor is made, so nothing makeParameterEditor sets on the
        // widgets is taken for a user's change.
        connectEditor(editor);
        parameters.append(editor);
    }
    if (reading.cutShort && errorDialog)
        errorDialog->showMessage(tr("Indenter ini file parameter error"),
            tr("The indenter ini file \"%1\" defines more than %2 parameters. Only the "
               "first %2 are shown.")
                .arg(escapeHtml(definitionReader->filePath()))
                .arg(maximumParameters));
}

// The host sees the widget's events before the widget does; without a host window nothing is
// installed.
void IndentHandler::filterHostEvents(QWidget *widget) const
{
    if (hostWindow)
        widget->installEventFilter(hostWindow);
}

// clicked, activated and textEdited fire for the user's actions but not for setChecked,
// setCurrentIndex or setText, so loading or resetting values through those reports no change.
void IndentHandler::connectEditor(const ParameterEditor &editor)
{
    // A click or a choice is reported at once; what is typed once the user pauses.
    const auto changed = &IndentHandler::handleChangedIndenterSettings;
    const auto typed = &IndentHandler::handleTypedIndenterSetting;
    switch (editor.definition.kind) {
    case ParameterDefinition::Kind::Boolean:
        filterHostEvents(editor.checkBox);
        connect(editor.checkBox, &QCheckBox::clicked, this, changed);
        break;
    case ParameterDefinition::Kind::Numeric:
        filterHostEvents(editor.spinBox);
        filterHostEvents(editor.label);
        // valueChanged fires for setValue too, so setFoundValues removes this connection while it
        // loads a number. The one to updateDrawing stays, so a loaded number still triggers it.
        connect(editor.spinBox, &QSpinBox::valueChanged, this, typed);
        connect(editor.enableBox, &QCheckBox::clicked, this, changed);
        connect(editor.spinBox, &QSpinBox::valueChanged, this, &IndentHandler::updateDrawing);
        break;
    case ParameterDefinition::Kind::String:
        filterHostEvents(editor.lineEdit);
        filterHostEvents(editor.label);
        connect(editor.lineEdit, &QLineEdit::textEdited, this, typed);
        connect(editor.lineEdit, &QLineEdit::editingFinished, this,
            &IndentHandler::handleFinishedIndenterSetting);
        connect(editor.enableBox, &QCheckBox::clicked, this, changed);
        // textChanged, unlike textEdited above, also fires for setText, so a loaded text reaches
        // updateDrawing without counting as typed.
        connect(editor.lineEdit, &QLineEdit::textChanged, this, &IndentHandler::updateDrawing);
        break;
    case ParameterDefinition::Kind::Multiple:
        filterHostEvents(editor.comboBox);
        connect(editor.comboBox, &QComboBox::activated, this, changed);
        connect(editor.enableBox, &QCheckBox::clicked, this, changed);
        connect(editor.comboBox, &QComboBox::activated, this, &IndentHandler::updateDrawing);
        break;
    }
}

// Without an error dialog the text is dropped; callers carry on either way with their fallback
// value.
void IndentHandler::reportDefinitionError(const QString &text)
{
    if (errorDialog)
        errorDialog->showMessage(tr("Indenter ini file header error"), text);
}
