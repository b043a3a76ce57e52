/*
 * Builds the INI path in a caller's buffer, checking everything before the first write.
 */
#include "PluginPaths.h"

#include <cwchar>
#include <iterator>

bool composePluginIniPath(const WCHAR *directory, std::size_t directoryCapacity, WCHAR *iniPath,
    std::size_t iniPathCapacity)
{
    static const WCHAR fileName[] = L"\\Quenfold.ini";
    const std::size_t fileNameLength = std::size(fileName) - 1;

    const WCHAR *terminator = std::wmemchr(directory, L'\0', directoryCapacity);
    if (!terminator || terminator == directory)
        return false;
    const auto directoryLength = static_cast<std::size_t>(terminator - directory);
    // The 1 is the terminator: with 13 characters of file name, a 260-character target takes a
    // directory of at most 246.
    if (directoryLength + fileNameLength + 1 > iniPathCapacity)
        return false;
    std::wmemcpy(iniPath, directory, directoryLength);
    std::wmemcpy(iniPath + directoryLength, fileName, fileNameLength + 1);
    return true;
}
