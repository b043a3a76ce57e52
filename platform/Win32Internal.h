#pragma once

// Helpers shared by the sources of our Win32 layer; not part of its interface.

#include "Win32Subset.h"

#include <string>

namespace QuenfoldWin32 {

// UTF-8 form of a wide string; characters that are no Unicode scalar value
// become U+FFFD.
std::string toUtf8(const WCHAR *text);

// A Windows path as a local one: "\" separates like "/".
std::string localPath(LPCWSTR path);

} // namespace QuenfoldWin32
