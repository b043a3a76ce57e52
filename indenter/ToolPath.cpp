#include "ToolPath.h"

#ifdef _WIN32
#include <QDir>

#include <string>

#include <windows.h>

namespace {

bool fitsAnsiCodePage(const std::wstring &text)
{
    // A system that runs programs in UTF-8 has every letter.
    if (GetACP() == CP_UTF8)
        return true;
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.c_str(),
        int(text.size()), nullptr, 0, nullptr, &usedDefault);
    return length > 0 && !usedDefault;
}

} // namespace

QString ToolPath::forArguments(const QString &path)
{
    const std::wstring wide = QDir::toNativeSeparators(path).toStdWString();
    if (wide.empty() || fitsAnsiCodePage(wide))
        return path;
    const DWORD size = GetShortPathNameW(wide.c_str(), nullptr, 0);
    if (size == 0)
        return path;
    std::wstring shortPath(size, L'\0');
    const DWORD length = GetShortPathNameW(wide.c_str(), shortPath.data(), size);
    if (length == 0 || length >= size)
        return path;
    shortPath.resize(length);
    return fitsAnsiCodePage(shortPath) ? QString::fromStdWString(shortPath) : path;
}

#else

QString ToolPath::forArguments(const QString &path)
{
    return path;
}

#endif
