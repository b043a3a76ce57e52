#pragma once

#include <QString>

// The few calls into the operating system's own interface that Qt does not
// offer; the only place in this folder that includes a system header.
namespace Native {

// The path of the binary (library or program) that holds ADDRESS; empty when unknown.
QString moduleFilePath(const void *address);

// The exported function NAME of the library at PATH, loaded once and kept for
// the process; null, with ERROR set, when either cannot be found. On Windows
// the library's own folder is searched for what it needs.
void *libraryFunction(const QString &path, const char *name, QString &error);

// Windows: whether every letter of TEXT has its own in the ANSI code page (a
// system that runs programs in UTF-8 has them all). Elsewhere always true.
bool fitsAnsiCodePage(const QString &text);

// Windows: the short (8.3) form of an existing PATH, or empty when the volume
// keeps none. Elsewhere empty.
QString shortPath(const QString &path);

} // namespace Native
