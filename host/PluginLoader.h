#pragma once

#include "NotepadPlusPlus.h"

#include <QString>
#include <QStringList>

// One plugin library, loaded and resolved as Notepad++ does it.
struct LoadedPlugin {
    QString libraryPath;
    QString name; // getName()
    HMODULE module = nullptr;
    PluginSetInfo setInfo = nullptr;
    PluginGetName getName = nullptr;
    PluginGetFuncsArray getFuncsArray = nullptr;
    PluginBeNotified beNotified = nullptr;
    PluginMessageProc messageProc = nullptr;
    PluginIsUnicode isUnicode = nullptr;
    FuncItem *funcItems = nullptr;
    int funcCount = 0;
};

namespace PluginLoader {

// Every plugins/<Name>/<Name>.so (".dll" on Windows) below pluginsDirectory, in
// name order.
QStringList pluginLibraries(const QString &pluginsDirectory);

// Loads the library (its DllMain hears of the attach) and resolves the six
// exports. False, with the library unloaded again and error set, when it is no
// usable plugin.
bool load(const QString &libraryPath, LoadedPlugin &plugin, QString &error);

// Unloads it; its DllMain hears of the detach.
void unload(LoadedPlugin &plugin);

} // namespace PluginLoader
