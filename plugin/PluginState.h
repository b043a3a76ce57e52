#pragma once

// The plugin's process-wide state, from attach to detach.

#include "NotepadPlusPlus.h"

constexpr int commandCount = 4;
// Positions in the command table.
constexpr int showParameterSettingsCommand = 0;
constexpr int indentTextCommand = 1;
constexpr int enableTextAutoUpdateCommand = 2;
constexpr int indentModifiedLinesCommand = 3;

constexpr int pluginIniDefaultValue = 200;

struct PluginState {
    NppData nppData {};
    FuncItem funcItem[commandCount] {};
    ShortcutKey *showParameterSettingsKey = nullptr;
    ShortcutKey *indentTextKey = nullptr;
    WCHAR pluginConfigDirectory[MAX_PATH] {};
    // Empty while the plugin runs without its plugin INI file.
    WCHAR pluginIniPath[MAX_PATH] {};
    int value1 = pluginIniDefaultValue;
    int value2 = pluginIniDefaultValue;
};

PluginState &pluginState();
