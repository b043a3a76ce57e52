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
// is the user's own there, elsewhere privateTempRoot's answer.
AppPathValues resolve(const QString &applicationDirectory, const QString &appData,
    const QString &tempRoot, const QString &userConfigDirectory = QString());

// Off Windows: the runtime folder ($XDG_RUNTIME_DIR) when it is this user's
// private folder, else the cache folder. The system's temp folder is shared by
// every user, and tools read configuration files planted above their input.
QString privateTempRoot(const QString &runtimeDirectory, const QString &cacheDirectory);

void initialize();
QString settingsDirectory();
QString globalFilesDirectory();
QString indentersDirectory();
QString tempDirectory();

// Lets an embedding process (or a test) decide the directories before the
// first accessor runs; later calls replace them.
void setValues(const AppPathValues &values);

} // namespace AppPaths
