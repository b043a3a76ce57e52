#pragma once

#include <QString>

// Where the plugin's files live. Resolved once per process, on first use.
struct AppPathValues {
    QString settingsDirectory;
    QString globalFilesDirectory;
    QString indentersDirectory;
    QString tempDirectory;
    bool portable = false;
};

namespace AppPaths {

// The resolution itself, free of process state so that it can be exercised on
// any tree. appData is the raw "APPDATA" value; userConfigDirectory replaces an
// unset or empty one on platforms where that variable does not exist. tempRoot
// holds the temp folder "Quenfold": the system's temp folder on Windows, which
// is the user's own there, elsewhere privateTempRoot's answer. pluginFolder is
// the folder of the plugin's own binary: its "vesk" folder is the data folder
// when the application directory has no "plugins/vesk".
AppPathValues resolve(const QString &applicationDirectory, const QString &appData,
    const QString &tempRoot, const QString &userConfigDirectory = QString(),
    const QString &pluginFolder = QString());

// Off Windows: the runtime folder ($XDG_RUNTIME_DIR) when it is this user's
// private folder, else the cache folder. The system's temp folder is shared by
// every user, and tools read configuration files planted above their input.
QString privateTempRoot(const QString &runtimeDirectory, const QString &cacheDirectory);

// The data folder: the application directory's "plugins/vesk" when it exists,
// else the "vesk" folder inside pluginFolder when that exists, else the first.
QString dataFolder(const QString &applicationDirectory, const QString &pluginFolder);

// Set by the plugin before the first accessor runs, so that a plugin unzipped
// into a folder of its own finds the data it carries.
void setPluginFolder(const QString &folder);

void initialize();
QString settingsDirectory();
QString globalFilesDirectory();
QString indentersDirectory();
QString tempDirectory();

// Lets an embedding process (or a test) decide the directories before the
// first accessor runs; later calls replace them.
void setValues(const AppPathValues &values);

} // namespace AppPaths
