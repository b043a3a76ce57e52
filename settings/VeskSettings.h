#pragma once

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

// The process-wide application settings, read once from "Quenfold.ini" in the
// settings directory and never written back. Widgets change a setting by name
// (their "connectedSettingName" property) through handleValueChangeFromExtern;
// a real change is announced through the setting's own signal.
class VeskSettings : public QObject {
    Q_OBJECT

public:
    static VeskSettings *instance();

    // Reads the settings of the given directories; instance() uses the
    // application paths. Kept public so that any settings file can be read.
    VeskSettings(const QString &settingsDirectory, const QString &globalFilesDirectory);
    ~VeskSettings() override;

    // False when there is no setting of that name (exact case).
    bool changeValue(const QString &name, const QVariant &value);
    void notifyChange(const QString &name);

    // Replaces a held value without announcing it: for bringing a setting in
    // line with what a widget already shows. False for an unknown name.
    bool adoptValue(const QString &name, const QVariant &value);

    QVariant value(const QString &name) const;
    QStringList settingNames() const;
    QStringList availableTranslationCodes() const { return translationCodes; }

signals:
    void versionInSettingsFile(QString value);
    void windowIsMaximized(bool value);
    void windowPosition(QPoint value);
    void windowSize(QSize value);
    void fileEncoding(QString value);
    void recentlyOpenedListSize(int value);
    void loadLastOpenedFileOnStartup(bool value);
    void lastOpenedFiles(QString value);
    void selectedIndenter(int value);
    void syntaxHighlightningEnabled(bool value);
    void whiteSpaceIsVisible(bool value);
    void indenterParameterTooltipsEnabled(bool value);
    void tabWidth(int value);
    void language(int value);
    void checkForUpdate(bool value);
    void lastUpdateCheck(QDate value);
    void mainWindowState(QByteArray value);

public slots:
    void handleValueChangeFromExtern(int value);
    void handleValueChangeFromExtern(bool value);
    void handleValueChangeFromExtern(QDate value);
    void handleValueChangeFromExtern(QByteArray value);

private:
    void collectTranslations(const QString &globalFilesDirectory);
    void readSettingsFile();
    void changeValueFromSender(const QVariant &value);

    QStringList translationCodes;
    QSettings *settingsFile = nullptr;
    QMap<QString, QVariant> values;
    QString indentersPath;
};
