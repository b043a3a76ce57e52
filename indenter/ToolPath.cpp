/*
 * Asks for the short form only when the path does not fit, and keeps the path if that fails.
 */
#include "ToolPath.h"

#include "Native.h"

QString ToolPath::forArguments(const QString &path)
{
    if (path.isEmpty() || Native::fitsAnsiCodePage(path))
        return path;
    const QString shortForm = Native::shortPath(path);
    return !shortForm.isEmpty() && Native::fitsAnsiCodePage(shortForm) ? shortForm : path;
}
