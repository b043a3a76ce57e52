#pragma once

#include <QString>

// Definition files are shared as plain text, and some of their header values
// become names of files that are later deleted and overwritten. Such a value
// must name a file inside the directory it is put in, nothing else.
namespace SafeFileName {

// True for the empty text and for a plain name ("x.cfg", "my indent", "x.php");
// false for anything with a directory part, "." and ".." (and any other name of
// only dots and blanks), absolute paths and drive prefixes.
bool isBareFileName(const QString &name);

} // namespace SafeFileName
