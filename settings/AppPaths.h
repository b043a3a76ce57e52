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
// unset or empty one on platforms where that variable does not exist.
AppPathValues resolve(const QString &applicationDirectory, const QString &appData,
    const QString &systemTempDirectory, const QString &userConfigDirectory = QString());

void initialize();
QString settingsDirectory();
QString globalFilesDirectory();
QString indentersDirectory();
QString tempDirectory();

// Lets an embedding process (or a test) decide the directories before the
// first accessor runs; later calls replace them.
void setValues(const AppPathValues &values);

} // namespace AppPaths
