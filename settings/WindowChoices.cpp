/*
 * Reads and writes single keys of Quenfold.ini in the directory given, holding nothing in memory
 * between calls. Each getter opens the file for one value, and each setter passes through store,
 * so a choice set by one call is what the next getter reads.
 */
#include "WindowChoices.h"

#include <QSettings>

namespace {

// Written at once: a second instance, or a crash, must not lose the choice.
void store(const QString &settingsDirectory, const QString &key, const QVariant &value)
{
    // The object lives for this call only; its destructor writes the pending change to the file.
    // An equal value is not set again, so nothing is pending then.
    QSettings settings(settingsDirectory + QStringLiteral("/Quenfold.ini"), QSettings::IniFormat);
    if (settings.value(key) != value)
        settings.setValue(key, value);
}

QString projectConfigKey(const QString &indenterFileName)
{
    // For "vesk_black.ini" this gives UseProjectConfigFile/vesk_black.ini, a separate entry for
    // each indenter.
    return QStringLiteral("UseProjectConfigFile/") + indenterFileName;
}

} // namespace

QString WindowChoices::lastIndenter(const QString &settingsDirectory)
{
    return QSettings(settingsDirectory + QStringLiteral("/Quenfold.ini"), QSettings::IniFormat)
        .value(QStringLiteral("Quenfold/lastIndenter"))
        .toString();
}

void WindowChoices::setLastIndenter(
    const QString &settingsDirectory, const QString &definitionFileName)
{
    store(settingsDirectory, QStringLiteral("Quenfold/lastIndenter"), definitionFileName);
}

bool WindowChoices::chooseByFileType(const QString &settingsDirectory)
{
    return QSettings(settingsDirectory + QStringLiteral("/Quenfold.ini"), QSettings::IniFormat)
        .value(QStringLiteral("Quenfold/chooseIndenterByFileType"), true)
        .toBool();
}

void WindowChoices::setChooseByFileType(const QString &settingsDirectory, bool on)
{
    store(settingsDirectory, QStringLiteral("Quenfold/chooseIndenterByFileType"), on);
}

bool WindowChoices::useProjectConfig(
    const QString &settingsDirectory, const QString &indenterFileName)
{
    return QSettings(settingsDirectory + QStringLiteral("/Quenfold.ini"), QSettings::IniFormat)
        .value(projectConfigKey(indenterFileName), true)
        .toBool();
}

void WindowChoices::setUseProjectConfig(
    const QString &settingsDirectory, const QString &indenterFileName, bool on)
{
    store(settingsDirectory, projectConfigKey(indenterFileName), on);
}
