#include "IndentHandler.h"

#include "ParameterString.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <QSpinBox>
#include <QTemporaryFile>

namespace {

// Written beside the file and renamed over it, so that a failed write keeps the
// old file whole; a link keeps pointing at the file it names.
bool writeLatin1File(const QString &filePath, const QString &text)
{
    QString target = filePath;
    for (int hops = 0; hops < 32 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    const QByteArray bytes = ParameterString::toLatin1(text);
    // commit() does not see a failure of the buffer's last write, flush() does.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The plain values of the editors; only the searched parts when reading a file.
ParameterString::Values parameterValues(const QList<BooleanParameter> &booleans,
    const QList<NumericParameter> &numerics, const QList<StringParameter> &strings,
    const QList<MultipleParameter> &multiples)
{
    ParameterString::Values values;
    values.booleans.reserve(booleans.size());
    for (const BooleanParameter &p : booleans)
        values.booleans.append({ p.trueText, p.falseText, p.checkBox->isChecked() });
    values.numerics.reserve(numerics.size());
    for (const NumericParameter &p : numerics)
        values.numerics.append({ p.callName, p.enableBox->isChecked(), p.spinBox->value() });
    values.strings.reserve(strings.size());
    for (const StringParameter &p : strings)
        values.strings.append({ p.callName, p.enableBox->isChecked(), p.lineEdit->text() });
    values.multiples.reserve(multiples.size());
    for (const MultipleParameter &p : multiples)
        values.multiples.append(
            { p.choices, p.enableBox->isChecked(), p.comboBox->currentIndex() });
    return values;
}

} // namespace

QString IndentHandler::composeParameterString() const
{
    QString composed = ParameterString::compose(
        parameterValues(booleanParameters, numericParameters, stringParameters, multipleParameters),
        cfgFileParameterEnding);
    if (cfgFileRules) {
        composed = ConfigSyntax::withKeptEntries(
            composed, keptConfigEntries, *cfgFileRules, cfgFileParameterEnding, keptConfigComments);
        for (const QString &section : keptConfigSections)
            composed += QStringLiteral("---\n") + section;
    }
    // Only a file has a first line; on a command line it would be an option.
    if (!cfgFileFirstLine.isEmpty() && !configFilename.isEmpty())
        composed.prepend(cfgFileFirstLine + QLatin1Char('\n'));
    return composed;
}

bool IndentHandler::applyConfigFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    const RedrawHold oneRedraw(*this);

    QString text;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        text = QString::fromLatin1(file.readAll());
        file.close();
    }

    const ParameterString::Values keys = parameterValues(
        booleanParameters, numericParameters, stringParameters, multipleParameters);
    ParameterString::FoundValues found;
    if (cfgFileRules) {
        QList<ConfigSyntax::Range> ranges;
        ranges.reserve(numericParameters.size());
        for (const NumericParameter &p : std::as_const(numericParameters))
            ranges.append({ p.spinBox->minimum(), p.spinBox->maximum() });
        const QString baseDirectory = QFileInfo(path).absolutePath();
        // A file of several sections, one per language: the editors take the first,
        // the others are written back as they are.
        QList<ConfigSyntax::Section> sections { { text, QString() } };
        if (cfgFileRules->yaml)
            sections = ConfigSyntax::sectionsOf(text, *cfgFileRules);
        const ConfigSyntax::Section own = sections.takeFirst();
        ConfigSyntax::Reading reading
            = ConfigSyntax::read(own.text, *cfgFileRules, keys, ranges, baseDirectory);
        // A file of the user's may leave to the tool what it derives from other settings;
        // the tool says what it makes of the file, a file the plugin wrote is taken as it is.
        if (!cfgFileNormalizer.isEmpty()
            && !ConfigSyntax::isOwnText(
                own.text, *cfgFileRules, keys, reading, cfgFileParameterEnding)) {
            // The first section alone, so that no other language's settings answer for it.
            QTemporaryFile sectionFile(
                QDir(tempDirPath).filePath(QStringLiteral("section-XXXXXX.") + configFilename));
            QString resolvedPath = path;
            if (!sections.isEmpty() && sectionFile.open()
                && sectionFile.write(ParameterString::toLatin1(own.text)) >= 0
                && sectionFile.flush())
                resolvedPath = sectionFile.fileName();
            if (const std::optional<QString> resolved = normalisedConfigText(
                    resolvedPath, ConfigSyntax::sectionSuffix(own.value, *cfgFileRules))) {
                // The tool's resolved text has no comments; the user's file has them.
                const QHash<QString, QString> comments = reading.inlineComments;
                reading = ConfigSyntax::read(*resolved, *cfgFileRules, keys, ranges, baseDirectory);
                reading.inlineComments = comments;
                // The tool names the language it resolved for; a section that named none
                // serves every language and must stay so.
                if (own.value.isEmpty() && !cfgFileRules->sectionKey.isEmpty()) {
                    const QString sectionKey = cfgFileRules->sectionKey.toCaseFolded();
                    reading.keptEntries.removeIf([&](const QString &entry) {
                        return ConfigSyntax::keyOf(entry, *cfgFileRules) == sectionKey;
                    });
                }
            }
        }
        keptConfigSections.clear();
        for (const ConfigSyntax::Section &section : std::as_const(sections))
            keptConfigSections.append(section.text);
        found = reading.found;
        keptConfigEntries = reading.keptEntries;
        keptConfigComments = reading.inlineComments;
    } else {
        found = ParameterString::readConfigText(text, cfgFileParameterEnding, keys);
    }
    for (qsizetype i = 0; i < booleanParameters.size(); ++i) {
        const BooleanParameter &p = booleanParameters.at(i);
        p.checkBox->setChecked(found.booleans.at(i).value_or(p.definition.checkedByDefault()));
    }

    for (qsizetype i = 0; i < numericParameters.size(); ++i) {
        const NumericParameter &p = numericParameters.at(i);
        if (const std::optional<int> value = found.numerics.at(i)) {
            // A loaded value is no user's change.
            disconnect(p.spinBox, &QSpinBox::valueChanged, this,
                &IndentHandler::handleChangedIndenterSettings);
            p.spinBox->setValue(*value);
            p.enableBox->setChecked(true);
            connect(p.spinBox, &QSpinBox::valueChanged, this,
                &IndentHandler::handleChangedIndenterSettings);
        } else {
            p.spinBox->setValue(p.definition.numberByDefault());
            p.enableBox->setChecked(false);
        }
    }

    for (qsizetype i = 0; i < stringParameters.size(); ++i) {
        const StringParameter &p = stringParameters.at(i);
        if (const std::optional<QString> value = found.strings.at(i)) {
            p.lineEdit->setText(*value);
            p.enableBox->setChecked(true);
        } else {
            p.lineEdit->setText(p.definition.valueDefault);
            p.enableBox->setChecked(false);
        }
    }

    for (qsizetype i = 0; i < multipleParameters.size(); ++i) {
        const MultipleParameter &p = multipleParameters.at(i);
        if (const std::optional<int> position = found.multiples.at(i)) {
            p.comboBox->setCurrentIndex(*position);
            p.enableBox->setChecked(true);
        } else {
            p.comboBox->setCurrentIndex(p.definition.numberByDefault());
            p.enableBox->setChecked(false);
        }
    }

    return true;
}

void IndentHandler::restoreDefaults()
{
    const RedrawHold oneRedraw(*this);
    keptConfigEntries.clear();
    keptConfigComments.clear();
    keptConfigSections.clear();
    for (const BooleanParameter &p : std::as_const(booleanParameters))
        p.checkBox->setChecked(p.definition.checkedByDefault());
    for (const NumericParameter &p : std::as_const(numericParameters)) {
        p.spinBox->setValue(p.definition.numberByDefault());
        p.enableBox->setChecked(p.definition.enabled);
    }
    for (const StringParameter &p : std::as_const(stringParameters)) {
        p.lineEdit->setText(p.definition.valueDefault);
        p.enableBox->setChecked(p.definition.enabled);
    }
    for (const MultipleParameter &p : std::as_const(multipleParameters)) {
        p.comboBox->setCurrentIndex(p.definition.numberByDefault());
        p.enableBox->setChecked(p.definition.enabled);
    }
}

QString IndentHandler::defaultConfigFilePath() const
{
    return QFileInfo(indentersDirPath + QLatin1Char('/') + configFilename).absoluteFilePath();
}

bool IndentHandler::writeIndenterConfigFile(const QString &filePath, const QString &text)
{
    // The plugin's own copies: a link found in their place, as one planted in a
    // temporary folder, is replaced rather than written through.
    if (QFileInfo(filePath).isSymLink())
        QFile::remove(filePath);
    return writeLatin1File(filePath, text);
}

QString IndentHandler::storedConfigFilePath() const
{
    return settingsDirPath + QLatin1Char('/') + indenterFileName + QStringLiteral(".cfg");
}

void IndentHandler::openConfigFileDialog()
{
    const QString fileName
        = UserPrompts::instance().openFileName(nullptr, tr("Choose indenter config file"),
            defaultConfigFilePath(), QStringLiteral("All files (*.*)"));
    if (!fileName.isEmpty())
        applyConfigFile(fileName);
}

void IndentHandler::saveasIndentCfgFileDialog()
{
    const QString filter = tr("All files") + QStringLiteral(" (*.*)");
    const QString fileName = UserPrompts::instance().saveFileName(
        this, tr("Save indent config file"), defaultConfigFilePath(), filter);
    if (fileName.isEmpty() || writeLatin1File(fileName, composeParameterString()))
        return;
    showReport(tr("Configuration file not saved"),
        tr("<html><body>The configuration could not be written to <b>%1</b>; a file that was "
           "there is unchanged.</body></html>")
            .arg(escapeHtml(QDir::toNativeSeparators(fileName))));
}

void IndentHandler::resetIndenterParameter()
{
    const bool confirmed
        = UserPrompts::instance().confirmReset(this, tr("Really reset parameters?"),
            tr("Do you really want to reset the indenter parameters to the default values?"));
    if (confirmed)
        restoreDefaults();
}
