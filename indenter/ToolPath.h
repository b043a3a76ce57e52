#pragma once

#include <QString>

namespace ToolPath {

// A path as an indenter's command line can carry it. A Windows program built for
// the ANSI code page receives its arguments in that code page, where letters
// outside it are replaced ("Łódź" arrives as "Lódz") and name another file; such
// a path is handed over in its short (8.3) form, which is ASCII. Elsewhere, or
// where the path fits, or where the volume keeps no short names, it is as given.
QString forArguments(const QString &path);

} // namespace ToolPath
