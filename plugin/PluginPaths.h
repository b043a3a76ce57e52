#pragma once

#include "QuenfoldWin32.h"

#include <cstddef>

// Writes directory + "\Quenfold.ini" into iniPath. False, and iniPath left
// alone, when the directory is empty, is not terminated within its buffer, or
// the result would not fit: the plugin then does without its INI file rather
// than use a cut path.
bool composePluginIniPath(const WCHAR *directory, std::size_t directoryCapacity, WCHAR *iniPath,
    std::size_t iniPathCapacity);
