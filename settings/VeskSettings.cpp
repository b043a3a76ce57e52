/*
 * Loads a fixed table of settings from an INI file into a map and announces later changes through
 * one typed signal per setting. The constructor collects the translation codes, then reads each
 * table row, converts it and stores it under its name. A widget's signal reaches one of the slot
 * overloads, which finds the setting's name from the sender; changeValue then compares, stores and
 * notifies. The row number ties together the table, the defaults and the signal switch, so these
 * three must keep the same order.
 */
#include "VeskSettings.h"

#include "AppPaths.h"

#include <QDir>
#include <QSettings>

#include <array>

namespace {

// The prefix of a "connectedSettingName" value; never part of a setting name.
constexpr int markerLength = 15; // "DONOTTRANSLATE:"
// Object names of bound widgets put a five-character kind before the setting name.
constexpr int objectNamePrefixLength = 5;

enum class Kind { String, Bool, Point, Size, Int, LanguageIndex, Date, ByteArray };

// The name is the map key and what widgets refer to; fileKey is the INI group and key, which may
// differ: LastOpenedFiles is read from Quenfold/lastSourceCodeFile.
struct SettingRow {
    const char16_t *name;
    const char16_t *fileKey;
    Kind kind;
};

// Table order is the order of the signals and of reading.
constexpr std::array<SettingRow, 17> settingRows { {
    { u"VersionInSettingsFile", u"Quenfold/version", Kind::String },
    { u"WindowIsMaximized", u"Quenfold/maximized", Kind::Bool },
    { u"WindowPosition", u"Quenfold/position", Kind::Point },
    { u"WindowSize", u"Quenfold/size", Kind::Size },
    { u"FileEncoding", u"Quenfold/encoding", Kind::String },
    { u"RecentlyOpenedListSize", u"Quenfold/recentlyOpenedListSize", Kind::Int },
    { u"LoadLastOpenedFileOnStartup", u"Quenfold/loadLastSourceCodeFileOnStartup", Kind::Bool },
    { u"LastOpenedFiles", u"Quenfold/lastSourceCodeFile", Kind::String },
    { u"SelectedIndenter", u"Quenfold/selectedIndenter", Kind::Int },
    { u"SyntaxHighlightningEnabled", u"Quenfold/SyntaxHighlightningEnabled", Kind::Bool },
    { u"WhiteSpaceIsVisible", u"Quenfold/whiteSpaceIsVisible", Kind::Bool },
    { u"IndenterParameterTooltipsEnabled", u"Quenfold/indenterParameterTooltipsEnabled",
        Kind::Bool },
    { u"TabWidth", u"Quenfold/tabWidth", Kind::Int },
    { u"Language", u"Quenfold/language", Kind::LanguageIndex },
    { u"CheckForUpdate", u"Quenfold/CheckForUpdate", Kind::Bool },
    { u"LastUpdateCheck", u"Quenfold/LastUpdateCheck", Kind::Date },
    { u"MainWindowState", u"Quenfold/MainWindowState", Kind::ByteArray },
} };

QString rowName(const SettingRow &row)
{
    return QString::fromUtf16(row.name);
}

// An INI file hands plain values back as text, so "true" or "4" must become a bool or an int here
// for changeValue to compare like with like.
QVariant converted(const QVariant &value, Kind kind)
{
    switch (kind) {
    case Kind::String:
        return value.toString();
    case Kind::Bool:
        return value.toBool();
    case Kind::Point:
        return value.toPoint();
    case Kind::Size:
        return value.toSize();
    case Kind::Int:
    case Kind::LanguageIndex:
        return value.toInt();
    case Kind::Date:
        return value.toDate();
    case Kind::ByteArray:
        return value.toByteArray();
    }
    return value;
}

} // namespace

// The paths are taken once, on the first call; directories set in AppPaths after that do not reach
// this object.
VeskSettings *VeskSettings::instance()
{
    // Lives until the process ends; the host never tears it down.
    static VeskSettings *settings
        = new VeskSettings(AppPaths::settingsDirectory(), AppPaths::globalFilesDirectory());
    return settings;
}

VeskSettings::VeskSettings(const QString &settingsDirectory, const QString &globalFilesDirectory)
    : QObject(nullptr)
{
    settingsFile = new QSettings(
        settingsDirectory + QStringLiteral("/Quenfold.ini"), QSettings::IniFormat, this);
    indentersPath = globalFilesDirectory + QStringLiteral("/indenters");
    // Both the codes and indentersPath must be ready before the read: Language is looked up in the
    // codes, and the default of LastOpenedFiles is built from the path.
    collectTranslations(globalFilesDirectory);
    readSettingsFile();
}

VeskSettings::~VeskSettings() = default;

void VeskSettings::collectTranslations(const QString &globalFilesDirectory)
{
    // English is entered without looking for a file, so it holds position 0; should the folder
    // list it again, indexOf still finds the first.
    QStringList fileNames { QStringLiteral("quenfold_en.qm") };
    const QDir translationsDir(
        globalFilesDirectory + QStringLiteral("/translations"), QStringLiteral("quenfold_*.qm"));
    if (translationsDir.exists())
        fileNames += translationsDir.entryList();

    const qsizetype prefixLength = QStringLiteral("quenfold_").size();
    // Cuts the 9-character prefix and the 3 characters of ".qm": "quenfold_de.qm" has 14, so 14 -
    // 9 - 3 leaves the 2 of "de".
    for (const QString &fileName : std::as_const(fileNames))
        translationCodes.append(fileName.mid(prefixLength, fileName.size() - prefixLength - 3));
}

void VeskSettings::readSettingsFile()
{
    const QVariant defaults[] = {
        QString(),
        false,
        QPoint(50, 50),
        QSize(800, 600),
        QStringLiteral("UTF-8"),
        5,
        true,
        indentersPath + QStringLiteral("/example.cpp"),
        0,
        true,
        false,
        true,
        4,
        QString(),
        true,
        QDate(1900, 1, 1),
        QByteArray(),
    };
    // Checks only the count; two swapped defaults would still compile and go to the wrong
    // settings.
    static_assert(std::size(defaults) == settingRows.size());

    for (size_t i = 0; i < settingRows.size(); ++i) {
        const SettingRow &row = settingRows[i];
        const QString key = QString::fromUtf16(row.fileKey);
        QVariant value;
        // With the codes "en" and "de", a stored "de" becomes 1; a code that is not listed becomes
        // -1.
        if (row.kind == Kind::LanguageIndex) {
            // The file holds a language code, the table its position.
            value = int(translationCodes.indexOf(settingsFile->value(key, QString()).toString()));
        } else {
            value = converted(settingsFile->value(key, defaults[i]), row.kind);
            if (rowName(row) == u"SelectedIndenter" && value.toInt() < 0)
                value = 0;
        }
        values.insert(rowName(row), value);
    }
}

bool VeskSettings::changeValue(const QString &name, const QVariant &value)
{
    const auto entry = values.find(name);
    if (entry == values.end())
        return false;
    // Ends the round trip when a widget, updated by the signal, sends the same value back.
    if (entry.value() == value)
        return true;
    // Stored before the signal goes out, since notifyChange reads the value back from the map and
    // receivers may ask for it.
    entry.value() = value;
    notifyChange(name);
    return true;
}

bool VeskSettings::adoptValue(const QString &name, const QVariant &value)
{
    const auto entry = values.find(name);
    if (entry == values.end())
        return false;
    entry.value() = value;
    return true;
}

void VeskSettings::notifyChange(const QString &name)
{
    size_t row = 0;
    while (row < settingRows.size() && rowName(settingRows[row]) != name)
        ++row;
    if (row == settingRows.size())
        return;

    const QVariant value = values.value(name);
    // Cases are row positions: TabWidth is row 12 and emits tabWidth. A row inserted earlier in
    // the table shifts every later case.
    switch (row) {
    case 0:
        emit versionInSettingsFile(value.toString());
        break;
    case 1:
        emit windowIsMaximized(value.toBool());
        break;
    case 2:
        emit windowPosition(value.toPoint());
        break;
    case 3:
        emit windowSize(value.toSize());
        break;
    case 4:
        emit fileEncoding(value.toString());
        break;
    case 5:
        emit recentlyOpenedListSize(value.toInt());
        break;
    case 6:
        emit loadLastOpenedFileOnStartup(value.toBool());
        break;
    case 7:
        emit lastOpenedFiles(value.toString());
        break;
    case 8:
        emit selectedIndenter(value.toInt());
        break;
    case 9:
        emit syntaxHighlightningEnabled(value.toBool());
        break;
    case 10:
        emit whiteSpaceIsVisible(value.toBool());
        break;
    case 11:
        emit indenterParameterTooltipsEnabled(value.toBool());
        break;
    case 12:
        emit tabWidth(value.toInt());
        break;
    case 13:
        emit language(value.toInt());
        break;
    case 14:
        emit checkForUpdate(value.toBool());
        break;
    case 15:
        emit lastUpdateCheck(value.toDate());
        break;
    case 16:
        emit mainWindowState(value.toByteArray());
        break;
    }
}

QVariant VeskSettings::value(const QString &name) const
{
    return values.value(name);
}

QStringList VeskSettings::settingNames() const
{
    QStringList names;
    for (const SettingRow &row : settingRows)
        names.append(rowName(row));
    return names;
}

void VeskSettings::handleValueChangeFromExtern(int value)
{
    changeValueFromSender(QVariant(value));
}

void VeskSettings::handleValueChangeFromExtern(bool value)
{
    changeValueFromSender(QVariant(value));
}

void VeskSettings::handleValueChangeFromExtern(QDate value)
{
    changeValueFromSender(QVariant(value));
}

void VeskSettings::handleValueChangeFromExtern(QByteArray value)
{
    changeValueFromSender(QVariant(value));
}

void VeskSettings::changeValueFromSender(const QVariant &value)
{
    // sender() is set only while a slot runs through a signal, so a direct call of the slots
    // changes nothing.
    const QObject *widget = sender();
    if (!widget)
        return;
    // "DONOTTRANSLATE:TabWidth" loses 15 characters and gives TabWidth; without the property, the
    // object name is used less its first five. A name that matches no setting is dropped by
    // changeValue.
    QString name = widget->property("connectedSettingName").toString().mid(markerLength);
    if (name.isEmpty())
        name = widget->objectName().mid(objectNamePrefixLength);
    changeValue(name, value);
}
