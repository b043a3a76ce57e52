#pragma once

#include <QString>

// What the user chose in the parameter window beyond the indenters' own
// parameters, kept in the window's settings file ("Quenfold.ini" of the
// settings directory) from one start to the next.
namespace WindowChoices {

// The definition file last shown ("vesk_black.ini"); empty before the first.
QString lastIndenter(const QString &settingsDirectory);
void setLastIndenter(const QString &settingsDirectory, const QString &definitionFileName);

// "Choose the indenter by file type"; on unless switched off.
bool chooseByFileType(const QString &settingsDirectory);
void setChooseByFileType(const QString &settingsDirectory, bool on);

// "Use the project's configuration file", per indenter; on unless switched off.
bool useProjectConfig(const QString &settingsDirectory, const QString &indenterFileName);
void setUseProjectConfig(
    const QString &settingsDirectory, const QString &indenterFileName, bool on);

} // namespace WindowChoices
