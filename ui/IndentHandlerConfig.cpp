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

} // namespace

// Only the searched parts count when reading a file.
ParameterString::Values IndentHandler::parameterValues() const
{
    ParameterString::Values values;
    for (const ParameterEditor &p : parameters) {
        const ParameterDefinition &d = p.definition;
        switch (d.kind) {
        case ParameterDefinition::Kind::Boolean:
            values.booleans.append({ d.trueText, d.falseText, p.checkBox->isChecked() });
            break;
        case ParameterDefinition::Kind::Numeric:
            values.numerics.append({ d.callName, p.enableBox->isChecked(), p.spinBox->value() });
            break;
        case ParameterDefinition::Kind::String:
            values.strings.append({ d.callName, p.enableBox->isChecked(), p.lineEdit->text() });
            break;
        case ParameterDefinition::Kind::Multiple:
            values.multiples.append(
                { d.choices, p.enableBox->isChecked(), p.comboBox->currentIndex() });
            break;
        }
    }
    return values;
}

void IndentHandler::setFoundValues(const ParameterString::FoundValues &found)
{
    // found holds each kind in the parameters' order.
    qsizetype booleans = 0;
    qsizetype numerics = 0;
    qsizetype strings = 0;
    qsizetype multiples = 0;
    for (const ParameterEditor &p : std::as_const(parameters)) {
        const ParameterDefinition &d = p.definition;
        switch (d.kind) {
        case ParameterDefinition::Kind::Boolean:
            p.checkBox->setChecked(found.booleans.at(booleans++).value_or(d.checkedByDefault()));
            break;
        case ParameterDefinition::Kind::Numeric:
            if (const std::optional<int> value = found.numerics.at(numerics++)) {
                // A loaded value is no user's change.
                disconnect(p.spinBox, &QSpinBox::valueChanged, this,
                    &IndentHandler::handleTypedIndenterSetting);
                p.spinBox->setValue(*value);
                p.enableBox->setChecked(true);
                connect(p.spinBox, &QSpinBox::valueChanged, this,
                    &IndentHandler::handleTypedIndenterSetting);
            } else {
                p.spinBox->setValue(d.numberByDefault());
                p.enableBox->setChecked(false);
            }
            break;
        case ParameterDefinition::Kind::String: {
            const std::optional<QString> &value = found.strings.at(strings++);
            p.lineEdit->setText(value.value_or(d.valueDefault));
            p.enableBox->setChecked(value.has_value());
            break;
        }
        case ParameterDefinition::Kind::Multiple: {
            const std::optional<int> position = found.multiples.at(multiples++);
            p.comboBox->setCurrentIndex(position.value_or(d.numberByDefault()));
            p.enableBox->setChecked(position.has_value());
            break;
        }
        }
    }
}

ConfigSyntax::Format IndentHandler::configFormat() const
{
    // Only a file has a first line; on a command line it would be an option.
    return { cfgFileParameterEnding, cfgFileRules,
        configFilename.isEmpty() ? QString() : cfgFileFirstLine, keptConfigEntries,
        keptConfigComments, keptConfigSections };
}

QString IndentHandler::composeParameterString() const
{
    return ConfigSyntax::composed(parameterValues(), configFormat());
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

    const ParameterString::Values keys = parameterValues();
    ParameterString::FoundValues found;
    if (cfgFileRules) {
        // The numerics' ranges, in their order; the spin boxes keep what the definition allows.
        QList<ConfigSyntax::Range> ranges;
        for (const ParameterEditor &p : std::as_const(parameters)) {
            if (p.spinBox)
                ranges.append({ p.spinBox->minimum(), p.spinBox->maximum() });
        }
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
    setFoundValues(found);
    return true;
}

void IndentHandler::restoreDefaults()
{
    const RedrawHold oneRedraw(*this);
    keptConfigEntries.clear();
    keptConfigComments.clear();
    keptConfigSections.clear();
    for (const ParameterEditor &p : std::as_const(parameters)) {
        const ParameterDefinition &d = p.definition;
        switch (d.kind) {
        case ParameterDefinition::Kind::Boolean:
            p.checkBox->setChecked(d.checkedByDefault());
            break;
        case ParameterDefinition::Kind::Numeric:
            p.spinBox->setValue(d.numberByDefault());
            p.enableBox->setChecked(d.enabled);
            break;
        case ParameterDefinition::Kind::String:
            p.lineEdit->setText(d.valueDefault);
            p.enableBox->setChecked(d.enabled);
            break;
        case ParameterDefinition::Kind::Multiple:
            p.comboBox->setCurrentIndex(d.numberByDefault());
            p.enableBox->setChecked(d.enabled);
            break;
        }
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
