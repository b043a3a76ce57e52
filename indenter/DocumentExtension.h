#pragma once

#include <QString>

namespace DocumentExtension {

// The extension (without the dot) that an indenter run gets for a document whose
// host named hostExtension, as Notepad++ does: ".java", or empty for a file
// without one. "cpp" stands in for a document without a usable extension; one
// that would break the temporary file's name or the command line counts as none.
QString forIndenter(const QString &hostExtension);

} // namespace DocumentExtension
